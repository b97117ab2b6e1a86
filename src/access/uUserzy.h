#pragma once

#include <QDialog>
#include <array>

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QMenu;
class QTabWidget;
class QTableView;
class QToolButton;
class GridBinder;
class TfUserEdit;
class TmyDataBase;

// User management: the accounts of USERZY and, per account, the rights of
// UPRAWNIENIA as check boxes. Every click on a box is written at once.
class TfUserzy : public QDialog {
    Q_OBJECT
public:
    static constexpr int kBoxCount = 13;  // cb0 .. cb12

    TfUserzy(TmyDataBase &db, TfUserEdit &editForm, QWidget *parent = nullptr);

    // Menu "Zarządzanie użytkownikami": shows the window modally and, however
    // it was closed, refreshes the login state (description and rights of the
    // logged-in user), then announces loginStateRefreshed() so the shell can
    // update the status bar, re-apply the rights and show the start page.
    void openUserManagement();

    QLabel *tytul;
    QTabWidget *opcjeTab;
    QWidget *Uzytkownicy, *uprawnienia;
    QTableView *UserzyGRID;
    QToolButton *SBDodaj, *SBEdytuj, *SBUsun;
    QMenu *PopupMenu1;
    QAction *Dodajpozycj1, *Edytujpozycj1, *Usupozycj1;
    QComboBox *UserID;
    std::array<QCheckBox *, kBoxCount> cb{};
    QToolButton *SpeedButton1;  // Zamknij

    void SBDodajClick();
    void SBEdytujClick();
    void SBUsunClick();
    void UserIDCloseUp();
    void cbClick(int code, bool checked);

signals:
    void loginStateRefreshed();

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void reopenUsers(const QString &selectName = {});
    void showRights();
    void clearAndDisableBoxes();
    void grant(const QString &user, const QString &code);
    void revoke(const QString &user, const QString &code);
    QString pickedUser() const;
    void pickGridUser();

    TmyDataBase &m_db;
    TfUserEdit &m_edit;
    GridBinder *m_grid = nullptr;
    bool m_loading = false;
};
