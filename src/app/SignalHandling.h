#pragma once

#include <QObject>
#include <QTimer>

class QSocketNotifier;
class TfMain;

// SIGTERM, SIGINT and SIGHUP end the program the way closing its main
// window does, without the closing question: open dialogs are closed as
// their own close would (the notebook keeps and writes what was typed), the
// main window closes, the data module ends its transactions and the process
// exits. The Firebird client would otherwise catch SIGINT and SIGTERM itself
// and shut every connection down under the running windows; its shutdown
// for a signal is refused here.
//
// The signal handler only writes the signal number to a socket pair; the
// closing runs on the main thread from the event loop. A third signal while
// the closing is still under way ends the process at once.
class SignalHandling : public QObject {
    Q_OBJECT
public:
    explicit SignalHandling(TfMain &main);
    ~SignalHandling() override;
    SignalHandling(const SignalHandling &) = delete;
    SignalHandling &operator=(const SignalHandling &) = delete;

    // False when the socket pair or a handler could not be set up; the
    // program then runs with the default handling.
    bool isInstalled() const { return m_installed; }
    // The last signal taken, 0 while none came.
    int receivedSignal() const { return m_signal; }

private:
    void takeSignal();
    void closeStep();

    TfMain &m_main;
    QSocketNotifier *m_notifier = nullptr;
    QTimer m_steps;
    int m_stepsLeft = 0;
    int m_signal = 0;
    bool m_installed = false;
};
