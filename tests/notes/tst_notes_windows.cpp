/*
 * GUI tests of three notes windows: TfNotatki edits the notebook slots, TfShowNotatka shows due
 * reminders, and TfFiszka is a modeless scratch pad. All tests share one TestDatabase and the
 * member notebook m_notes, which the windows edit in place. init empties and saves m_notes, clears
 * message box records, turns asking before deleting back on and clears the login state, so each
 * test starts from an empty table that still has its rows. Modal windows are driven by handlers
 * queued with onNextModalWindow before editNotes, checkReminders or showNote; those calls return
 * once the handler has closed the window, and the handler stores what it saw in locals that are
 * checked afterwards. MessageBoxTestHook is on for the whole case, so message boxes are recorded
 * and answered from queued answers, and cleanup fails any test that leaves an answer unused.
 */
#include "support/TestEnvironment.h"
#include "support/MessageBoxTestSupport.h"
#include "support/UserSteps.h"

#include "access/LoginState.h"
#include "ui/uMessageBoxes.h"
#include "data/TSettings.h"
#include "data/TVtUtilities.h"
#include "data/TmyDataBase.h"
#include "notes/NoteBook.h"
#include "notes/uFiszka.h"
#include "notes/uNotatki.h"
#include "notes/uShowNotatka.h"

#include <QCalendarWidget>
#include <QCheckBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QtTest>
#include <memory>

namespace {

// The read-only field shows the number of the slot being edited.
QString shownNumber(QWidget *window) { return child<QLineEdit>(window, "ilosc_n")->text(); }

// The old content is selected and deleted with a key press before the new text is typed in.
void replaceText(QWidget *window, const char *name, const QString &text)
{
    auto *edit = child<QPlainTextEdit>(window, name);
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    typeText(edit, text);
}

// Only digits are typed, after Home, and the field supplies the separators: "24122030" is later
// read back as "24-12-2030".
void typeDate(QWidget *window, const QString &digits)
{
    auto *termin = child<QLineEdit>(window, "termin");
    termin->setFocus();
    termin->selectAll();
    QTest::keyClick(termin, Qt::Key_Delete);
    QTest::keyClick(termin, Qt::Key_Home);
    QTest::keyClicks(termin, digits);
}

// "<no row>" marks a missing row or failed query, so it differs from the empty text of a cleared
// slot.
QString storedText(TmyDataBase &db, int slot)
{
    const auto rows = db.helperQuery(QStringLiteral("SELECT OPIS FROM NOTATKI WHERE IDNOTATKI = :ID"),
                                     {{QStringLiteral("ID"), slot}}, 1);
    return rows && rows->rowCount() == 1 ? rows->text(0, 0) : QStringLiteral("<no row>");
}

}  // namespace

class TstNotesWindows : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<TestDatabase> m_base;
    NoteBook m_notes;
    TmyDataBase &db() { return m_base->db(); }

