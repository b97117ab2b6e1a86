#include "ReportsInstall.h"

#include "app/AppWindows.h"
#include "app/uMain.h"
#include "data/Dataset.h"
#include "data/TmyDataBase.h"
#include "modules/uHarmonogram.h"
#include "modules/uSzkoleniaPrompt.h"
#include "reports/ReportCatalog.h"
#include "reports/ReportsTab.h"
#include "reports/uDMRaporty.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>

void installReports(AppWindows &w)
{
    TmyDataBase &db = *w.db;
    w.dmRaporty = std::make_unique<TDMRaporty>(db, &w.main);
    w.reportsTab = new ReportsTab(w.main.host(), db, *w.dmRaporty);

    if (TfSzkoleniaPrompt *picker = w.szkoleniaPrompt.get())
        w.reportsTab->setTrainingPicker([picker, &db, tab = w.reportsTab]() -> std::optional<std::pair<qint64, QString>> {
            picker->chosenTrainingId = tab->rf4IDSZKOLENIA->text().toLongLong();
            if (!picker->execute())
                return std::nullopt;
            return std::make_pair(picker->chosenTrainingId, TfSzkoleniaPrompt::description(db.DBFSzkoleniaPrompt));
        });

    if (TfHarmonogram *form = w.harmonogram.get()) {
        w.reportsTab->setTrainingViewer([form](qint64 id) {
            if (form->showTrainingDetails)
                form->showTrainingDetails(id);
        });
        form->printSummary = [form, &db, dm = w.dmRaporty.get()] {
            // The form edits the current row of the organised trainings; the
            // summary reads that row as saved, with the participants the
            // form lists.
            Dataset *training = db.DBFHarmonogram;
            Dataset *participants = db.DBFUczestnicy;
            if (!participants->isActive() && !training->eof()) {
                participants->setParam("KEYIDHARMONOGRAM", training->integer("IDHARMONOGRAM"));
                db.reopen(participants);
            }
            ReportCatalog::runSummary(*dm, training, participants,
                                      {form->cbSzczegoly->isChecked(), form->cbUczestnicy->isChecked(),
                                       form->cbSprawdzenie->isChecked()});
        };
    }

    // The plan report prints the balance the plan sheet shows ("Pozostalo
    // ..." or "Przekroczono o ..."), nothing while the sheet hides it. The
    // budget amount beside it is not the balance.
    ReportCatalog::setBudgetBalanceText([main = QPointer<TfMain>(&w.main)] {
        const auto *balance = main ? main->findChild<QLabel *>(QStringLiteral("showPrzekroczono")) : nullptr;
        return !balance || balance->isHidden() ? QString() : balance->text();
    });
}
