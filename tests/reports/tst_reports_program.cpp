// The reports in the running program: the "Raporty" tab after a login and
// the training summary from the organised-training form, each ending in the
// preview window.

#include "access/Rights.h"
#include "data/ConnectionStore.h"
#include "data/IniFile.h"
#include "data/TVtUtilities.h"
#include "data/TmyDataBase.h"
#include "modules/PlanModule.h"
#include "reports/ReportCatalog.h"
#include "reports/ReportsTab.h"
#include "reports/uDMRaporty.h"
#include "reports/uPreview.h"
#include "support/ProgramStart.h"
#include "support/TestEnvironment.h"
#include "support/UserSteps.h"

#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QTableView>
#include <QToolButton>
#include <memory>

class TestReportsProgram : public QObject {
    Q_OBJECT

    std::unique_ptr<TestEnvironment> env;

private slots:
    void init()
    {
        env = std::make_unique<TestEnvironment>();
        ProgramStart::resetProgramState();
        QVERIFY(env->createDatabase(env->path("demo.fdb"), true));
        QVERIFY(ConnectionStore::write({env->path("demo.fdb"), "SYSDBA", "x"}));
        IniFile ini(env->dataDir() + "/Trenova.ini");
        ini.writeBool("OPTIONS", "PokazujPoradeDnia", false);
        QVERIFY(ini.save());
    }
    void cleanup()
    {
        MessageBoxTestHook::disable();
        env.reset();
    }

    void reportsTabAndTrainingSummary()
    {
        ProgramStart s;
        QVERIFY(s.logIn());
        // No training finished, and every participant with a remark: the
        // summary says "Nie" after "Zakończone:" and the employees' report
        // prints the remark.
        QVERIFY(!s.windows.db->tryWrite("UPDATE HARMONOGRAM SET STATUS=' '", {}));
        QVERIFY(!s.windows.db->tryWrite("UPDATE UCZESTNICY SET INNE='uwaga-ucz'", {}));

        // The tab after login: first page, sort lists built with their first pair.
        QTest::mouseClick(child<QToolButton>(&s.main, "SBRaporty"), Qt::LeftButton);
        ReportsTab *tab = s.windows.reportsTab;
        QCOMPARE(child<QTabWidget>(&s.main, "RaportyTab")->currentWidget(), child<QWidget>(&s.main, "RaportyTab1"));
        QCOMPARE(tab->sortRap1KatalogSzkolen->count(), 14);
        QCOMPARE(tab->sortRap1KatalogSzkolen->currentText(), QString("Status"));
        QCOMPARE(tab->sortRap5ZobowiazaniaPracownikow->count(), 11);
        // The filter lists are read when the user opens them, not with the tab.
        for (QComboBox *list : {tab->rf1Rodzaj, tab->rf4Pracownik}) {
            QCOMPARE(list->count(), 0);
            openList(list);
            QVERIFY(list->count() > 0);
        }

        // The catalogue from its button, in the preview.
        QStringList catalogue;
        onModalWindowNamed("fPreview", [&](QWidget *w) {
            auto *p = static_cast<TfPreview *>(w);
            catalogue << p->windowTitle() << QString::number(p->pageCount());
            QTest::keyClick(w, Qt::Key_Escape);
        });
        click(child<QWidget>(&s.main, "RaportyTab1"), "rap1KatalogSzkolen");
        QCOMPARE(catalogue.value(0), QString("Wydruk z programu Trenova"));
        QVERIFY(catalogue.value(1).toInt() >= 1);
        const auto &pages = s.windows.dmRaporty->lastPages().pages;
        QVERIFY(!pages.isEmpty());
        QCOMPARE(pages.first().texts.first().text, QString("Katalog szkoleń"));

        // The employees' trainings with the participants' "Inne".
        openPage(&s.main, child<QTabWidget>(&s.main, "RaportyTab")->indexOf(child<QWidget>(&s.main, "RaportyTab4")), "RaportyTab");
        onModalWindowNamed("fPreview", [&](QWidget *w) { QTest::keyClick(w, Qt::Key_Escape); });
        click(child<QWidget>(&s.main, "RaportyTab4"), "rap4ZestawienieSzkolenPracownikow");
        QStringList employees;
        for (const auto &page : s.windows.dmRaporty->lastPages().pages)
            for (const auto &t : page.texts)
                employees << t.text;
        QVERIFY2(employees.contains("Zestawienie szkoleń pracowników"), qPrintable(employees.join("|")));
        QVERIFY2(employees.contains("uwaga-ucz"), qPrintable(employees.join("|")));

        // The summary of the first organised training, from its form.
        QTest::mouseClick(child<QToolButton>(&s.main, "SBOrganizacja"), Qt::LeftButton);
        QTRY_VERIFY(child<QTableView>(&s.main, "organizacjaGrid")->model() && child<QTableView>(&s.main, "organizacjaGrid")->model()->rowCount() > 0);
        child<QTableView>(&s.main, "organizacjaGrid")->setFocus();
        bool summaryShown = false;
        ModalScript script;
        script.on("fHarmonogram", [&](QWidget *form) {
                  openPage(form, 2);
                  click(form, "rap2RocznyPlanSzkolen");
              })
            .on("fPreview", [&](QWidget *preview) {
                summaryShown = static_cast<TfPreview *>(preview)->pageCount() >= 1;
                QTest::keyClick(preview, Qt::Key_Escape);
            })
            .on("fHarmonogram", [&](QWidget *form) { click(form, "SpeedButton8"); });
        script.start();
        QTest::mouseClick(s.main.SBEdytuj, Qt::LeftButton);
        QVERIFY(script.finish());
        QVERIFY(summaryShown);
        const auto &summary = s.windows.dmRaporty->lastPages().pages;
        QStringList texts;
        for (const auto &t : summary.first().texts)
            texts << t.text;
        QCOMPARE(texts.first(), QString("Podsumowanie szkolenia"));
        QVERIFY2(texts.contains("Szczegóły szkolenia"), qPrintable(texts.join("|")));
        QVERIFY(texts.contains("Uczestnicy"));
        QVERIFY(texts.contains("Sprawdzenie"));
        // The value stands on the line of its label.
        const auto &first = summary.first().texts;
        const auto label = std::find_if(first.begin(), first.end(), [](const auto &t) { return t.text == "Zakończone:"; });
        QVERIFY(label != first.end());
        QStringList onLine;
        for (const auto &t : first)
            if (&t != &*label && qAbs(t.rect.top() - label->rect.top()) < 0.01)
                onLine << t.text;
        QCOMPARE(onLine, QStringList{"Nie"});
        QVERIFY2(texts.contains("uwaga-ucz"), qPrintable(texts.join("|")));
    }

