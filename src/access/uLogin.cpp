/*
 * Builds the login dialog and checks a typed name and password against the database, filling the
 * shared LoginState on success. execLogin shows it modally. showEvent resets the fields, the
 * attempt count and the result on every showing, so the result describes the latest showing only.
 * Enter in either field, or the OK button, runs SpeedButton4Click. That either accepts with
 * LoggedIn or counts a failed attempt, and rejects with TooManyFailures once the count reaches
 * kMaxAttempts.
 */
#include "uLogin.h"

#include "access/LoginState.h"
#include "ui/FormParts.h"
#include "data/TVtUtilities.h"
#include "data/TmyDataBase.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Caps both fields as typed, and the copies kept for report programs.
constexpr int kNameLimit = 20;
// Shorter passwords count as a failed attempt without any database query.
constexpr int kMinPasswordLength = 3;

QLabel *hintLabel(QWidget *parent, const QString &name, const QString &text)
{
    return FormParts::noteLabel(parent, name, text);
}

}  // namespace

// m_state is the process-wide LoginState, so a successful login here is seen by every other user
// of current().
TfLogin::TfLogin(TmyDataBase &db, QWidget *parent) : QDialog(parent), m_db(db), m_state(LoginState::current())
{
    setObjectName("fLogin");
    setWindowTitle("Trenova");
    setModal(true);

    auto *layout = new QVBoxLayout(this);
    tytul = FormParts::titleLabel(this, "Zaloguj się ...");
    layout->addWidget(tytul);

    auto *grid = new QGridLayout;
    user = new QLineEdit(this);
    user->setObjectName("user");
    user->setMaxLength(kNameLimit);
    pwd = new QLineEdit(this);
    pwd->setObjectName("pwd");
    pwd->setMaxLength(kNameLimit);
    pwd->setEchoMode(QLineEdit::Password);
    pwd->setStyleSheet(QStringLiteral("lineedit-password-character: 42;"));  // '*'
    // The hints start visible; execLogin sets them for each showing.
    info1 = hintLabel(this, "info1", "domyślnie: admin");
    info2 = hintLabel(this, "info2", "domyślnie: mrowa");
    grid->addWidget(new QLabel("Użytkownik", this), 0, 0);
    grid->addWidget(user, 0, 1);
    grid->addWidget(info1, 0, 2);
    grid->addWidget(new QLabel("Hasło", this), 1, 0);
    grid->addWidget(pwd, 1, 1);
    grid->addWidget(info2, 1, 2);
    layout->addLayout(grid);

    info = new QLabel("Niepoprawny login lub hasło", this);
    info->setObjectName("info");
    QPalette pal = info->palette();
    pal.setColor(QPalette::WindowText, Qt::red);
    info->setPalette(pal);
    // Hidden until a failed attempt; any key in either field hides it again.
    info->hide();
    layout->addWidget(info);

    auto *buttons = new QHBoxLayout;
    SpeedButton3 = new QToolButton(this);
    SpeedButton3->setObjectName("SpeedButton3");
    SpeedButton3->setText("Konfiguruj bazę");
    SpeedButton3->setToolTip("Konfiguruj bazę");
    SpeedButton3->setStatusTip("Konfiguruj bazę");
    SpeedButton4 = new QToolButton(this);
    SpeedButton4->setObjectName("SpeedButton4");
    SpeedButton4->setText("&OK");
    SpeedButton4->setMinimumWidth(80);
    buttons->addWidget(SpeedButton3);
    buttons->addStretch();
    buttons->addWidget(SpeedButton4);
    layout->addLayout(buttons);

    connect(SpeedButton4, &QToolButton::clicked, this, &TfLogin::SpeedButton4Click);
    connect(SpeedButton3, &QToolButton::clicked, this, &TfLogin::SpeedButton3Click);
    // The filter lets Enter and Escape in the two fields be handled before the dialog's own key
    // handling.
    user->installEventFilter(this);
    pwd->installEventFilter(this);
}

TfLogin::Result TfLogin::execLogin(bool showFirstStartHints)
{
    setFirstStartHints(showFirstStartHints);
    exec();
    return m_result;
}

void TfLogin::setFirstStartHints(bool visible)
{
    info1->setVisible(visible);
    info2->setVisible(visible);
}

void TfLogin::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // The login name in the state is not cleared here, only the description, the typed text, the
    // count and the result.
    m_state.description.clear();
    user->clear();
    pwd->clear();
    m_attempts = 0;
    m_result = Result::Cancelled;
    info->hide();
    user->setFocus();
}

void TfLogin::keyPressEvent(QKeyEvent *event)
{
    // Only Escape in the name field may give up the login; elsewhere it
    // must not close the window by accident.
    if (event->key() == Qt::Key_Escape) {
        // Swallowing Escape keeps QDialog from rejecting; Escape in the name field is taken
        // earlier by eventFilter.
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

bool TfLogin::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress && (watched == user || watched == pwd)) {
        info->hide();
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // Enter tries the login and is consumed here.
            SpeedButton4Click();
            return true;
        }
        if (key == Qt::Key_Escape) {
            // In the password field, Escape is consumed and does nothing.
            if (watched == user) {
                m_result = Result::Cancelled;
                reject();
            }
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TfLogin::SpeedButton4Click()
{
    const QString name = user->text();
    const QString password = pwd->text();
    // Starts as failed; only a database error clears it, so such a try costs no attempt.
    bool failed = true;
    // Too short to be any account's password: the database is not asked.
    if (TVtUtilities::trimmedLength(name) > 0 && TVtUtilities::trimmedLength(password) >= kMinPasswordLength) {
        Dataset *ds = m_db.DBFLogin;
        ds->setParam("NAZWA", name);
        ds->setParam("HASLO", password);
        // reopenBrowse has reported the error (171808); the message line stays hidden and the
        // count unchanged.
        if (!m_db.reopenBrowse(ds, 171808)) {
            failed = false;  // reported; a broken connection is not the user's mistake
        } else if (ds->rowCount() > 0) {
            ds->first();
            m_state.login = name;
            m_db.setWriterLogin(name);
            m_state.description = ds->text("OPIS");
            // setMaxLength already caps the fields at 20; left() keeps the limit regardless of how
            // the text was set.
            m_state.loginCopy = name.left(kNameLimit);
            m_state.passwordCopy = password.left(kNameLimit);
            m_result = Result::LoggedIn;
            accept();
            return;
        }
    }
    if (failed) {
        info->show();
        // Only the password is cleared; the name stays, selected for retyping.
        pwd->clear();
        ++m_attempts;
    }
    user->selectAll();
    user->setFocus();
    // Reached on the third counted failure. For example, two wrong pairs and one too-short
    // password end the dialog with TooManyFailures.
    if (m_attempts >= kMaxAttempts) {
        m_result = Result::TooManyFailures;
        reject();
    }
}

void TfLogin::SpeedButton3Click()
{
    // With no handler set, the button does nothing.
    if (m_configure)
        m_configure();
}
