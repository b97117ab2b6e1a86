/*
 * Drives the window that lists validities and commitments ending around login, using a
 * training-year database prepared by the fixture, and checks its rows, row colours, column fit,
 * the double-click, the stored last login day, and its print and CSV output. init gives each test
 * a fresh TestEnvironment and program state, and cleanup removes them again in reverse. Handlers
 * for modal windows are registered with onModalWindowNamed, onNextModalWindow or waitForModal
 * before the call that opens the window (logIn or showRange). Each handler reads the window while
 * it is still open and stores what it saw in locals that are compared afterwards. Expected list
 * rows, printed numbers and sheet lines are all derived from Fixture::expectedWarnings, so all
 * three are checked against the same source and in its order.
 */
#include "support/MessageBoxTestSupport.h"
#include "support/ProgramStart.h"
#include "support/TestEnvironment.h"
#include "support/TrainingYearFixture.h"
#include "support/UserSteps.h"

#include "data/IniFile.h"
#include "data/TVtUtilities.h"
#include "data/TmyDataBase.h"
#include "notes/uKoniecWaznosci.h"
#include "reports/uDMRaporty.h"

#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
#include <QToolButton>
#include <QtTest>
#include <memory>

namespace Fixture = TrainingYearFixture;

namespace {

// What the list shows, a row a line: end date, state, kind, employee
// number; and each row's background.
struct Shown {
    QStringList rows;
    QList<QColor> colours;
};

// Reads the grid's model rather than the painted cells, taking text from columns 0, 1, 2 and 4
// joined with " | ", the same format expectedRows builds, and the background from column 3.
Shown shownRows(QWidget *window)
{
    Shown s;
    auto *grid = child<QTableView>(window, "koniecWaznosciGrid");
    const QAbstractItemModel *m = grid->model();
    for (int r = 0; r < m->rowCount(); ++r) {
        QStringList cells;
        for (int c : {0, 1, 2, 4})
            cells << m->index(r, c).data().toString();
        s.rows << cells.join(" | ");
        // Column 3 is left out of the text but supplies the colour; an unset background gives a
        // default QColor, which would not match either expected colour.
        s.colours << m->index(r, 3).data(Qt::BackgroundRole).value<QBrush>().color();
    }
    return s;
}

// Builds one line per expected warning, in the fixture's order: a negative day offset (for example
// -3) gives "Minęło", zero or positive gives "Kończy się", and the commitment flag picks the kind.
QStringList expectedRows()
{
    QStringList rows;
    for (const auto &e : Fixture::expectedWarnings())
        rows << QStringList{TVtUtilities::dateTextOfNumber(Fixture::day(e.days), true),
                            e.days < 0 ? "Minęło" : "Kończy się",
                            e.commitment ? "Zobowiązanie" : "Ważność szkolenia", e.nrew}
                    .join(" | ");
    return rows;
}

// The -1 default stands for a missing key and never equals a date number, so a missing entry fails
// the comparison.
int storedLastLogin()
{
    IniFile ini(TSettings::fileName());
    return ini.readInteger("OPTIONS", "ostatnieLogowanie", -1);
}

}  // namespace

class TstExpiryWarnings : public QObject {
    Q_OBJECT

    std::unique_ptr<TestEnvironment> env;

private slots:
    // Program state is reset after the environment exists, so nothing from an earlier test reaches
    // the next login.
    void init()
    {
        env = std::make_unique<TestEnvironment>();
        ProgramStart::resetProgramState();
    }
    void cleanup()
    {
        UserSteps::cancelPending();
        MessageBoxTestHook::disable();
        env.reset();
    }

