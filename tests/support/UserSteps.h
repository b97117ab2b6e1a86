#pragma once

// What a test does as a user: finding a control by its object name, typing
// any text (Polish letters included), clicking, and acting on the program's
// modal windows from inside their own event loops.
//
// Every wait for a modal window goes through waitForModal(); the variants
// differ only in what they do when the window never comes:
// - onModalWindowNamed / onNextModalWindow give up quietly (the test sees
//   that through its own checks);
// - UserSteps::on counts the miss and rejects the modal window in its way,
//   so a broken test fails (timeouts()) instead of hanging;
// - ModalScript walks through several windows in turn and reports from
//   finish() whether every step ran.

#include <QAbstractButton>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <memory>

using ModalAction = std::function<void(QWidget *modal)>;

// The control of that object name in the window; a missing one is reported.
template <typename T = QWidget>
T *child(QWidget *window, const QString &name)
{
    T *widget = window->findChild<T *>(name);
    if (!widget)
        qWarning("no %s in %s", qPrintable(name), qPrintable(window->objectName()));
    return widget;
}

// Types the text into the widget key by key. Letters outside ASCII (the
// Polish ones) have no key code in QTest, so they arrive as text only, as an
// input method would deliver them.
void typeText(QWidget *widget, const QString &text);

// Replaces the field's text by typing: focus, select all, delete, type.
void typeInto(QLineEdit *edit, const QString &text);

// The logged-in user holds exactly the rights of these codes.
void setRights(const QList<int> &codes);

// Opens a drop-down list with a click and closes it again, as the user
// looks at its entries; a list read on its first opening is read then.
void openList(QComboBox *list);

// Chooses the entry of that text from a drop-down list as the user does:
// an empty list is opened first, the list gets the focus and reports the
// choice (its close-up).
void chooseFromList(QComboBox *list, const QString &text);

// Clicks the button of that object name in the window.
void click(QWidget *window, const QString &name);

// Clicks the check box on its indicator, which is what a user aims at: a
// box stretched across the page reacts only on its square and caption.
void tick(QWidget *window, const QString &name);

// Picks a page of the window's tab control by its tab, as the user does,
// and lets it lay itself out.
void openPage(QWidget *window, int index, const QString &tabsName = QStringLiteral("PageControl1"));

// Runs `action` on the modal window of that object name (any modal window
// when the name is empty) as soon as it is on screen; a window already on
// screen under another name is passed over. After `timeoutMs` without it,
// `onTimeout` (if any) gets the modal window in the way, or nullptr. The
// wait ends with `owner` when one is given. Returns the polling timer.
QTimer *waitForModal(const QString &objectName, ModalAction action, int timeoutMs, ModalAction onTimeout = {},
                     QObject *owner = nullptr);

// Runs `action` on the next modal window as soon as it is on screen. Gives
// up quietly after `timeoutMs`; the test sees that through its own checks.
void onNextModalWindow(ModalAction action, int timeoutMs = 10000);
// The same for the modal window of that object name only: a window already
// on screen (the one whose handler schedules this) is passed over.
void onModalWindowNamed(const QString &objectName, ModalAction action, int timeoutMs = 10000);

// Keeps a broken test from hanging in a modal loop: if a modal window is
// still open `timeoutMs` after construction it is closed and fired() turns
// true.
class ModalWatchdog {
public:
    explicit ModalWatchdog(int timeoutMs = 10000);
    ~ModalWatchdog();
    ModalWatchdog(const ModalWatchdog &) = delete;
    ModalWatchdog &operator=(const ModalWatchdog &) = delete;
    bool fired() const { return *m_fired; }

private:
    std::shared_ptr<bool> m_fired;
    QPointer<QObject> m_timer;
};

namespace UserSteps {

// Modal steps that missed their window since the count was last reset.
int &timeouts();

// Drops the steps still waiting, so none of them acts on a later test's
// windows with this test's variables; returns how many there were.
int cancelPending();

// Acts on the modal window of that object name; a step whose window never
// comes rejects the modal window in its way and is counted in timeouts().
void on(const QString &objectName, ModalAction act, int timeoutMs = 8000);

// Whether running `action` opened any modal window; one that opens is
// closed at once.
bool opensModal(const std::function<void()> &action);

}  // namespace UserSteps

// Acts on modal windows in turn: each step waits until the modal window with
// the given object name is the active one, then runs. The next step is
// already watching while a step runs, so one script can walk through a
// window and the dialog it opens. A step that never finds its window, or a
// window left open, is closed after a time-out and reported by finish(), so
// a broken test fails instead of hanging.
class ModalScript : public QObject {
public:
    ModalScript &on(const QString &objectName, ModalAction action);

    // Call right before the code that opens the first window.
    void start();

    // Call after that code returned; true when every step ran.
    bool finish();

private:
    struct Step {
        QString name;
        ModalAction action;
    };

    void watchNext();

    static constexpr int kTimeoutMs = 20000;
    QList<Step> m_steps;
    QElapsedTimer m_clock;
    std::unique_ptr<ModalWatchdog> m_watchdog;
};
