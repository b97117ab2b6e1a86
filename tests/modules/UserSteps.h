#pragma once

// What a test does as a user: typing any text (Polish letters included) and
// driving the program's modal windows. A modal step waits until the window
// with the given object name is on screen and then acts on it from inside
// its own event loop. A step whose window never comes closes the modal
// window in its way after a time-out and is counted, so a broken test fails
// instead of hanging.

#include <QApplication>
#include <QDeadlineTimer>
#include <QDialog>
#include <QLineEdit>
#include <QList>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <functional>

namespace UserSteps {

// Replaces the field's text by typing; QTest::keyClicks knows only ASCII.
inline void typeInto(QLineEdit *edit, const QString &text)
{
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    for (const QChar ch : text) {
        if (ch.unicode() < 128)
            QTest::keyClick(edit, ch.toLatin1());
        else
            QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, QString(ch), Qt::NoModifier);
    }
}

inline int &timeouts()
{
    static int count = 0;
    return count;
}

inline QList<QPointer<QTimer>> &pending()
{
    static QList<QPointer<QTimer>> timers;
    return timers;
}

// Drops the steps still waiting, so none of them acts on a later test's
// windows with this test's variables; returns how many there were.
inline int cancelPending()
{
    int count = 0;
    for (const QPointer<QTimer> &timer : std::as_const(pending())) {
        if (timer) {
            ++count;
            delete timer.data();
        }
    }
    pending().clear();
    return count;
}

inline void on(const QString &objectName, std::function<void(QWidget *)> act, int timeoutMs = 8000)
{
    auto *timer = new QTimer;
    const QDeadlineTimer deadline(timeoutMs);
    QObject::connect(timer, &QTimer::timeout, [timer, deadline, objectName, act] {
        QWidget *modal = QApplication::activeModalWidget();
        if (modal && modal->isVisible() && modal->objectName() == objectName) {
            timer->stop();
            timer->deleteLater();
            pending().removeAll(timer);
            act(modal);
        } else if (deadline.hasExpired()) {
            timer->stop();
            timer->deleteLater();
            pending().removeAll(timer);
            ++timeouts();
            qWarning("modal window '%s' did not come", qPrintable(objectName));
            if (auto *dialog = qobject_cast<QDialog *>(modal))
                dialog->reject();
        }
    });
    timer->start(10);
    pending().append(timer);
}

// Whether running `action` opened any modal window; one that opens is
// closed at once.
inline bool opensModal(const std::function<void()> &action)
{
    bool opened = false;
    auto *timer = new QTimer;
    QObject::connect(timer, &QTimer::timeout, [&opened] {
        if (auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget())) {
            opened = true;
            dialog->reject();
        }
    });
    timer->start(10);
    action();
    delete timer;
    return opened;
}

}  // namespace UserSteps
