// The training picker as its callers use it: preset key, modal choice or
// cancel, the filter lists and the rows they leave, against a database made
// by the program's own script.

#include "app/LookupCombo.h"
#include "app/uMessageBoxes.h"
#include "data/TmyDataBase.h"
#include "modules/uSzkoleniaPrompt.h"
#include "support/TestEnvironment.h"
#include "support/UserSteps.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <memory>

namespace {

const QString kPicker = QStringLiteral("fSzkoleniaPrompt");

void pick(QComboBox *combo, const QString &text)
{
    combo->setFocus();
    const int index = combo->findText(text);
    combo->setCurrentIndex(index);
    emit combo->activated(index);
}

}  // namespace

class TestTrainingPicker : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDatabase> t;
    std::unique_ptr<TfSzkoleniaPrompt> picker;
    QList<qint64> detailsAsked;

    void start(bool withDemoData = true)
    {
        t = std::make_unique<TestDatabase>(withDemoData);
        QVERIFY(t->isValid());
        installDatabaseMessageSink(t->db());
        picker = std::make_unique<TfSzkoleniaPrompt>(t->db());
        picker->setDetailsHandler([this](qint64 id) { detailsAsked << id; });
    }

    QString shownName(QTableView *grid, int row) { return grid->model()->index(row, 1).data().toString(); }

    void clickTitle(QTableView *grid, int column)
    {
        QHeaderView *header = grid->horizontalHeader();
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                          QPoint(header->sectionViewportPosition(column) + header->sectionSize(column) / 2,
                                 header->height() / 2));
    }

    QStringList names(QTableView *grid)
    {
        QStringList list;
        for (int r = 0; r < grid->model()->rowCount(); ++r)
            list << shownName(grid, r);
        return list;
    }