    // "Roczny plan szkoleń" prints under its total the balance the plan
    // sheet shows beside the budget ("Pozostalo ..." or "Przekroczono o
    // ..."), never the budget itself, and nothing while the sheet hides it.
    // Produkcja 2011: budget 25000, planned 1500.
    void planReportPrintsTheBalanceOfThePlanSheet_data()
    {
        QTest::addColumn<QString>("group");   // the sheet's cost-group filter; "" none
        QTest::addColumn<int>("added");       // a further plan row's price for Produkcja 2011
        QTest::addColumn<QString>("balance");  // as the sheet shows it; "" hidden
        QTest::newRow("left") << "Produkcja" << 0 << "Pozostalo 23500,00";
        QTest::newRow("exceeded") << "Produkcja" << 30000 << "Przekroczono o 6500,00";
        QTest::newRow("no group: hidden") << "" << 0 << "";
    }
    void planReportPrintsTheBalanceOfThePlanSheet()
    {
        QFETCH(QString, group);
        QFETCH(int, added);
        QFETCH(QString, balance);
        ProgramStart s;
        QVERIFY(s.logIn());
        TVtUtilities::setDecimalSeparator(QChar(','));
        if (added)
            QVERIFY(!s.windows.db->tryWrite(
                QString("INSERT INTO PLANSZKOLEN (IDPLANSZKOLEN, CK, ROK, MIESIAC, IDSZKOLENIA, CENA, INNE) "
                        "SELECT 900, 5, 2011, 0, MIN(IDSZKOLENIA), %1, 'dodatkowe' FROM SZKOLENIA")
                    .arg(added),
                {}));

        // The plan sheet filtered by the year and the group.
        QTest::mouseClick(child<QToolButton>(&s.main, "SBBudzet"), Qt::LeftButton);
        QTest::mouseClick(child<QToolButton>(&s.main, "SBPlanSzkolen"), Qt::LeftButton);
        auto *plan = s.main.findChild<PlanModule *>();
        QVERIFY(plan);
        typeInto(child<QLineEdit>(&s.main, "filtrPlanSzkolenRok"), "2011");
        if (group.isEmpty())
            QTest::mouseClick(plan->SpeedButton3, Qt::LeftButton);
        else
            chooseFromList(plan->filtrPlanSzkolenCK, group);
        QTest::mouseClick(plan->SBPlanSzkolenFiltr, Qt::LeftButton);
        auto *budget = child<QLabel>(&s.main, "labKwotaBudzetu");
        auto *shown = child<QLabel>(&s.main, "showPrzekroczono");
        QVERIFY(budget && shown);
        QCOMPARE(shown->isHidden() ? QString() : shown->text(), balance);
        QCOMPARE(budget->text(), group.isEmpty() ? QString("(wybierz rok i CK)") : QString("25000,00"));

        // The report of the same year and group, from its button.
        QTest::mouseClick(child<QToolButton>(&s.main, "SBRaporty"), Qt::LeftButton);
        ReportsTab *tab = s.windows.reportsTab;
        child<QTabWidget>(&s.main, "RaportyTab")->setCurrentWidget(child<QWidget>(&s.main, "RaportyTab2"));
        typeInto(tab->rf2Rok, "2011");
        chooseFromList(tab->rf2CK, "Produkcja");
        bool previewed = false;
        onModalWindowNamed("fPreview", [&](QWidget *w) {
            previewed = true;
            QTest::keyClick(w, Qt::Key_Escape);
        });
        click(child<QWidget>(&s.main, "RaportyTab2"), "rap2RocznyPlanSzkolen");
        QVERIFY(previewed);
        QStringList texts;
        for (const auto &page : s.windows.dmRaporty->lastPages().pages)
            for (const auto &text : page.texts)
                texts << text.text;
        QVERIFY2(texts.contains("Roczny plan szkoleń"), qPrintable(texts.join("|")));
        QVERIFY2(!texts.contains(budget->text()), qPrintable(texts.join("|")));
        // The balance stands in its own line under the total.
        const QStringList balanceLines = texts.filter(QRegularExpression("^(Pozostalo|Przekroczono o) "));
        QCOMPARE(balanceLines, balance.isEmpty() ? QStringList() : QStringList{balance});
    }