    // The edges of the period: its last day and the last login day are in,
    // the days beyond are not; nor a renewed validity, a dismissed
    // employee, an unfinished run, an absence or a commitment without an
    // amount. Ended rows are red, the others amber; a double-click opens
    // the participation.
    void loginListsWhatEndsWithinThePeriod()
    {
        // Uses the fixture's default warning period; the data-driven test passes its own.
        QVERIFY(Fixture::prepare(*env, env->path("rok.fdb")));
        ProgramStart s;
        qint64 opened = 0;
        Shown shown;
        QString caption;
        bool wholeWidth = false;
        // Runs while logIn at the end of this test is still inside the modal window; everything
        // that needs the live window is gathered here.
        onModalWindowNamed("fKoniecWaznosci", [&](QWidget *w) {
            caption = w->windowTitle();
            shown = shownRows(w);
            auto *grid = child<QTableView>(w, "koniecWaznosciGrid");
            // The grid fits its columns when the horizontal scroll bar stays hidden.
            wholeWidth = !grid->horizontalScrollBar()->isVisible();
            // Third row, column 3; this row's participation is the one the double-click must open.
            const QRect cell = grid->visualRect(grid->model()->index(2, 3));
            // The single click selects the row before the double-click acts on it.
            QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
            // The participant opens on its run, which stands on it.
            onModalWindowNamed("fHarmonogram", [&](QWidget *form) {
                // Read while the form is open: the participant table's current record is the one
                // the form stands on.
                opened = s.windows.db->DBFUczestnicy->integer("IDUCZESTNICY");
                form->close();
            });
            QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
            // Closing the list lets logIn return.
            click(w, "btnZamknij");
        });
        QVERIFY(s.logIn());
        QCOMPARE(caption, QStringLiteral("Kończące się ważności i zobowiązania"));
        QCOMPARE(shown.rows, expectedRows());
        // Four colours mean four listed rows, with only the first one drawn as ended.
        QCOMPARE(shown.colours, (QList<QColor>{TfKoniecWaznosci::endedColour(), TfKoniecWaznosci::endingColour(),
                                               TfKoniecWaznosci::endingColour(), TfKoniecWaznosci::endingColour()}));
        QVERIFY(wholeWidth);  // every column seen without scrolling
        QCOMPARE(opened, qint64(1011));  // E10's participation
        // After the list was shown, today is written as the last login day.
        QCOMPARE(storedLastLogin(), TVtUtilities::todayNumber());
    }

    void noWindowWithoutAnythingToWarnAbout_data()
    {
        // "days" is the warning period given to prepare; "change" is SQL run on the prepared data,
        // empty for none.
        QTest::addColumn<int>("days");
        QTest::addColumn<QString>("change");
        QTest::newRow("warnings switched off") << 0 << QString();
        QTest::newRow("nothing ends") << 30 << QStringLiteral("DELETE FROM UCZESTNICY");
        // Both end dates are moved to 11 days back, outside the warning range, so no row
        // qualifies.
        QTest::newRow("all ended before the last login")
            << 30 << QStringLiteral("UPDATE UCZESTNICY SET WAZNEDO = %1, ZOBOWIAZANIEDO = %1").arg(Fixture::day(-11));
    }

    void noWindowWithoutAnythingToWarnAbout()
    {
        QFETCH(int, days);
        QFETCH(QString, change);
        QVERIFY(Fixture::prepare(*env, env->path("rok.fdb"), days));
        if (!change.isEmpty())
            QVERIFY(Fixture::run({change}));
        ProgramStart s;
        bool listed = false;
        QObject waiting;  // the wait ends with the test
        // Waits up to 10000 ms for the list; if it appears anyway, the flag shows the failure and
        // closing the window lets logIn return.
        waitForModal(
            "fKoniecWaznosci",
            [&](QWidget *w) {
                listed = true;
                w->close();
            },
            10000, {}, &waiting);
        QVERIFY(s.logIn());
        // The list would have been shown within the first paint.
        QVERIFY(!listed);
        // The last login day moves to today even when no list was shown.
        QCOMPARE(storedLastLogin(), TVtUtilities::todayNumber());
    }

    // A list that cannot be read is reported, and the same period is
    // warned about at the next login.
    void unreadListKeepsTheLastLoginDay()
    {
        QVERIFY(Fixture::prepare(*env, env->path("rok.fdb")));
        // The change history's trigger names the column: it goes first.
        QVERIFY(Fixture::run({"DROP TRIGGER UCZESTNICY_HISTORIA"}));
        // Once the column is renamed, reading the list fails at login.
        QVERIFY(Fixture::run({"ALTER TABLE UCZESTNICY ALTER COLUMN ZOBOWIAZANIEDO TO ZOBOWIAZANIE_DO"}));
        ProgramStart s;
        QVERIFY(s.logIn());
        QCOMPARE(MessageBoxTestHook::lastTitle(), QStringLiteral("Błąd bazy danych"));
        // The last login day stays as prepared, so the next login covers the same period again.
        QCOMPARE(storedLastLogin(), Fixture::day(-Fixture::kLastLoginDaysAgo));
    }

