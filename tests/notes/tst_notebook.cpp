/*
 * Exercises NoteBook: storing its slots in table NOTATKI, loading them back, and the rules that
 * decide which slots are due as reminders. One TestDatabase is created in initTestCase and shared
 * by all tests in their order, so any test that depends on the table either saves a notebook first
 * or rewrites the table itself. The date separator is set to '-' before anything else, so date
 * texts read like "24-12-2004". Stored rows are read directly through tableRows instead of through
 * NoteBook, so save and load are checked independently of each other. The reminder tests pass
 * today as a yyyymmdd number and build dates from offsets with TVtUtilities::addDays.
 */
#include "support/TestEnvironment.h"

#include "access/LoginState.h"
#include "data/TSettings.h"
#include "data/TVtUtilities.h"
#include "data/TmyDataBase.h"
#include "notes/NoteBook.h"

#include <QtTest>
#include <memory>

namespace {

// One NOTATKI row: the key and three text columns.
struct Row {
    qint64 id;
    QString date, text, reserved;
};

// Rows come back sorted by key; a failed query gives an empty list, so it shows up as a wrong row
// count rather than a crash.
QList<Row> tableRows(TmyDataBase &db)
{
    QList<Row> rows;
    const auto result = db.helperQuery(
        QStringLiteral("SELECT IDNOTATKI, DATA, OPIS, RESERVED FROM NOTATKI ORDER BY IDNOTATKI"), {}, 1);
    if (!result)
        return rows;
    for (qsizetype r = 0; r < result->rowCount(); ++r)
        rows.append({result->integer(r, 0), result->text(r, 1), result->text(r, 2), result->text(r, 3)});
    return rows;
}

// With the '-' separator, 20240301 becomes "01-03-2024".
QString dateText(int dateNumber) { return TVtUtilities::dateTextOfNumber(dateNumber, true); }

}  // namespace

class TstNoteBook : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<TestDatabase> m_base;
    TmyDataBase &db() { return m_base->db(); }

