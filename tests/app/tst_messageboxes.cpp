// The information and question boxes, driven as a user drives them, and the
// hook through which the other window tests read and answer them.

#include "support/MessageBoxTestSupport.h"
#include "support/UserSteps.h"
#include "support/TestEnvironment.h"
#include "ui/uMessageBoxes.h"
#include "data/TmyDataBase.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

namespace {

using Action = std::function<void(QWidget *box)>;

// Keys go to the box's focused child when it has one, else to the box, so they land where a user's
// keypress would.
void press(QWidget *box, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QWidget *target = box->focusWidget() ? box->focusWidget() : box;
    QTest::keyClick(target, key, modifiers);
}

// Finds the push button by object name when the action runs; a missing name aborts the whole run
// through qFatal.
Action clickButton(const char *name)
{
    return [name](QWidget *box) {
        auto *button = box->findChild<QPushButton *>(name);
        if (!button)
            qFatal("the box has no button %s", name);
        QTest::mouseClick(button, Qt::LeftButton);
    };
}

Action pressKey(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    // Key and modifiers are captured by value, so the action can sit in a data row and run later.
    return [key, modifiers](QWidget *box) { press(box, key, modifiers); };
}

Action closeByFrame()
{
    // close() is the same path as the window frame's close button, with no button pressed.
    return [](QWidget *box) { box->close(); };
}

// What the user saw when the box came up.
struct Seen {
    bool shown = false;
    QString className;
    QString title;
    // Stays empty when the box has no label named napis1.
    QString text;
};

// Copies what the box shows before handing it to the next action. seen is held by reference, so it
// must outlive the box being shown.
Action watching(Seen &seen, Action then)
{
    return [&seen, then](QWidget *box) {
        seen.shown = true;
        seen.className = box->metaObject()->className();
        seen.title = box->windowTitle();
        if (auto *label = box->findChild<QLabel *>("napis1"))
            seen.text = label->text();
        then(box);
    };
}

}  // namespace

// Registers Action as a metatype so addColumn and QFETCH accept it as a data column.
Q_DECLARE_METATYPE(Action)

class TestMessageBoxes : public QObject {
    Q_OBJECT
private slots:
    // A test that leaves the hook on would make the next test fail here instead of silently
    // answering its boxes.
    void init() { QVERIFY(!MessageBoxTestHook::isEnabled()); }

    void boxesComeWithTheirDefaultTitles();
    void questionAnswers_data();
    void questionAnswers();
    void enterDoesNotAnswerQuestion();
    void informationCloses_data();
    void informationCloses();
    void longMessageWraps();
    void nothingShownWhileQuitting();
    void hookRecordsAndAnswersFromQueue();
    void unansweredQuestionFailsInsteadOfBlocking();
    void databaseErrorsReachTheInformationBox();
};

void TestMessageBoxes::boxesComeWithTheirDefaultTitles()
{
    TinfoForm info;
    TquestionForm question;
    QCOMPARE(info.windowTitle(), QStringLiteral("Informacja"));
    QCOMPARE(question.windowTitle(), QStringLiteral("Zdecyduj"));
    QVERIFY(info.windowFlags().testFlag(Qt::Tool));
    QVERIFY(question.windowFlags().testFlag(Qt::Tool));
}

void TestMessageBoxes::questionAnswers_data()
{
    QTest::addColumn<Action>("action");
    QTest::addColumn<bool>("expected");
    // Tak first, so every later row also shows the answer starts as no.
    QTest::newRow("Tak") << clickButton("SpeedButton1") << true;
    QTest::newRow("Escape") << pressKey(Qt::Key_Escape) << false;
    QTest::newRow("Tak again") << clickButton("SpeedButton1") << true;
    QTest::newRow("Nie") << clickButton("SpeedButton2") << false;
    QTest::newRow("Tak once more") << clickButton("SpeedButton1") << true;
    // Closing by the frame after a yes row checks that the earlier yes does not carry over into
    // this answer.
    QTest::newRow("closed by the frame") << closeByFrame() << false;
}

void TestMessageBoxes::questionAnswers()
{
    QFETCH(Action, action);
    QFETCH(bool, expected);
    ModalWatchdog watchdog;
    Seen seen;
    // The action must be set up before ask, because ask does not return until the modal box is
    // closed.
    onNextModalWindow(watching(seen, action));

    const bool answer = TquestionForm::ask("Pytanie", "Czy zakończyć pracę i zamknąć program?");

    QVERIFY(!watchdog.fired());
    QVERIFY(seen.shown);
    QCOMPARE(seen.className, QStringLiteral("TquestionForm"));
    QCOMPARE(seen.title, QStringLiteral("Pytanie"));
    QCOMPARE(seen.text, QStringLiteral("Czy zakończyć pracę i zamknąć program?"));
    QCOMPARE(answer, expected);
}

