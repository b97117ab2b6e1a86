// The start-up sequence of the main window, its first paint, the window
// size memory, closing and the error-log command.

#include "uMain.h"

#include "app/AppWindows.h"
#include "app/StartupConnection.h"
#include "ui/uMessageBoxes.h"
#include "data/AppPaths.h"
#include "data/ErrorLog.h"
#include "data/TSettings.h"
#include "data/TVtUtilities.h"
#include "data/TmyDataBase.h"
#include "data/TrainingMatrix.h"
#include "access/LoginState.h"
#include "access/Rights.h"
#include "data/SchemaUpgrade.h"
#include "modules/OrganisedModule.h"
#include "modules/BudgetModule.h"
#include "modules/uZalaczniki.h"
#include "reports/uHistoriaZmian.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QLabel>
#include "ui/PlatformServices.h"
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QGuiApplication>
#include <QResizeEvent>
#include <QScreen>
#include <QStyle>
#include <QTabWidget>
#include <QTimer>
#include <QUrl>

namespace {
const QString kInfo = QStringLiteral("Informacja");
const QString kClosing = QStringLiteral(" Program zostanie zamknięty.");
}

void TfMain::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    if (m_startupPending && !m_ended)
        QTimer::singleShot(0, this, [this] {
            if (m_startupPending && !m_ended && m_startupInProgress)
                FormShow();
        });
}

void TfMain::FormShow()
{
    if (!m_startupPending || !m_windows)
        return;
    TSettings &settings = TSettings::current();
    TmyDataBase &db = *m_windows->db;

    // 1-2: settings, size and caption.
    settings.readAll();
    // A size is used only whole: a width without a usable height would
    // squeeze the window to its minimum height.
    if (settings.mainWinWidth > 0 && settings.mainWinHeight > 0)
        resize(settings.mainWinWidth, settings.mainWinHeight);
    // A size stored on a larger screen, or one that nearly fills this one,
    // must not leave the title bar or an edge off the screen. The stored
    // size stays as it is until the user resizes the window.
    fitOnScreen();
    // Once the window manager has framed the window its real frame is
    // known; the estimate made before may have been short of it.
    QTimer::singleShot(300, this, [this] {
        if (!(windowState() & (Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen)))
            fitOnScreen();
    });
    m_startupInProgress = false;
    setWindowTitle("Trenova " + settings.version);

    // 3-6: a fresh connection from the stored configuration, else the setup.
    const int result = StartupConnection::take(db);
    if (result == TmyDataBase::Refused) {
        // A database held by another program or system user is not a
        // configuration fault: offering a new database here would replace
        // a connection that works for them.
        if (db.lastConnectCause() == DbMessages::ConnectCause::InUse) {
            TinfoForm::showInformation(kInfo, db.lastConnectMessage() + kClosing);
            endProgram(0);
            return;
        }
        TinfoForm::showInformation(kInfo, db.lastConnectMessage() + " Możesz teraz zmienić konfigurację bazy danych.");
    }
    if (result == TmyDataBase::NoStoredConfiguration || result == TmyDataBase::Refused) {
        m_windows->showManageDB();
        if (db.connectFromStore(true) != TmyDataBase::Connected) {
            const QString cause = db.lastConnectMessage().isEmpty()
                                      ? QStringLiteral("Nie skonfigurowano połączenia z bazą danych.")
                                      : db.lastConnectMessage();
            TinfoForm::showInformation(kInfo, cause + kClosing);
            endProgram(0);
            return;
        }
    }

    if (!openSession()) {
        endProgram(0);
        return;
    }

    QTimer::singleShot(0, this, [this] {
        if (m_startupPending && !m_ended)
            FormPaint();
    });
}

bool TfMain::openSession()
{
    TSettings &settings = TSettings::current();
    TmyDataBase &db = *m_windows->db;

    // 7-8: clean browse state, then the login.
    db.resetBrowseState();
    LoginState::current().login.clear();
    m_windows->showFirstReportSheet();
    if (!m_windows->runLogin(settings.cbFirstLog))
        return false;

    // 9: after a successful login. The attachments' table comes before the
    // history, which adds the table's trigger.
    ensureParticipantFiles(*m_windows->db);
    TfHistoriaZmian::ensureRecording(*m_windows->db);
    runDictionaryUpkeep();
    m_windows->showFirstReportSheet();
    settings.cbFirstLog = false;
    showLoggedInUser();
    m_windows->loadAndApplyRights();
    offerExactAmounts();
    ensureParticipantRule(*m_windows->db, LoginState::current().hasRight(Rights::Administrator));
    // Until it succeeds the matrix reads every participation: slower, the
    // same cells, so the log is told and the user is not.
    if (const auto error = TrainingMatrix::ensureSummary(*m_windows->db))
        TmyDataBase::appendLog(ErrorLog::codedLine(730103, error->message()));
    // Likewise the two largest lists: without their indexes they open slower.
    if (const auto error = SchemaUpgrade::ensureReadingOrderIndexes(*m_windows->db))
        TmyDataBase::appendLog(ErrorLog::codedLine(121907, error->message()));
    BudgetModule::secureUniqueness(*m_windows->db, LoginState::current().hasRight(Rights::Administrator));
    m_windows->resetScratchPad();
    m_windows->resetPagesForLogin();
    fillToolMenu();
    statusPanel[0]->setText(TVtUtilities::dateTextOfDateTime(QDateTime::currentDateTime()));
    setToolbar(false, false);
    showStartPage();
    m_windows->loadNotes();
    return true;
}