    // The print and the sheet hold the listed rows, in the list's order.
    void printAndCsvHoldTheListedRows()
    {
        QVERIFY(Fixture::prepare(*env, env->path("rok.fdb")));
        ProgramStart s;
        // Connects without logging in; the list is opened directly through showRange below.
        QCOMPARE(s.windows.db->connectFromStore(true), int(TmyDataBase::Connected));
        const QString csv = env->path("lista.csv");
        QString preview;
        onModalWindowNamed("fKoniecWaznosci", [&](QWidget *w) {
            // Registered before btnDrukuj; the object name is kept so a failed print can be told
            // apart from a missing preview.
            onModalWindowNamed("fPreview", [&](QWidget *p) {
                preview = p->objectName();
                p->close();
            });
            click(w, "btnDrukuj");
            // Expects the save dialog that btnCsv opens; any other modal window is closed so the
            // test does not hang.
            onNextModalWindow([&](QWidget *modal) {
                auto *dialog = qobject_cast<QFileDialog *>(modal);
                if (!dialog) {
                    modal->close();
                    return;
                }
                dialog->setDirectory(env->path(""));
                auto *name = dialog->findChild<QLineEdit *>("fileNameEdit");
                name->clear();
                QTest::keyClicks(name, "lista.csv");
                // Calling accept confirms the typed name the way the dialog's own button would.
                QMetaObject::invokeMethod(dialog, "accept");
            });
            // Records are cleared so lastTitle in the failure message refers only to boxes raised
            // from here on.
            MessageBoxTestHook::clearRecords();
            click(w, "btnCsv");
            click(w, "btnZamknij");
        });
        const int today = TVtUtilities::todayNumber();
        const auto range = TrainingState::warningRange(today, Fixture::day(-Fixture::kLastLoginDaysAgo),
                                                       Fixture::kWarningDays);
        // showRange returns only after the handler has clicked btnZamknij.
        QCOMPARE(s.windows.koniecWaznosci->showRange(range), TfKoniecWaznosci::Result::Shown);

        QVERIFY2(preview == QStringLiteral("fPreview"),
                 qPrintable(MessageBoxTestHook::lastTitle() + ": " + MessageBoxTestHook::lastText()));
        QStringList printed;
        for (const auto &page : s.windows.dmRaporty->lastPages().pages)
            for (const auto &t : page.texts)
                printed << t.text;
        QVERIFY(printed.contains("Kończące się ważności i zobowiązania"));
        QStringList printedNumbers;
        // Only texts that look like employee numbers, "E" or "X" followed by two digits, are kept,
        // in page order, so both order and completeness are checked.
        for (const QString &t : printed)
            if (QRegularExpression("^[EX]\\d\\d$").match(t).hasMatch())
                printedNumbers << t;
        QStringList expectedNumbers;
        for (const auto &e : Fixture::expectedWarnings())
            expectedNumbers << e.nrew;
        QCOMPARE(printedNumbers, expectedNumbers);

        QFile file(csv);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // Splitting on an optional carriage return and skipping empty parts accepts both line-end
        // styles and a trailing newline.
        const QStringList lines = QString::fromUtf8(file.readAll()).split(QRegularExpression("\r?\n"), Qt::SkipEmptyParts);
        // One header line plus one line per expected row.
        QCOMPARE(lines.size(), 1 + expectedNumbers.size());
        QVERIFY2(lines[0].contains("Do dnia") && lines[0].contains("Pracownik"), qPrintable(lines[0]));
        for (int i = 0; i < expectedNumbers.size(); ++i) {
            QVERIFY2(lines[i + 1].contains(expectedNumbers[i]), qPrintable(lines[i + 1]));
            QVERIFY2(lines[i + 1].contains(TVtUtilities::dateTextOfNumber(
                         Fixture::day(Fixture::expectedWarnings()[i].days), true)),
                     qPrintable(lines[i + 1]));
        }
    }
};

QTEST_MAIN(TstExpiryWarnings)
#include "tst_expiry_warnings.moc"
