#pragma once

// Typing, and acting on modal windows, as a user would.
//
// ModalScript acts on modal windows: each step waits until the modal
// window with the given object name is the active one, then runs. Polling
// goes on while a step itself opens a nested modal window, so one script can
// walk through a window and the dialog it opens. A step that never finds its
// window, or a window left open at the end, is closed after a time-out and
// reported, so a broken test fails instead of hanging.

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <functional>

// Types the text into the widget key by key. Letters outside ASCII (the
// Polish ones) have no key code in QTest, so they arrive as text only, as an
// input method would deliver them.
inline void typeText(QWidget *widget, const QString &text)
{
    for (const QChar ch : text) {
        if (ch.unicode() < 128)
            QTest::keyClicks(widget, QString(ch));
        else
            QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(ch), Qt::NoModifier);
    }
}

class ModalScript : public QObject {
public:
    using Action = std::function<void(QWidget *window)>;

    ModalScript &on(const QString &objectName, Action action)
    {
        m_steps.append({objectName, std::move(action)});
        return *this;
    }

    // Call right before the code that opens the first window.
    void start()
    {
        m_clock.start();
        schedule();
    }

    // Call after that code returned; true when every step ran.
    bool finish()
    {
        m_finished = true;
        if (!m_steps.isEmpty())
            qWarning("modal step for '%s' never ran", qPrintable(m_steps.first().name));
        return m_steps.isEmpty() && !m_timedOut;
    }

private:
    struct Step {
        QString name;
        Action action;
    };

    void schedule() { QTimer::singleShot(10, this, [this] { poll(); }); }

    void poll()
    {
        if (m_finished)
            return;
        QWidget *window = QApplication::activeModalWidget();
        if (!m_steps.isEmpty() && window && window->isVisible() && window->objectName() == m_steps.first().name) {
            const Step step = m_steps.takeFirst();
            schedule();  // keep watching while the step opens windows of its own
            step.action(window);
            return;
        }
        if (m_clock.elapsed() > 20000 && window) {
            m_timedOut = true;
            qWarning("closing modal window '%s' left open", qPrintable(window->objectName()));
            if (auto *dialog = qobject_cast<QDialog *>(window))
                dialog->reject();
            else
                window->close();
        }
        schedule();
    }

    QList<Step> m_steps;
    QElapsedTimer m_clock;
    bool m_finished = false;
    bool m_timedOut = false;
};