void TfMain::runDictionaryUpkeep()
{
    TmyDataBase &db = *m_windows->db;
    if (db.tryWrite(TmyDataBase::kDictionaryUpkeepSql, {}))
        db.appendLog(ErrorLog::codedLine(2000001936, "Aktualizacja Słowników (Kwartał=3) nie powiodła sie."));
}

// A database made by an earlier version keeps amounts in single precision.
// Widening the columns changes the schema for every workstation, so only an
// administrator is asked, and asked again at each login until it is done.
void TfMain::offerExactAmounts()
{
    if (!LoginState::current().hasRight(Rights::Administrator))
        return;
    TmyDataBase &db = *m_windows->db;
    const QStringList columns = SchemaUpgrade::narrowMoneyColumns(db);
    if (columns.isEmpty())
        return;
    if (!TquestionForm::ask("Pytanie",
                            "Kwoty w tej bazie danych są zapisywane z dokładnością do około siedmiu cyfr, np. budżet "
                            "12 345 678,91 zostaje zapisany jako 12 345 679. Czy przebudować kolumny kwot, by "
                            "przechowywały kwoty dokładnie do grosza? Zapisane dotąd kwoty się nie zmienią. Zalecamy "
                            "wcześniej wykonać kopię bazy danych i poprosić innych użytkowników o zamknięcie programu."))
        return;
    if (const auto error = SchemaUpgrade::widenMoneyColumns(db, columns)) {
        db.reportFailure(*error, 121902);
        return;
    }
    TinfoForm::showInformation(kInfo, "Kolumny kwot zostały przebudowane. Kwoty są teraz zapisywane dokładnie do "
                                      "grosza.");
}

void TfMain::FormPaint()
{
    if (!m_startupPending || !m_windows)
        return;
    m_startupPending = false;
    TSettings &settings = TSettings::current();

    // Tip of the day; its check box is the inverse of the option.
    m_windows->showTipOfTheDay();
    settings.writeFull();
    welcomeUser();
}

void TfMain::welcomeUser()
{
    m_windows->presetPlanYear();
    // Reminders within the bounds set by the options, for a user with the
    // notes right.
    m_windows->showNoteReminders();
    m_windows->showExpiryWarnings();
}

void TfMain::fitOnScreen()
{
    QScreen *screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect available = screen->availableGeometry();
    // The frame the window manager adds: known once the window is framed,
    // estimated from the style before.
    const QRect inner = geometry();
    const QRect outer = frameGeometry();
    QMargins frame(inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
                   outer.bottom() - inner.bottom());
    if (frame.isNull()) {
        const int border = style()->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth, nullptr, this);
        frame = QMargins(border, style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, this) + border, border,
                         border);
    }
    const QSize room(available.width() - frame.left() - frame.right(),
                     available.height() - frame.top() - frame.bottom());
    const QSize fitted = size().boundedTo(room).expandedTo(minimumSize());
    if (fitted != size())
        resize(fitted);
    const QRect whole(pos(), fitted.grownBy(frame));
    if (available.contains(whole))
        return;
    // move() places the frame's corner.
    const int x = available.left() + qMax(0, (available.width() - whole.width()) / 2);
    const int y = available.top() + qMax(0, (available.height() - whole.height()) / 2);
    move(x, y);
}

void TfMain::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    // Until the settings are read the size in memory is not the user's, so
    // nothing is remembered or written then.
    if (m_startupInProgress)
        return;
    TSettings &settings = TSettings::current();
    if (!(windowState() & (Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen))) {
        settings.mainWinWidth = width();
        settings.mainWinHeight = height();
    }
    settings.writeSizeOnly();
}

void TfMain::closeEvent(QCloseEvent *event)
{
    if (m_ended) {
        event->accept();
        return;
    }
    TSettings &settings = TSettings::current();
    if (settings.pytajPrzedZamknieciem) {
        if (!m_skipQuestion && !TquestionForm::ask("Pytanie", "Czy zakończyć pracę i zamknąć program?")) {
            event->ignore();
            return;
        }
        QCoreApplication::processEvents();
        settings.writeSizeOnly();
    }
    event->accept();
}

void TfMain::closeWithoutQuestion()
{
    m_skipQuestion = true;
    close();
    m_skipQuestion = false;
}

void TfMain::openErrorLog()
{
    const QString location = m_windows && m_windows->db ? m_windows->db->location : QString();
    ErrorLog::append(ErrorLog::codedLine(9999999999LL, "db location=" + location));
    ErrorLog::append(ErrorLog::codedLine(9999999999LL, "AllUsert dir=" + AppPaths::dataDirectory()));
    ErrorLog::append(ErrorLog::codedLine(9999999999LL, "Install dir=" + AppPaths::programDirectory() + QDir::separator()));
    const QString path = ErrorLog::filePath();
    if (!QFile::exists(path))
        TinfoForm::showInformation(kInfo, "Log błędów jest pusty.");
    // Without a program for it the log would just not appear; saying where
    // it is lets the user open it some other way.
    if (!PlatformServices::openFile(path))
        TinfoForm::showInformation(kInfo, "Nie udało się otworzyć logu błędów. Log znajduje się w pliku:\n"
                                              + QDir::toNativeSeparators(path));
}
