// The start-up sequence of the main window, its first paint, the window
// size memory, closing and the error-log command.

#include "uMain.h"

#include "app/AppWindows.h"
#include "app/uMessageBoxes.h"
#include "data/AppPaths.h"
#include "data/ErrorLog.h"
#include "data/TSettings.h"
#include "data/TVtUtilities.h"
#include "data/TmyDataBase.h"
#include "access/LoginState.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QLabel>
#include "app/PlatformServices.h"
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QResizeEvent>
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
    if (settings.mainWinWidth >= 0)
        resize(settings.mainWinWidth, settings.mainWinHeight);
    m_startupInProgress = false;
    setWindowTitle("Trenova " + settings.version);

    // 3-6: a fresh connection from the stored configuration, else the setup.
    db.disconnect();
    const int result = db.connectFromStore(true);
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

    // 7-8: clean browse state, then the login.
    db.resetBrowseState();
    LoginState::current().login.clear();
    RaportyTab->setCurrentWidget(RaportyTab1);
    if (!m_windows->runLogin(settings.cbFirstLog)) {
        endProgram(0);
        return;
    }

    // 9: after a successful login.
    runDictionaryUpkeep();
    RaportyTab->setCurrentWidget(RaportyTab1);
    settings.cbFirstLog = false;
    const LoginState &login = LoginState::current();
    setStatusLogin(login.login + ", " + login.description);
    m_windows->loadAndApplyRights();
    m_windows->resetScratchPad();
    copyMarker = false;
    resetDateFilters();
    fillToolMenu();
    statusPanel[0]->setText(TVtUtilities::dateTextOfDateTime(QDateTime::currentDateTime()));
    setToolbar(false, false);
    showStartPage();
    m_windows->loadNotes();

    QTimer::singleShot(0, this, [this] {
        if (m_startupPending && !m_ended)
            FormPaint();
    });
}

void TfMain::runDictionaryUpkeep()
{
    TmyDataBase &db = *m_windows->db;
    if (db.tryWrite(TmyDataBase::kDictionaryUpkeepSql, {}))
        db.appendLog(ErrorLog::codedLine(2000001936, "Aktualizacja Słowników (Kwartał=3) nie powiodła sie."));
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
    filtrPlanSzkolenRok->setText(QString::number(QDate::currentDate().year()));
    // Reminders within the bounds set by the options, for a user with the
    // notes right.
    m_windows->showNoteReminders();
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
        if (!TquestionForm::ask("Pytanie", "Czy zakończyć pracę i zamknąć program?")) {
            event->ignore();
            return;
        }
        QCoreApplication::processEvents();
        settings.writeSizeOnly();
    }
    event->accept();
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
    PlatformServices::openFile(path);
}
