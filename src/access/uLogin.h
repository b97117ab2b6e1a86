#pragma once

#include <QDialog>
#include <functional>

class QLabel;
class QLineEdit;
class QToolButton;
class TmyDataBase;
struct LoginState;

// The login window shown before the main window becomes usable. It checks
// the typed name and password against USERZY and fills the login state;
// how it closed tells the start-up whether to go on or to end the program.
class TfLogin : public QDialog {
    Q_OBJECT
public:
    enum class Result {
        LoggedIn,         // the login state holds the user
        Cancelled,        // Escape in the name field, or the window closed
        TooManyFailures,  // the third failed attempt
    };
    static constexpr int kMaxAttempts = 3;

    explicit TfLogin(TmyDataBase &db, QWidget *parent = nullptr);

    // The start-up's login step: the default-account hints only when asked
    // (first start), then the window modally.
    Result execLogin(bool showFirstStartHints);
    Result loginResult() const { return m_result; }
    bool success() const { return m_result == Result::LoggedIn; }
    int failedAttempts() const { return m_attempts; }

    void setFirstStartHints(bool visible);
    // "Konfiguruj bazę" opens the database setup; the shell provides it.
    void setConfigureDatabaseHandler(std::function<void()> handler) { m_configure = std::move(handler); }

    QLabel *tytul;
    QLineEdit *user, *pwd;
    QLabel *info, *info1, *info2;
    QToolButton *SpeedButton4;  // &OK
    QToolButton *SpeedButton3;  // Konfiguruj bazę

    void SpeedButton4Click();
    void SpeedButton3Click();

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    TmyDataBase &m_db;
    LoginState &m_state;
    std::function<void()> m_configure;
    int m_attempts = 0;
    Result m_result = Result::Cancelled;
};