    // "trenova --report" asks for the right that opens the "Raporty" tab:
    // a user without it gets no report, whichever is asked for, and hears
    // why; with the right the same user gets it.
    void commandLineReportNeedsTheReportsRight()
    {
        auto connected = [](TmyDataBase &db) { return db.connectFromStore(true) == TmyDataBase::Connected; };
        {
            TmyDataBase db;
            QVERIFY(connected(db));
            QVERIFY(!db.tryWriteAll(Rights::newUserStatements(db, "ewa", "tajne123", "bez raportów")));
            QVERIFY(!Rights::revoke(db, "ewa", Rights::Raporty));
        }
        const QString pdf = env->path("raport.pdf");
        QString errors;
        auto run = [&](const QString &report) {
            QProcess program;
            program.start(TRENOVA_EXECUTABLE,
                          {"--report", report, "--pdf", pdf, "--user", "ewa", "--password", "tajne123"});
            if (!program.waitForFinished(60000) || program.exitStatus() != QProcess::NormalExit)
                return -1;
            errors = QString::fromUtf8(program.readAllStandardError());
            return program.exitCode();
        };
        for (const ReportCatalog::Info &report : ReportCatalog::reports()) {
            QCOMPARE(run(report.name), 1);
            QVERIFY2(errors.contains("Użytkownik ewa nie ma uprawnień do raportów."), qPrintable(errors));
            QVERIFY2(!QFile::exists(pdf), qPrintable(report.name));
        }
        {
            TmyDataBase db;
            QVERIFY(connected(db));
            QVERIFY(!Rights::grant(db, "ewa", Rights::Raporty));
        }
        QCOMPARE(run("zobowiazaniaPracownikow"), 0);
        QVERIFY(QFileInfo(pdf).size() > 0);
    }

    // "do CSV" on the participants tab saves what that grid lists, under
    // the name the form proposes.
    void participantsSavedFromTheTrainingForm()
    {
        ProgramStart s;
        QVERIFY(s.logIn());
        QTest::mouseClick(child<QToolButton>(&s.main, "SBOrganizacja"), Qt::LeftButton);
        QTRY_VERIFY(child<QTableView>(&s.main, "organizacjaGrid")->model() && child<QTableView>(&s.main, "organizacjaGrid")->model()->rowCount() > 0);
        child<QTableView>(&s.main, "organizacjaGrid")->setFocus();

        const QString path = env->path("uczestnicy.csv");
        QString proposed;
        int listed = -1;
        MessageBoxTestHook::clearRecords();
        ModalScript script;
        script.on("fHarmonogram", [&](QWidget *form) {
                  openPage(form, 1);
                  listed = form->findChild<QTableView *>("uczestnicyGrid")->model()->rowCount();
                  click(form, "SBPozCsv");
              })
            .on("CSVFileName", [&](QWidget *modal) {
                auto *dialog = static_cast<QFileDialog *>(modal);
                auto *name = dialog->findChild<QLineEdit *>("fileNameEdit");
                proposed = name->text();
                dialog->setDirectory(QFileInfo(path).absolutePath());
                name->clear();
                QTest::keyClicks(name, "uczestnicy.csv");
                QMetaObject::invokeMethod(dialog, "accept");
            })
            .on("fHarmonogram", [&](QWidget *form) { click(form, "SpeedButton8"); });
        script.start();
        QTest::mouseClick(s.main.SBEdytuj, Qt::LeftButton);
        QVERIFY(script.finish());
        QCOMPARE(proposed, QString("uczestnicy.csv"));
        QCOMPARE(MessageBoxTestHook::lastText(), QString("Eksport zakończony poprawnie"));
        QVERIFY(listed > 0);
        QFile sheet(path);
        QVERIFY(sheet.open(QIODevice::ReadOnly));
        // The title line and one line a participant, each ended by CR LF.
        QCOMPARE(sheet.readAll().count("\r\n"), listed + 1);
    }
};

QTEST_MAIN(TestReportsProgram)
#include "tst_reports_program.moc"