private slots:
    void initTestCase()
    {
        TVtUtilities::setDateSeparator(QLatin1Char('-'));
        m_base = std::make_unique<TestDatabase>(false);
        QVERIFY(m_base->isValid());
    }

    // Covers the first, a middle and the last slot: diacritics with an empty date text, and a text
    // exactly MaxTextLength long.
    void savesThirtyRowsAndLoadsThemBack()
    {
        NoteBook notes;
        notes.slot(1) = {QStringLiteral("Przegląd gaśnic"), QStringLiteral("24-12-2004"), QStringLiteral("r1")};
        notes.slot(15) = {QStringLiteral("Szkolenie BHP – zażółć gęślą jaźń"), TVtUtilities::emptyDateText(), QString()};
        notes.slot(30) = {QString(QLatin1Char('x')).repeated(NoteBook::MaxTextLength), QStringLiteral("01-02-2030"),
                          QStringLiteral("zapas")};
        QVERIFY(notes.save(db()));

        const QList<Row> rows = tableRows(db());
        QCOMPARE(rows.size(), NoteBook::SlotCount);
        for (int i = 0; i < NoteBook::SlotCount; ++i) {
            // Slot n is stored under key n.
            QCOMPARE(rows[i].id, qint64(i + 1));
            QCOMPARE(rows[i].text, notes.slot(i + 1).text);
            QCOMPARE(rows[i].date, notes.slot(i + 1).date);
        }

        NoteBook loaded;
        // A stale value that load must overwrite with the stored empty text.
        loaded.slot(2).text = QStringLiteral("stale");
        QVERIFY(loaded.load(db()));
        for (int i = 1; i <= NoteBook::SlotCount; ++i) {
            QCOMPARE(loaded.slot(i).text, notes.slot(i).text);
            QCOMPARE(loaded.slot(i).date, notes.slot(i).date);
            QCOMPARE(loaded.slot(i).reserved, notes.slot(i).reserved);
        }
    }

    // Run after a full save, the count still equals SlotCount, so a save replaces the rows instead
    // of adding to them.
    void emptyNotebookStillSavesThirtyRows()
    {
        NoteBook notes;
        QVERIFY(notes.save(db()));
        const QList<Row> rows = tableRows(db());
        QCOMPARE(rows.size(), NoteBook::SlotCount);
        QCOMPARE(rows.first().id, qint64(1));
        QCOMPARE(rows.last().id, qint64(NoteBook::SlotCount));
        for (const Row &row : rows)
            QVERIFY(row.text.isEmpty());
    }

    void loadFillsSlotsInRowOrderAndClearsTheRest()
    {
        // A table written by hand with gaps in the keys: rows fill slots
        // one after another, not by their key.
        QVERIFY(db().execWrite(QStringLiteral("DELETE FROM NOTATKI"), {}, 1));
        // Key 9 is inserted before key 5; after loading, key 5's row lands in slot 1 and key 9's
        // in slot 2, so slots follow key order, not insertion order or key values.
        QVERIFY(db().execWrite(
            QStringLiteral("INSERT INTO NOTATKI (IDNOTATKI,DATA,OPIS,RESERVED) VALUES(9,'05-05-2025','druga','b')"), {}, 1));
        QVERIFY(db().execWrite(
            QStringLiteral("INSERT INTO NOTATKI (IDNOTATKI,DATA,OPIS,RESERVED) VALUES(5,'04-04-2024','pierwsza','a')"), {}, 1));

        NoteBook notes;
        // Every slot is filled first so that clearing by load can be seen.
        for (int i = 1; i <= NoteBook::SlotCount; ++i)
            notes.slot(i) = {QStringLiteral("stara"), QStringLiteral("01-01-2001"), QStringLiteral("z")};
        QVERIFY(notes.load(db()));
        QCOMPARE(notes.slot(1).text, QStringLiteral("pierwsza"));
        QCOMPARE(notes.slot(1).date, QStringLiteral("04-04-2024"));
        QCOMPARE(notes.slot(1).reserved, QStringLiteral("a"));
        QCOMPARE(notes.slot(2).text, QStringLiteral("druga"));
        // Slots without a row have their text, date and reserved value emptied.
        for (int i = 3; i <= NoteBook::SlotCount; ++i) {
            QVERIFY(notes.slot(i).text.isEmpty());
            QVERIFY(notes.slot(i).date.isEmpty());
            QVERIFY(notes.slot(i).reserved.isEmpty());
        }
    }

    void failedSaveKeepsTheTableAndTheEdits()
    {
        NoteBook notes;
        notes.slot(1).text = QStringLiteral("zapisana");
        QVERIFY(notes.save(db()));
        // The log is cleared so only this failed save's entries are checked.
        m_base->env().clearErrorLog();

        // A text longer than the column makes the 20th insert fail: nothing
        // of this save may reach the table.
        notes.slot(1).text = QStringLiteral("zmieniona");
        notes.slot(20).text = QString(300, QLatin1Char('y'));
        // The failing save leaves the in-memory edit in place, and the table still holds the
        // earlier save in full: slot 1's old text, and slot 20 empty.
        QVERIFY(!notes.save(db()));
        QCOMPARE(notes.slot(1).text, QStringLiteral("zmieniona"));
        const QList<Row> rows = tableRows(db());
        QCOMPARE(rows.size(), NoteBook::SlotCount);
        QCOMPARE(rows[0].text, QStringLiteral("zapisana"));
        QVERIFY(rows[19].text.isEmpty());
        QVERIFY2(m_base->env().readErrorLog().contains(QStringLiteral("[0000000022]")),
                 qPrintable(m_base->env().readErrorLog()));
    }

    void failedLoadKeepsTheSlots()
    {
        NoteBook notes;
        notes.slot(4).text = QStringLiteral("w pamięci");
        m_base->env().clearErrorLog();
        // Without a connection, load must fail and keep the slots as they were.
        db().disconnect();
        QVERIFY(!notes.load(db()));
        QCOMPARE(notes.slot(4).text, QStringLiteral("w pamięci"));
        QVERIFY(m_base->env().readErrorLog().contains(QStringLiteral("[0000000023]")));
        // Reconnects so the tests that follow still have a database.
        QVERIFY(db().connect(m_base->location(), QStringLiteral("SYSDBA"), QStringLiteral("masterkey")));
    }

    void reminderBoundsUseCalendarArithmetic()
    {
        // 2024 is a leap year: three days back from 1 March is 27 February.
        const auto limited = NoteBook::reminderBounds(20240301, 7, 2);
        // Together with reminderIsDue: the lower bound lies one day before the earliest due date
        // (limit 2 makes 28 February the first due day) and the upper bound is the last due day,
        // today plus 7.
        QCOMPARE(limited.lower, 20240227);
        QCOMPARE(limited.upper, 20240308);
        // A limit of 0 gives a lower bound of 0, so nothing is too old; the upper bound crosses
        // the year end, 28 December plus 7 giving 4 January.
        const auto unlimited = NoteBook::reminderBounds(20241228, 7, 0);
        QCOMPARE(unlimited.lower, 0);
        QCOMPARE(unlimited.upper, 20250104);
    }

    void reminderIsDue_data()
    {
        QTest::addColumn<int>("dataWsteczna");
        QTest::addColumn<int>("dataWstecznaMin");
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("right12");
        QTest::addColumn<bool>("sprawdzaj");
        QTest::addColumn<bool>("due");

        // The same day is passed to dueSlots below, so the offsets in the rows are measured from
        // it.
        const int today = 20240301;
        const auto at = [today](int days) { return dateText(TVtUtilities::addDays(today, days)); };
        const QString note = QStringLiteral("Termin");
        QTest::newRow("dated today") << 7 << 0 << at(0) << note << true << true << true;
        QTest::newRow("in a week") << 7 << 0 << at(7) << note << true << true << true;
        QTest::newRow("more than dataWsteczna ahead") << 7 << 0 << at(8) << note << true << true << false;
        // With dataWstecznaMin 0 there is no limit backwards, so even a year-old date is due.
        QTest::newRow("a year ago without limit") << 7 << 0 << at(-365) << note << true << true << true;
        QTest::newRow("three days ago, limit 2") << 7 << 2 << at(-3) << note << true << true << false;
        QTest::newRow("two days ago, limit 2") << 7 << 2 << at(-2) << note << true << true << true;
        QTest::newRow("no valid date") << 7 << 0 << TVtUtilities::emptyDateText() << note << true << true << false;
        // Text made only of whitespace counts as blank, so the slot is not due.
        QTest::newRow("blank text") << 7 << 0 << at(0) << QStringLiteral(" \t\r\n") << true << true << false;
        QTest::newRow("without right 12") << 7 << 0 << at(0) << note << false << true << false;
        QTest::newRow("check switched off") << 7 << 0 << at(0) << note << true << false << false;
    }

    void reminderIsDue()
    {
        QFETCH(int, dataWsteczna);
        QFETCH(int, dataWstecznaMin);
        QFETCH(QString, date);
        QFETCH(QString, text);
        QFETCH(bool, right12);
        QFETCH(bool, sprawdzaj);
        QFETCH(bool, due);

        TSettings settings;
        settings.dataWsteczna = dataWsteczna;
        settings.dataWstecznaMin = dataWstecznaMin;
        settings.sprawdzajNotatki = sprawdzaj;
        LoginState login;
        login.rights[NoteBook::NotesRight] = right12;

        NoteBook notes;
        // A single filled slot; the result is either just 17 or empty.
        notes.slot(17) = {text, date, QString()};
        const QList<int> expected = due ? QList<int>{17} : QList<int>{};
        QCOMPARE(notes.dueSlots(20240301, settings, login), expected);
    }

    // Default settings are used: a date 40 days back is due and one 30 days ahead is not.
    void dueSlotsComeInSlotOrder()
    {
        TSettings settings;
        LoginState login;
        login.rights[NoteBook::NotesRight] = true;
        NoteBook notes;
        const int today = 20240615;
        // Slots are filled out of order, yet the result is ascending by slot number.
        notes.slot(30) = {QStringLiteral("c"), dateText(today), QString()};
        notes.slot(2) = {QStringLiteral("a"), dateText(TVtUtilities::addDays(today, -40)), QString()};
        notes.slot(11) = {QStringLiteral("b"), dateText(TVtUtilities::addDays(today, 3)), QString()};
        notes.slot(12) = {QStringLiteral("later"), dateText(TVtUtilities::addDays(today, 30)), QString()};
        QCOMPARE(notes.dueSlots(today, settings, login), (QList<int>{2, 11, 30}));
    }
};

QTEST_GUILESS_MAIN(TstNoteBook)
#include "tst_notebook.moc"
