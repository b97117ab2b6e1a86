#include "SignalHandling.h"

#include "ui/ForcedClose.h"
#include "app/uMain.h"
#include "data/ErrorLog.h"
#include "data/fb/EndRequest.h"
#include "data/fb/FbClient.h"

#include <QApplication>
#include <QDialog>
#include <QMenu>
#include <QSocketNotifier>

#include <ibase.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

constexpr int kSignals[] = {SIGTERM, SIGINT, SIGHUP};

// Written by the handler, read by the notifier.
int g_pipe[2] = {-1, -1};
std::atomic<int> g_pending{0};
struct sigaction g_previous[std::size(kSignals)];

// Only async-signal-safe calls here.
void onSignal(int number)
{
    const int savedErrno = errno;
    if (g_pending.fetch_add(1) >= 2)
        _exit(128 + number);  // asked three times: the closing hangs
    // A call waiting for a frozen server would keep the closing from ever
    // starting: it is aborted, as a lost connection.
    fb::Attachment::abortCallsInProgress();
    const char byte = char(number);
    [[maybe_unused]] const ssize_t n = ::write(g_pipe[0], &byte, 1);
    errno = savedErrno;
}

// The client library asks before it shuts its connections down; a shutdown
// because of a signal is ours to do.
int refuseSignalShutdown(const int reason, const int mask, void *)
{
    return mask == fb_shut_confirmation && reason == fb_shutrsn_signal ? 1 : 0;
}

// The closing waits this long in all for dialogs to close, in steps.
constexpr int kStepMs = 20;
constexpr int kSteps = 250;

}  // namespace

SignalHandling::SignalHandling(TfMain &main) : m_main(main)
{
    if (g_pipe[0] != -1 || ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, g_pipe) != 0)
        return;
    ISC_STATUS_ARRAY status;
    if (fb_shutdown_callback(status, refuseSignalShutdown, fb_shut_confirmation, nullptr) != 0)
        ErrorLog::append(ErrorLog::codedLine(2026121201, "fb_shutdown_callback failed"));
    m_notifier = new QSocketNotifier(g_pipe[1], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &SignalHandling::takeSignal);
    m_steps.setInterval(kStepMs);
    connect(&m_steps, &QTimer::timeout, this, &SignalHandling::closeStep);

    struct sigaction sa = {};
    sa.sa_handler = onSignal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    m_installed = true;
    for (size_t i = 0; i < std::size(kSignals); ++i)
        m_installed = ::sigaction(kSignals[i], &sa, &g_previous[i]) == 0 && m_installed;
}

SignalHandling::~SignalHandling()
{
    if (g_pipe[0] == -1)
        return;
    for (size_t i = 0; i < std::size(kSignals); ++i)
        ::sigaction(kSignals[i], &g_previous[i], nullptr);
    delete m_notifier;
    ::close(g_pipe[0]);
    ::close(g_pipe[1]);
    g_pipe[0] = g_pipe[1] = -1;
    g_pending = 0;
    fb::clearEndRequest();
}

void SignalHandling::takeSignal()
{
    char bytes[16];
    ssize_t n;
    while ((n = ::read(g_pipe[1], bytes, sizeof bytes)) > 0)
        m_signal = bytes[n - 1];
    if (m_steps.isActive())
        return;
    ErrorLog::append(ErrorLog::codedLine(2026121202, QStringLiteral("signal %1: closing").arg(m_signal)));
    m_stepsLeft = kSteps;
    m_steps.start();
    closeStep();
}

// One step of the closing: the innermost open dialog or menu closes as its
// own close would, and once none is left the main window goes. A dialog
// running its own event loop returns to its caller first (the notebook
// writes its notes there), so the next step waits for the next timer tick.
void SignalHandling::closeStep()
{
    QWidget *open = QApplication::activePopupWidget();
    if (!open)
        open = QApplication::activeModalWidget();
    if (open && --m_stepsLeft > 0) {
        if (auto *dialog = qobject_cast<QDialog *>(open)) {
            ForcedClose::request(dialog);
            dialog->reject();
        }
        else
            open->close();
        return;
    }
    m_steps.stop();
    m_main.closeWithoutQuestion();
    QApplication::closeAllWindows();
    m_main.endProgram(0);
}