void TestMessageBoxes::enterDoesNotAnswerQuestion()
{
    ModalWatchdog watchdog;
    bool openAfterEnter = false;
    QStringList defaultButtons;
    onNextModalWindow([&](QWidget *box) {
        // Any button that is default or auto-default would be pressed by Enter, so the list must
        // stay empty.
        for (QPushButton *button : box->findChildren<QPushButton *>())
            if (button->isDefault() || button->autoDefault())
                defaultButtons << button->objectName();
        press(box, Qt::Key_Return);
        press(box, Qt::Key_Enter, Qt::KeypadModifier);
        // The 100 ms delay lets both Enter presses be processed before visibility is read. The box
        // is the timer's context, so the lambda does not run once the box is destroyed.
        QTimer::singleShot(100, box, [&openAfterEnter, box] {
            openAfterEnter = box->isVisible();
            // Closing by the frame keeps whatever answer is set, so a yes
            // slipped in by Enter would show in the result.
            box->close();
        });
    });

    const bool answer = TquestionForm::ask("Pytanie", "Czy usunąć zaznaczoną pozycję?");

    QVERIFY(!watchdog.fired());
    QVERIFY(defaultButtons.isEmpty());
    QVERIFY(openAfterEnter);
    QCOMPARE(answer, false);
}

void TestMessageBoxes::informationCloses_data()
{
    QTest::addColumn<Action>("action");
    QTest::newRow("OK") << clickButton("SpeedButton1");
    QTest::newRow("Enter") << pressKey(Qt::Key_Return);
    QTest::newRow("keypad Enter") << pressKey(Qt::Key_Enter, Qt::KeypadModifier);
    QTest::newRow("Escape") << pressKey(Qt::Key_Escape);
}

void TestMessageBoxes::informationCloses()
{
    QFETCH(Action, action);
    ModalWatchdog watchdog;
    Seen seen;
    onNextModalWindow(watching(seen, action));

    TinfoForm::showInformation("Uwaga", "Log błędów jest pusty.");

    QVERIFY(!watchdog.fired());
    QVERIFY(seen.shown);
    QCOMPARE(seen.className, QStringLiteral("TinfoForm"));
    QCOMPARE(seen.title, QStringLiteral("Uwaga"));
    QCOMPARE(seen.text, QStringLiteral("Log błędów jest pusty."));
    // The information box is a single shared instance; it must be hidden once the action has
    // answered it.
    QVERIFY(!TinfoForm::instance()->isVisible());
}

void TestMessageBoxes::longMessageWraps()
{
    const QString message = QStringLiteral(
        "Nie udało się połączyć z bazą danych. Sprawdź połączenie z serwerem i konfigurację bazdy danych. "
        "Program zostanie zamknięty. Sprawdź też czy na pewno zainstalowano serwer Firebird i czy został on "
        "uruchomiony.");
    ModalWatchdog watchdog;
    int lineHeight = 0, labelHeight = 0, boxWidth = 0, oneLineWidth = 0;
    onNextModalWindow([&](QWidget *box) {
        auto *label = box->findChild<QLabel *>("napis1");
        lineHeight = label->fontMetrics().height();
        labelHeight = label->height();
        // The width of the whole message laid out on one line. A box narrower than half of it,
        // with a label at least three lines high, shows the text has wrapped.
        oneLineWidth = label->fontMetrics().horizontalAdvance(message);
        boxWidth = box->width();
        QTest::mouseClick(box->findChild<QPushButton *>("SpeedButton1"), Qt::LeftButton);
    });

    TinfoForm::showInformation("Informacja", message);

    QVERIFY(!watchdog.fired());
    QVERIFY(lineHeight > 0);
    QVERIFY2(labelHeight >= 3 * lineHeight, qPrintable(QString("label %1 px high").arg(labelHeight)));
    QVERIFY2(boxWidth < oneLineWidth / 2, qPrintable(QString("box %1 px wide").arg(boxWidth)));
}

