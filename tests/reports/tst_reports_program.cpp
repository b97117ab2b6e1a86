// The reports in the running program: the "Raporty" tab after a login and
// the training summary from the organised-training form, each ending in the
// preview window.

#include "data/ConnectionStore.h"
#include "data/IniFile.h"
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
#include <QLineEdit>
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

        // The tab after login: first page, sort lists built with their first pair.
        QTest::mouseClick(s.main.SBRaporty, Qt::LeftButton);
        ReportsTab *tab = s.windows.reportsTab;
        QCOMPARE(s.main.RaportyTab->currentWidget(), s.main.RaportyTab1);
        QCOMPARE(tab->sortRap1KatalogSzkolen->count(), 14);
        QCOMPARE(tab->sortRap1KatalogSzkolen->currentText(), QString("Status"));
        QCOMPARE(tab->sortRap5ZobowiazaniaPracownikow->count(), 11);
        QVERIFY(tab->rf1Rodzaj->count() > 0);
        QVERIFY(tab->rf4Pracownik->count() > 0);

        // The catalogue from its button, in the preview.
        QStringList catalogue;
        onModalWindowNamed("fPreview", [&](QWidget *w) {
            auto *p = static_cast<TfPreview *>(w);
            catalogue << p->windowTitle() << QString::number(p->pageCount());
            QTest::keyClick(w, Qt::Key_Escape);
        });
        click(s.main.RaportyTab1, "rap1KatalogSzkolen");
        QCOMPARE(catalogue.value(0), QString("Wydruk z programu Trenova"));
        QVERIFY(catalogue.value(1).toInt() >= 1);
        const auto &pages = s.windows.dmRaporty->lastPages().pages;
        QVERIFY(!pages.isEmpty());
        QCOMPARE(pages.first().texts.first().text, QString("Katalog szkoleń"));

        // The summary of the first organised training, from its form.
        QTest::mouseClick(s.main.SBOrganizacja, Qt::LeftButton);
        QTRY_VERIFY(s.main.organizacjaGrid->model() && s.main.organizacjaGrid->model()->rowCount() > 0);
        s.main.organizacjaGrid->setFocus();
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
    }

    // "do CSV" on the participants tab saves what that grid lists, under
    // the name the form proposes.
    void participantsSavedFromTheTrainingForm()
    {
        ProgramStart s;
        QVERIFY(s.logIn());
        QTest::mouseClick(s.main.SBOrganizacja, Qt::LeftButton);
        QTRY_VERIFY(s.main.organizacjaGrid->model() && s.main.organizacjaGrid->model()->rowCount() > 0);
        s.main.organizacjaGrid->setFocus();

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
