/*
 * Drives the program's widgets the way a user would and reacts to modal windows from inside their
 * own event loops. Every modal wait is a 10 ms polling timer from waitForModal, which acts once
 * the active modal widget matches the name, or runs a fallback after its deadline. The step
 * helpers differ only in that fallback and in who owns the timer. UserSteps keeps file-wide state
 * between tests: the pending step timers and a miss count. ModalScript chains waits so each step's
 * successor is already polling while the step acts.
 */
#include "UserSteps.h"

#include "access/LoginState.h"

#include <QApplication>
#include <QCheckBox>
#include <QDeadlineTimer>
#include <QDialog>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

void typeText(QWidget *widget, const QString &text)
{
    for (const QChar ch : text) {
        // Code points below 128 go through keyClick as a char, which QTest maps to a key code;
        // anything else arrives as text on a Key_unknown event.
        if (ch.unicode() < 128)
            QTest::keyClick(widget, char(ch.unicode()));
        else
            QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(ch), Qt::NoModifier);
    }
}

void typeInto(QLineEdit *edit, const QString &text)
{
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    typeText(edit, text);
}

void setRights(const QList<int> &codes)
{
    LoginState &state = LoginState::current();
    // Clearing first makes the set exact, so no right from an earlier setting lingers.
    state.clearRights();
    for (int code : codes)
        state.rights[size_t(code)] = true;
}

void openList(QComboBox *list)
{
    QTest::mouseClick(list, Qt::LeftButton);
    // The click alone triggers whatever the list does on showing its popup; hiding the popup at
    // once leaves nothing to catch the test's later clicks.
    list->hidePopup();
}

void chooseFromList(QComboBox *list, const QString &text)
{
    // Only a visible, non-editable, empty list is opened, so entries filled on first opening exist
    // before findText runs.
    if (list->count() == 0 && list->isVisible() && !list->isEditable())
        openList(list);
    list->setFocus();
    const int index = list->findText(text);
    if (index < 0)
        qWarning("no entry %s in %s", qPrintable(text), qPrintable(list->objectName()));
    // A missing entry gives index -1, which clears the selection, and activated(-1) is still
    // emitted.
    list->setCurrentIndex(index);
    // setCurrentIndex does not emit activated, the signal for a user's choice, so it is emitted by
    // hand.
    emit list->activated(index);
}

void click(QWidget *window, const QString &name)
{
    QTest::mouseClick(child<QAbstractButton>(window, name), Qt::LeftButton);
}

void tick(QWidget *window, const QString &name)
{
    auto *box = child<QCheckBox>(window, name);
    // Aims near the indicator square: with a font height of 16 the click lands 10 pixels from the
    // left edge, vertically centred.
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(box->fontMetrics().height() / 2 + 2, box->height() / 2));
}

void openPage(QWidget *window, int index, const QString &tabsName)
{
    QTabBar *bar = child<QTabWidget>(window, tabsName)->tabBar();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(index).center());
    QCoreApplication::processEvents();
}

QTimer *waitForModal(const QString &objectName, ModalAction action, int timeoutMs, ModalAction onTimeout,
                     QObject *owner)
{
    auto *timer = new QTimer(owner);
    // The deadline counts from this call, not from the first tick.
    const QDeadlineTimer deadline(timeoutMs);
    QObject::connect(timer, &QTimer::timeout,
                     [timer, deadline, objectName, action = std::move(action), onTimeout = std::move(onTimeout)] {
                         QWidget *modal = QApplication::activeModalWidget();
                         const bool ready = modal && modal->isVisible() &&
                                            (objectName.isEmpty() || modal->objectName() == objectName);
                         if (!ready && !deadline.hasExpired())
                             return;
                         // Stopped before acting: the action may run a modal
                         // loop of its own, and this wait is over either way.
                         timer->stop();
                         // deleteLater, because this lambda runs inside the timer's own timeout
                         // emission.
                         timer->deleteLater();
                         if (ready)
                             action(modal);
                         else if (onTimeout)
                             onTimeout(modal);
                     });
    timer->start(10);
    return timer;
}

void onModalWindowNamed(const QString &objectName, ModalAction action, int timeoutMs)
{
    waitForModal(objectName, std::move(action), timeoutMs);
}