private slots:
    void init()
    {
        UserSteps::timeouts() = 0;
        MessageBoxTestHook::enable();
        detailsAsked.clear();
    }

    void cleanup()
    {
        QVERIFY(MessageBoxTestHook::records().isEmpty());
        MessageBoxTestHook::disable();
        picker.reset();
        t.reset();
        QCOMPARE(UserSteps::cancelPending(), 0);
        QCOMPARE(UserSteps::timeouts(), 0);
    }

    void opensOnTheCallersTrainingOrTheLastRow_data()
    {
        QTest::addColumn<qint64>("preset");
        QTest::addColumn<QString>("current");
        QTest::newRow("none chosen yet") << qint64(0) << "Zarządzanie zespołem dla kierowników zmian";
        QTest::newRow("a chosen training") << qint64(4) << "Obsługa wózków widłowych UDT";
        QTest::newRow("a training gone meanwhile") << qint64(9999) << "Zarządzanie zespołem dla kierowników zmian";
    }

    void opensOnTheCallersTrainingOrTheLastRow()
    {
        QFETCH(qint64, preset);
        QFETCH(QString, current);
        start();
        picker->chosenTrainingId = preset;
        QString shown;
        int rows = 0;
        UserSteps::on(kPicker, [&](QWidget *) {
            QTableView *grid = picker->szkoleniaGrid;
            rows = grid->model()->rowCount();
            shown = shownName(grid, grid->currentIndex().row());
            QTest::keyClick(grid, Qt::Key_Return);
        });
        QVERIFY(picker->execute());
        QCOMPARE(rows, 16);
        QCOMPARE(shown, current);
        // The caller reads the chosen row of the picker's dataset.
        Dataset *ds = t->db().DBFSzkoleniaPrompt;
        QCOMPARE(picker->chosenTrainingId, ds->integer("IDSZKOLENIA"));
        QCOMPARE(ds->text("NAZWA"), current);
        if (preset == 4) {
            QCOMPARE(TfSzkoleniaPrompt::description(ds), QString("Obsługa wózków widłowych UDT (UDT-WJO)"));
            QCOMPARE(ds->text("NRWAZNOSC"), QString("12"));
            QCOMPARE(ds->text("NRILEZOBOW"), QString("6"));
            QCOMPARE(ds->displayText(ds->currentRow(), ds->columnIndex("CENA")), QString("4800,00"));
        }
    }

    void cancellingKeepsTheCallerAndTheFilter()
    {
        start();
        picker->chosenTrainingId = 4;
        QStringList filtered;
        UserSteps::on(kPicker, [&](QWidget *) {
            pick(picker->filtrRodzajSzkolenia, "Informatyczne");
            tick(picker.get(), "filtrKatalogStatus");
            filtered = names(picker->szkoleniaGrid);
            QTest::mouseClick(picker->SpeedButton6, Qt::LeftButton);
        });
        QVERIFY(!picker->execute());
        QCOMPARE(filtered, QStringList{"Excel dla zaawansowanych"});
        QVERIFY(!picker->trainingChosen);
        QCOMPARE(picker->chosenTrainingId, qint64(4));
        // The slots are left empty for others; the lists keep the choice.
        for (const QString &slot : t->db().DBFSzkoleniaPrompt->queryParam().filters)
            QVERIFY(slot.isEmpty());

        QStringList again;
        UserSteps::on(kPicker, [&](QWidget *) {
            again = names(picker->szkoleniaGrid);
            QTest::keyClick(picker->szkoleniaGrid, Qt::Key_Escape);
        });
        QVERIFY(!picker->execute());
        QCOMPARE(again, filtered);
        QCOMPARE(picker->filtrRodzajSzkolenia->currentText(), QString("Informatyczne"));

        // Clearing the kind lists every kind again, the status filter stays.
        QStringList cleared;
        UserSteps::on(kPicker, [&](QWidget *) {
            QTest::mouseClick(picker->SpeedButton2, Qt::LeftButton);
            cleared = names(picker->szkoleniaGrid);
            QTest::mouseClick(picker->SpeedButton6, Qt::LeftButton);
        });
        picker->execute();
        QCOMPARE(cleared.size(), 14);
        QVERIFY(!cleared.contains("Excel - poziom podstawowy"));
    }

    void sortingByTitles()
    {
        start();
        QStringList first, flipped, restored;
        UserSteps::on(kPicker, [&](QWidget *) {
            QTableView *grid = picker->szkoleniaGrid;
            first = names(grid);
            clickTitle(grid, 1);
            flipped = names(grid);
            clickTitle(grid, 1);
            restored = names(grid);
            QTest::mouseClick(picker->SpeedButton6, Qt::LeftButton);
        });
        picker->execute();
        // Polish order: "Obsługa", "Ochrona", then "Pierwsza".
        QCOMPARE(first.first(), QString("Excel - poziom podstawowy"));
        QVERIFY(first.indexOf("Ochrona przeciwpożarowa - obsługa podręcznego sprzętu gaśniczego")
                < first.indexOf("Pierwsza pomoc przedlekarska"));
        QStringList reversed(first.rbegin(), first.rend());
        QCOMPARE(flipped, reversed);
        QCOMPARE(restored, first);
    }

    void anEmptyCatalogueOffersNothingToChoose()
    {
        start(false);
        bool stillOpen = false;
        UserSteps::on(kPicker, [&](QWidget *) {
            QTableView *grid = picker->szkoleniaGrid;
            QTest::mouseClick(picker->SBWybierz, Qt::LeftButton);
            QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, QPoint(20, 10));
            QTest::keyClick(grid, Qt::Key_Return);
            QTest::mouseClick(picker->SBDetaleSzkolenia, Qt::LeftButton);
            stillOpen = picker->isVisible();
            QTest::mouseClick(picker->SpeedButton6, Qt::LeftButton);
        });
        QVERIFY(!picker->execute());
        QVERIFY(stillOpen);
        QVERIFY(!picker->trainingChosen);
        QCOMPARE(picker->chosenTrainingId, qint64(0));
        QVERIFY(detailsAsked.isEmpty());
    }
};

QTEST_MAIN(TestTrainingPicker)
#include "tst_training_picker.moc"