void TestMessageBoxes::nothingShownWhileQuitting()
{
    // While quitting is set, showInformation must show no box and record nothing in the hook. The
    // flag is cleared afterwards so that later tests see boxes again.
    TinfoForm::setQuitting();
    ModalWatchdog watchdog(2000);
    bool appeared = false;
    onNextModalWindow([&](QWidget *) { appeared = true; }, 300);

    TinfoForm::showInformation("Błąd bazy danych", "Wystąpił nieoczekiwany błąd.");
    // Waiting 400 ms outlasts the 300 given to onNextModalWindow, so a late box would still set
    // appeared.
    QTest::qWait(400);
    {
        MessageBoxHookScope hook;
        TinfoForm::showInformation("Błąd bazy danych", "Wystąpił nieoczekiwany błąd.");
        QVERIFY(hook.records().isEmpty());
    }
    TinfoForm::setQuitting(false);

    QVERIFY(!appeared);
    QVERIFY(!watchdog.fired());
}

void TestMessageBoxes::hookRecordsAndAnswersFromQueue()
{
    ModalWatchdog watchdog;
    MessageBoxHookScope hook;
    // Queued answers are consumed in order by the questions, first true then false. The
    // information box takes none, so none are left pending afterwards.
    MessageBoxTestHook::queueAnswer(true);
    MessageBoxTestHook::queueAnswer(false);

    TinfoForm::showInformation("Uwaga", "Pole jest wymagane.");
    const bool first = TquestionForm::ask("Pytanie", "Czy usunąć notatkę?");
    const bool second = TquestionForm::ask("Pytanie", "Czy usunąć bieżącą notatkę?");

    QVERIFY(!watchdog.fired());
    QVERIFY(first);
    QVERIFY(!second);
    QCOMPARE(MessageBoxTestHook::pendingAnswers(), 0);
    QCOMPARE(MessageBoxTestHook::lastTitle(), QStringLiteral("Pytanie"));
    QCOMPARE(MessageBoxTestHook::lastText(), QStringLiteral("Czy usunąć bieżącą notatkę?"));
    // takeRecords empties the record list, which is checked below by records() being empty.
    const auto records = MessageBoxTestHook::takeRecords();
    QCOMPARE(records.size(), 3);
    QCOMPARE(records[0].kind, MessageBoxTestHook::Kind::Information);
    QCOMPARE(records[0].title, QStringLiteral("Uwaga"));
    QCOMPARE(records[0].text, QStringLiteral("Pole jest wymagane."));
    QCOMPARE(records[1].kind, MessageBoxTestHook::Kind::Question);
    QCOMPARE(records[1].text, QStringLiteral("Czy usunąć notatkę?"));
    QCOMPARE(records[1].answer, true);
    QCOMPARE(records[2].answer, false);
    QVERIFY(MessageBoxTestHook::records().isEmpty());
    QVERIFY(hook.failures().isEmpty());
}

void TestMessageBoxes::unansweredQuestionFailsInsteadOfBlocking()
{
    ModalWatchdog watchdog;
    MessageBoxHookScope hook;

    // With the hook on and no answer queued, ask returns false at once. It also logs one failure
    // that names the box's title and text, so the test does not wait on a box.
    const bool answer = TquestionForm::ask("Pytanie", "Czy zakończyć pracę i zamknąć program?");

    QVERIFY(!watchdog.fired());
    QVERIFY(!answer);
    QCOMPARE(hook.failures().size(), 1);
    QVERIFY(hook.failures()[0].contains("Pytanie"));
    QVERIFY(hook.failures()[0].contains("Czy zakończyć pracę i zamknąć program?"));
}

void TestMessageBoxes::databaseErrorsReachTheInformationBox()
{
    TestEnvironment env;
    TmyDataBase db;
    // Connects the database's error reports to the information box, so the hook records them.
    installDatabaseMessageSink(db);
    MessageBoxHookScope hook;

    // The error number 2040 shows in the error log zero-padded to ten digits. The user sees the
    // raw message after a fixed Polish prefix.
    db.reportError("lock conflict on no wait transaction", true, 2040);

    const auto records = hook.records();
    QCOMPARE(records.size(), 1);
    QCOMPARE(records[0].kind, MessageBoxTestHook::Kind::Information);
    QCOMPARE(records[0].title, QStringLiteral("Błąd bazy danych"));
    QCOMPARE(records[0].text,
             QStringLiteral("Wystąpił nieoczekiwany błąd. Orginalny komunikat: lock conflict on no wait transaction"));
    QVERIFY(env.readErrorLog().contains("[0000002040]  lock conflict on no wait transaction"));
}

QTEST_MAIN(TestMessageBoxes)
#include "tst_messageboxes.moc"