void onNextModalWindow(ModalAction action, int timeoutMs)
{
    waitForModal(QString(), std::move(action), timeoutMs);
}

ModalWatchdog::ModalWatchdog(int timeoutMs) : m_fired(std::make_shared<bool>(false))
{
    auto *timer = new QTimer;
    timer->setSingleShot(true);
    // The lambda keeps its own share of the flag, so fired() and the timer read the same value.
    QObject::connect(timer, &QTimer::timeout, [fired = m_fired] {
        // Closes up to ten stacked modal windows; hide covers one that refused to close.
        for (int i = 0; i < 10; ++i) {
            QWidget *modal = QApplication::activeModalWidget();
            if (!modal)
                break;
            *fired = true;
            qWarning("closing modal window '%s' left open", qPrintable(modal->objectName()));
            modal->close();
            if (QApplication::activeModalWidget() == modal)
                modal->hide();
        }
    });
    timer->start(timeoutMs);
    m_timer = timer;
}

ModalWatchdog::~ModalWatchdog()
{
    if (m_timer)
        m_timer->deleteLater();
}

namespace UserSteps {

namespace {

QList<QPointer<QTimer>> &pending()
{
    static QList<QPointer<QTimer>> timers;
    return timers;
}

}  // namespace

int &timeouts()
{
    static int count = 0;
    return count;
}

int cancelPending()
{
    int count = 0;
    for (const QPointer<QTimer> &timer : std::as_const(pending())) {
        // A finished step's timer is stopped and only waits to be deleted.
        if (timer && timer->isActive()) {
            ++count;
            // Deleting an active timer ends its polling, so neither its action nor its fallback
            // runs.
            delete timer.data();
        }
    }
    pending().clear();
    return count;
}

void on(const QString &objectName, ModalAction act, int timeoutMs)
{
    pending().append(waitForModal(objectName, std::move(act), timeoutMs, [objectName](QWidget *modal) {
        ++timeouts();
        qWarning("modal window '%s' did not come", qPrintable(objectName));
        // Rejecting ends the dialog's exec loop so the waiting code returns; a non-dialog window
        // or nullptr is left alone.
        if (auto *dialog = qobject_cast<QDialog *>(modal))
            dialog->reject();
    }));
}

bool opensModal(const std::function<void()> &action)
{
    bool opened = false;
    auto *timer = new QTimer;
    // The lambda holds a reference to the local flag, which is why the timer is deleted before
    // returning.
    QObject::connect(timer, &QTimer::timeout, [&opened] {
        if (auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget())) {
            opened = true;
            dialog->reject();
        }
    });
    // The timer only fires while action spins an event loop, such as a dialog's exec.
    timer->start(10);
    action();
    delete timer;
    return opened;
}

}  // namespace UserSteps

ModalScript &ModalScript::on(const QString &objectName, ModalAction action)
{
    m_steps.append({objectName, std::move(action)});
    return *this;
}

void ModalScript::start()
{
    m_clock.start();
    // The watchdog gets the same limit, counted from the same start as the steps.
    m_watchdog = std::make_unique<ModalWatchdog>(kTimeoutMs);
    watchNext();
}

void ModalScript::watchNext()
{
    if (m_steps.isEmpty())
        return;
    // Later steps share one limit: after 15 s only 5 s remain, and past 20 s the wait is 0. A
    // missed step stays in m_steps for finish() to report.
    const int left = int(qMax<qint64>(0, kTimeoutMs - m_clock.elapsed()));
    waitForModal(
        m_steps.first().name,
        [this](QWidget *window) {
            // The step is taken out before watchNext, so the next wait begins before this action
            // can open a modal loop.
            const Step step = m_steps.takeFirst();
            watchNext();  // keep watching while the step opens windows of its own
            step.action(window);
        },
        left, {}, this);
}

bool ModalScript::finish()
{
    if (!m_steps.isEmpty())
        qWarning("modal step for '%s' never ran", qPrintable(m_steps.first().name));
    const bool allRan = m_steps.isEmpty();
    const bool fired = m_watchdog && m_watchdog->fired();
    // Steps still waiting must not act on a later test's windows.
    m_steps.clear();
    // Removes waits still polling; their timers are this object's direct children.
    qDeleteAll(findChildren<QTimer *>(Qt::FindDirectChildrenOnly));
    m_watchdog.reset();
    return allRan && !fired;
}