private slots:
    void initTestCase()
    {
        TVtUtilities::setDateSeparator(QLatin1Char('-'));
        m_base = std::make_unique<TestDatabase>(false);
        QVERIFY(m_base->isValid());
        // The windows get only the notebook, yet their saves are read back from db(), so the
        // global instance has to be this database.
        QCOMPARE(TmyDataBase::instance(), &db());
        MessageBoxTestHook::enable();
    }

    void cleanupTestCase() { MessageBoxTestHook::disable(); }

    void init()
    {
        m_notes.clearAll();
        QVERIFY(m_notes.save(db()));
        MessageBoxTestHook::clearRecords();
        // Each test starts with asking before deleting switched on; the clear and delete tests
        // change it for themselves.
        TSettings::current().pytajPrzedKasowaniem = true;
        LoginState::current().clear();
    }

    // Every queued answer must have been used by a message box.
    void cleanup() { QCOMPARE(MessageBoxTestHook::pendingAnswers(), 0); }

    void notebookHasItsControls()
    {
        TfNotatki window(m_notes);
        QCOMPARE(window.windowTitle(), QStringLiteral("Notatki"));
        QCOMPARE(child<QLabel>(&window, "title")->text(), QStringLiteral("Edytuj notatki"));
        QVERIFY(child<QLineEdit>(&window, "ilosc_n")->isReadOnly());
        QCOMPARE(child<QLineEdit>(&window, "ilosc_n")->toolTip(),
                 QStringLiteral("Numer edytowanej notatki z listy notatek (od 1 do 30)"));
        QCOMPARE(child<QLineEdit>(&window, "termin")->toolTip(),
                 QStringLiteral("Termin od kiedy notatka nabiera ważności. Po tej dacie program bedzie wyświetlał "
                                "przypomnienie o notatce"));
        QVERIFY(child<QDateEdit>(&window, "DateTimePicker1")->calendarPopup());
        QVERIFY(child<QPlainTextEdit>(&window, "notatka"));
        // Each entry is object name, caption with its & mnemonic, and tooltip; the OK button has
        // no tooltip.
        const QList<std::array<QString, 3>> buttons{
            {QStringLiteral("prev"), QStringLiteral("&<<"), QStringLiteral("Poprzednia notatka z listy notatek")},
            {QStringLiteral("next"), QStringLiteral("&>>"), QStringLiteral("Następna notatka z listy notatek")},
            {QStringLiteral("usun"), QStringLiteral("Wyczyść"), QStringLiteral("Czyści bieżącą notatkę")},
            {QStringLiteral("SpeedButton1"), QStringLiteral("&OK"), QString()}};
        for (const auto &[name, caption, hint] : buttons) {
            auto *button = window.findChild<QPushButton *>(name);
            QVERIFY2(button, qPrintable(name));
            QCOMPARE(button->text(), caption);
            QCOMPARE(button->toolTip(), hint);
        }
        QStringList labels;
        for (auto *label : window.findChildren<QLabel *>())
            labels << label->text();
        QVERIFY(labels.contains(QStringLiteral("Numer notatki:")));
        QVERIFY(labels.contains(QStringLiteral("Termin notatki:")));
    }

    // Going back from slot 1 wraps to 30 and forward from 30 wraps to 1; slot 2 is empty, so only
    // its number is recorded.
    void navigationWrapsAroundAndKeepsEachSlot()
    {
        m_notes.slot(1).text = QStringLiteral("pierwsza");
        m_notes.slot(30).text = QStringLiteral("ostatnia");
        TfNotatki window(m_notes);
        QStringList seen;
        onNextModalWindow([&](QWidget *w) {
            seen << shownNumber(w) + QLatin1Char(':') + child<QPlainTextEdit>(w, "notatka")->toPlainText();
            click(w, "prev");
            seen << shownNumber(w) + QLatin1Char(':') + child<QPlainTextEdit>(w, "notatka")->toPlainText();
            click(w, "next");
            seen << shownNumber(w) + QLatin1Char(':') + child<QPlainTextEdit>(w, "notatka")->toPlainText();
            click(w, "next");
            seen << shownNumber(w);
            click(w, "SpeedButton1");
        });
        window.editNotes();
        QCOMPARE(seen, (QStringList{QStringLiteral("1:pierwsza"), QStringLiteral("30:ostatnia"),
                                    QStringLiteral("1:pierwsza"), QStringLiteral("2")}));
        // OK hides the window rather than leaving it open.
        QVERIFY(window.isHidden());
    }

    void editsOfSeveralSlotsAreSavedWhenTheWindowCloses()
    {
        TfNotatki window(m_notes);
        QString whileOpen, refusedOn, focused;
        onNextModalWindow([&](QWidget *w) {
            typeDate(w, QStringLiteral("24122030"));
            replaceText(w, "notatka", QStringLiteral("Odnowić uprawnienia SEP"));
            click(w, "next");
            // A month 13 is no date: refused, the note stays on screen until
            // its date is corrected or emptied.
            typeDate(w, QStringLiteral("01132030"));
            replaceText(w, "notatka", QStringLiteral("Bez terminu"));
            click(w, "next");
            refusedOn = shownNumber(w);
            // No widget may have focus, so the null case gives an empty name.
            focused = QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString();
            typeDate(w, QString());
            click(w, "next");
            // Read while the window is open: init saved an empty notebook, so the row exists and
            // its text is still empty.
            whileOpen = storedText(db(), 1);
            click(w, "SpeedButton1");
        });
        window.editNotes();
        QCOMPARE(refusedOn, QStringLiteral("2"));
        QCOMPARE(focused, QStringLiteral("termin"));
        QCOMPARE(MessageBoxTestHook::records().size(), 1);
        QCOMPARE(MessageBoxTestHook::records().first().title + ": " + MessageBoxTestHook::records().first().text,
                 QStringLiteral("Uwaga: Termin notatki: \"01-13-2030\" nie jest poprawną datą. Wpisz istniejący dzień "
                                "w postaci dd-mm-rrrr."));
        // While the window was open nothing was written yet.
        QCOMPARE(whileOpen, QString());

        NoteBook loaded;
        QVERIFY(loaded.load(db()));
        QCOMPARE(loaded.slot(1).text, QStringLiteral("Odnowić uprawnienia SEP"));
        QCOMPARE(loaded.slot(1).date, QStringLiteral("24-12-2030"));
        QCOMPARE(loaded.slot(2).text, QStringLiteral("Bez terminu"));
        QCOMPARE(loaded.slot(2).date, TVtUtilities::emptyDateText());
        // A slot never visited stays free.
        QVERIFY(loaded.slot(3).isFree());
    }

    // The notebook is written as a whole; a note in characters the database
    // cannot store would keep all of them from being saved, or be saved as
    // question marks. Moving on or closing is refused on that note until it
    // is corrected.
    void noteTheDatabaseCannotStoreIsKeptOnScreen()
    {
        TfNotatki window(m_notes);
        QStringList shown;
        QString focused;
        onNextModalWindow([&](QWidget *w) {
            replaceText(w, "notatka", QStringLiteral("Zadzwonić"));
            click(w, "next");
            // Cyrillic letters and a check mark; the first refusal comes on moving on, the second
            // on OK, and the window stays on slot 2 both times.
            replaceText(w, "notatka", QString::fromUtf8("Курс ✓"));
            click(w, "next");
            shown << shownNumber(w);
            click(w, "SpeedButton1");
            // "closed" would record that OK closed the window in spite of the bad note.
            shown << (w->isVisible() ? shownNumber(w) : QStringLiteral("closed"));
            // After the refusal, focus is back in the note text.
            focused = QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString();
            replaceText(w, "notatka", QStringLiteral("Kurs"));
            click(w, "SpeedButton1");
        });
        window.editNotes();
        QCOMPARE(shown, (QStringList{"2", "2"}));
        QCOMPARE(focused, QStringLiteral("notatka"));
        QCOMPARE(MessageBoxTestHook::records().size(), 2);
        for (const auto &record : MessageBoxTestHook::records())
            QCOMPARE(record.title + ": " + record.text,
                     QStringLiteral("Uwaga: Pole zawiera znaki, których nie można zapisać w bazie danych. Popraw pole"));
        QCOMPARE(storedText(db(), 1), QStringLiteral("Zadzwonić"));
        QCOMPARE(storedText(db(), 2), QStringLiteral("Kurs"));
    }

    void everyWayOfClosingKeepsTheEdits_data()
    {
        // Each row picks the field that gets focus and the key pressed in it; all three must close
        // the window and keep the edits.
        QTest::addColumn<QString>("field");
        QTest::addColumn<int>("key");
        QTest::newRow("Enter in termin") << QStringLiteral("termin") << int(Qt::Key_Return);
        QTest::newRow("Escape in termin") << QStringLiteral("termin") << int(Qt::Key_Escape);
        QTest::newRow("Escape in notatka") << QStringLiteral("notatka") << int(Qt::Key_Escape);
    }

    void everyWayOfClosingKeepsTheEdits()
    {
        QFETCH(QString, field);
        QFETCH(int, key);
        TfNotatki window(m_notes);
        bool closed = false;
        onNextModalWindow([&](QWidget *w) {
            replaceText(w, "notatka", QStringLiteral("Zamknięta klawiszem"));
            typeDate(w, QStringLiteral("05062031"));
            QWidget *target = w->findChild<QWidget *>(field);
            target->setFocus();
            QTest::keyClick(target, Qt::Key(key));
            closed = w->isHidden();
            // If the key did not close the window, closing it here lets editNotes return, so the
            // test fails at the check instead of hanging.
            if (!closed)
                w->close();
        });
        window.editNotes();
        QVERIFY(closed);
        // The window writes into the shared notebook, and the same text also reaches the table.
        QCOMPARE(m_notes.slot(1).text, QStringLiteral("Zamknięta klawiszem"));
        QCOMPARE(m_notes.slot(1).date, QStringLiteral("05-06-2031"));
        QCOMPARE(storedText(db(), 1), QStringLiteral("Zamknięta klawiszem"));
    }

    // Text made only of spaces counts as empty, and the slot's date is dropped with it.
    void clearingTheTextRemovesTheDate()
    {
        m_notes.slot(1) = {QStringLiteral("do usunięcia"), QStringLiteral("10-10-2030"), QString()};
        TfNotatki window(m_notes);
        QString shownDate;
        QDate pickerDate;
        onNextModalWindow([&](QWidget *w) {
            shownDate = child<QLineEdit>(w, "termin")->text();
            // On opening, the calendar shows the slot's date as well.
            pickerDate = child<QDateEdit>(w, "DateTimePicker1")->date();
            replaceText(w, "notatka", QStringLiteral("   "));
            click(w, "SpeedButton1");
        });
        window.editNotes();
        QCOMPARE(shownDate, QStringLiteral("10-10-2030"));
        QCOMPARE(pickerDate, QDate(2030, 10, 10));
        QVERIFY(m_notes.slot(1).text.isEmpty());
        QVERIFY(m_notes.slot(1).date.isEmpty());
    }

    void calendarWritesTheDateIntoTermin()
    {
        TfNotatki window(m_notes);
        QString typed;
        onNextModalWindow([&](QWidget *w) {
            // Setting the calendar writes its date into termin in dd-mm-yyyy form.
            child<QDateEdit>(w, "DateTimePicker1")->setDate(QDate(2031, 3, 9));
            typed = child<QLineEdit>(w, "termin")->text();
            click(w, "SpeedButton1");
        });
        window.editNotes();
        QCOMPARE(typed, QStringLiteral("09-03-2031"));
    }

    void clickOnTheSelectedDayWritesIt()
    {
        // An empty slot: the calendar stands on today, the field is empty.
        TfNotatki window(m_notes);
        QString before, typed;
        onNextModalWindow([&](QWidget *w) {
            auto *picker = child<QDateEdit>(w, "DateTimePicker1");
            before = child<QLineEdit>(w, "termin")->displayText();
            // A click near the right edge opens the calendar popup.
            QTest::mouseClick(picker, Qt::LeftButton, {}, QPoint(picker->width() - 6, picker->height() / 2));
            // The day grid is looked up by the object name Qt gives it inside QCalendarWidget;
            // QTRY_VERIFY waits until the popup shows it.
            auto *days = picker->calendarWidget()->findChild<QTableView *>("qt_calendar_calendarview");
            QTRY_VERIFY(days && days->isVisible());
            // Clicking the day that is already selected must still write it into the field.
            QTest::mouseClick(days->viewport(), Qt::LeftButton, {}, days->visualRect(days->currentIndex()).center());
            typed = child<QLineEdit>(w, "termin")->text();
            click(w, "SpeedButton1");
        });
        window.editNotes();
        QCOMPARE(before, TVtUtilities::emptyDateText());
        QCOMPARE(typed, QDate::currentDate().toString("dd-MM-yyyy"));
    }

    void clearButtonAsksFirst_data()
    {
        // "ask" sets asking before deleting, "answer" is the queued reply, and "cleared" is the
        // expected result.
        QTest::addColumn<bool>("ask");
        QTest::addColumn<bool>("answer");
        QTest::addColumn<bool>("cleared");
        QTest::newRow("asked, no") << true << false << false;
        QTest::newRow("asked, yes") << true << true << true;
        QTest::newRow("not asked") << false << false << true;
    }

    void clearButtonAsksFirst()
    {
        QFETCH(bool, ask);
        QFETCH(bool, answer);
        QFETCH(bool, cleared);
        TSettings::current().pytajPrzedKasowaniem = ask;
        if (ask)
            MessageBoxTestHook::queueAnswer(answer);
        m_notes.slot(1) = {QStringLiteral("notatka"), QStringLiteral("01-01-2030"), QString()};
        TfNotatki window(m_notes);
        QString fieldAfterClear;
        onNextModalWindow([&](QWidget *w) {
            click(w, "usun");
            fieldAfterClear = child<QPlainTextEdit>(w, "notatka")->toPlainText();
            click(w, "SpeedButton1");
        });
        window.editNotes();

        const auto records = MessageBoxTestHook::takeRecords();
        QCOMPARE(records.size(), ask ? 1 : 0);
        if (ask) {
            QCOMPARE(records[0].title, QStringLiteral("Pytanie"));
            QCOMPARE(records[0].text, QStringLiteral("Czy usunąć bieżącą notatkę?"));
        }
        QCOMPARE(fieldAfterClear.isEmpty(), cleared);
        QCOMPARE(m_notes.slot(1).isFree(), cleared);
        QCOMPARE(m_notes.slot(1).date.isEmpty(), cleared);
        // Clearing the slot also reaches the table once OK saves.
        QCOMPARE(storedText(db(), 1).isEmpty(), cleared);
    }

    void dueRemindersAreShownOneAfterAnother()
    {
        // With dataWsteczna 7, slots 3 (today) and 7 (in a week) are due and slot 8 (in 31 days)
        // is not.
        const int today = TVtUtilities::todayNumber();
        m_notes.slot(3) = {QStringLiteral("Dziś"), TVtUtilities::dateTextOfNumber(today, true), QString()};
        m_notes.slot(7) = {QStringLiteral("Za tydzień"),
                           TVtUtilities::dateTextOfNumber(TVtUtilities::addDays(today, 7), true), QString()};
        m_notes.slot(8) = {QStringLiteral("Za miesiąc"),
                           TVtUtilities::dateTextOfNumber(TVtUtilities::addDays(today, 31), true), QString()};
        LoginState::current().rights[NoteBook::NotesRight] = true;
        TSettings::current().sprawdzajNotatki = true;
        TSettings::current().dataWsteczna = 7;
        TSettings::current().dataWstecznaMin = 0;

        TfShowNotatka window(m_notes);
        QCOMPARE(window.windowTitle(), QStringLiteral("Notatka"));
        QCOMPARE(child<QLabel>(&window, "title")->text(), QStringLiteral("Znaleziono notatkę na dziś"));
        QStringList shown;
        bool readOnly = true;
        // Held in a std::function so that it can queue itself again for the second reminder.
        std::function<void(QWidget *)> closeReminder = [&](QWidget *w) {
            auto *text = child<QPlainTextEdit>(w, "notatka");
            readOnly = readOnly && text->isReadOnly();
            shown << text->toPlainText();
            // The handler for the second reminder is queued before OK closes the first one; the
            // second one is closed with Escape.
            if (shown.size() == 1) {
                onNextModalWindow(closeReminder);
                click(w, "SpeedButton1");
            } else {
                text->setFocus();
                QTest::keyClick(text, Qt::Key_Escape);
            }
        };
        onNextModalWindow(closeReminder);
        // Returns the slot numbers shown, in slot order.
        QCOMPARE(window.checkReminders(today), (QList<int>{3, 7}));
        QCOMPARE(shown, (QStringList{QStringLiteral("Dziś"), QStringLiteral("Za tydzień")}));
        QVERIFY(readOnly);
        QVERIFY(window.isHidden());
        // Seeing a reminder does not free its slot.
        QVERIFY(!m_notes.slot(3).isFree());
    }

    void noRemindersWithoutTheRight()
    {
        m_notes.slot(1) = {QStringLiteral("Dziś"), TVtUtilities::dateTextOfNumber(TVtUtilities::todayNumber(), true),
                           QString()};
        TSettings::current().sprawdzajNotatki = true;
        TfShowNotatka window(m_notes);
        // The watchdog guards against a modal window blocking the call, and it must not have
        // fired.
        const ModalWatchdog watchdog(3000);
        QVERIFY(window.checkReminders(TVtUtilities::todayNumber()).isEmpty());
        QVERIFY(!watchdog.fired());
        QVERIFY(window.isHidden());
    }

    void deleteInTheReminder_data()
    {
        QTest::addColumn<bool>("ask");
        QTest::addColumn<bool>("answer");
        QTest::addColumn<bool>("deleted");
        QTest::newRow("asked, yes") << true << true << true;
        QTest::newRow("asked, no") << true << false << false;
        QTest::newRow("not asked") << false << false << true;
    }

    void deleteInTheReminder()
    {
        QFETCH(bool, ask);
        QFETCH(bool, answer);
        QFETCH(bool, deleted);
        m_notes.slot(5) = {QStringLiteral("Przypomnienie"), QStringLiteral("01-01-2020"), QString()};
        // Saved first, so the deletion can be seen in the table.
        QVERIFY(m_notes.save(db()));
        TSettings::current().pytajPrzedKasowaniem = ask;
        if (ask)
            MessageBoxTestHook::queueAnswer(answer);

        TfShowNotatka window(m_notes);
        QCOMPARE(window.SpeedButton3->text(), QStringLiteral("Usuń"));
        onNextModalWindow([&](QWidget *w) { click(w, "SpeedButton3"); });
        // Shows one reminder for slot 5; the window closes after Usuń, whichever answer is given.
        window.showNote(5, m_notes.slot(5).text);

        QVERIFY(window.isHidden());
        const auto records = MessageBoxTestHook::takeRecords();
        QCOMPARE(records.size(), ask ? 1 : 0);
        if (ask) {
            QCOMPARE(records[0].title, QStringLiteral("Pytanie"));
            QCOMPARE(records[0].text, QStringLiteral("Czy usunąć notatkę?"));
        }
        QCOMPARE(m_notes.slot(5).isFree(), deleted);
        QCOMPARE(m_notes.slot(5).date.isEmpty(), deleted);
        // A deleted slot is stored with empty text, while a kept one keeps its text.
        QCOMPARE(storedText(db(), 5), deleted ? QString() : QStringLiteral("Przypomnienie"));
    }

    void scratchPad()
    {
        TfFiszka pad;
        QCOMPARE(pad.windowTitle(), QStringLiteral("Fiszka - notatki tymczasowe"));
        auto *memo = child<QPlainTextEdit>(&pad, "MemoFiszka");
        auto *top = child<QCheckBox>(&pad, "cbTop");
        QCOMPARE(top->text(), QStringLiteral("Okno zawsze na wierzchu"));
        QCOMPARE(child<QPushButton>(&pad, "SpeedButton3")->text(), QStringLiteral("&OK"));

        memo->setPlainText(QStringLiteral("z poprzedniej sesji"));
        // Whatever was in the pad is replaced by the introduction text.
        pad.resetForLogin();
        QCOMPARE(memo->toPlainText(),
                 QStringLiteral("To jest notatnik, w którym możesz zapisywać informacje tymczasowe.\n"
                                "Zawartość tego notatnika czyszczona jest po zakończeniu pracy."));

        // Modeless: the call returns with the pad on screen.
        pad.showPad();
        QVERIFY(pad.isVisible());
        QVERIFY(!QApplication::activeModalWidget());

        // Qt hides a widget when its window flags change, so after each toggle the pad must still
        // be visible.
        QTest::mouseClick(top, Qt::LeftButton);
        QVERIFY(pad.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        QVERIFY(pad.isVisible());
        QTest::mouseClick(top, Qt::LeftButton);
        QVERIFY(!pad.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        QVERIFY(pad.isVisible());

        memo->setFocus();
        memo->moveCursor(QTextCursor::End);
        typeText(memo, QStringLiteral(" dopisek źródłowy"));
        // OK only hides the pad: shown again, it still holds the typed text, and Escape hides it
        // as well.
        click(&pad, "SpeedButton3");
        QVERIFY(pad.isHidden());
        pad.showPad();
        QVERIFY(memo->toPlainText().endsWith(QStringLiteral(" dopisek źródłowy")));
        QTest::keyClick(memo, Qt::Key_Escape);
        QVERIFY(pad.isHidden());
    }
};

QTEST_MAIN(TstNotesWindows)
#include "tst_notes_windows.moc"
