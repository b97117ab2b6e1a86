/*
 * Runs user management: one tab lists the accounts of DBFUsers in a grid, the other shows right
 * check boxes for the user picked in UserID. Adding, changing and deleting go through the account
 * dialog and the data module's writes, after which the accounts are reopened and the pick list
 * rebuilt. Each box click writes a grant or revoke at once, and the box is turned back when the
 * write fails. m_loading marks changes the code makes itself so that cbClick ignores them.
 * openUserManagement reloads the logged-in user's state once the dialog closes.
 */
#include "uUserzy.h"

#include "access/LoginState.h"
#include "access/Rights.h"
#include "access/uUserEdit.h"
#include "ui/EditWriteFlow.h"
#include "ui/GridBinder.h"
#include "ui/uMessageBoxes.h"
#include "data/TmyDataBase.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include "ui/FormParts.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const QString kCaption = QStringLiteral("Zarządzanie użytkownikami");
const QString kWarning = QStringLiteral("Uwaga");
// Same exact spelling as in Rights; only this name shows every right ticked and fixed.
const QString kAdminLogin = QStringLiteral("admin");

QToolButton *button(QWidget *parent, const QString &name, const QString &text, const QString &hint)
{
    return FormParts::flatButton(parent, name, text, hint, 80);
}

// One action serves both the popup menu and a key, so the key and a menu click run the same slot.
QAction *popupItem(QWidget *owner, QMenu *menu, const QString &name, const QString &text, const QKeySequence &key)
{
    auto *action = new QAction(text, owner);
    action->setObjectName(name);
    action->setShortcut(key);
    action->setShortcutContext(Qt::WidgetShortcut);
    owner->addAction(action);  // the shortcut works while the grid has the focus
    menu->addAction(action);
    return action;
}

}  // namespace

TfUserzy::TfUserzy(TmyDataBase &db, TfUserEdit &editForm, QWidget *parent)
    : QDialog(parent), m_db(db), m_edit(editForm)
{
    setObjectName("fUserzy");
    setWindowTitle(kCaption);
    setModal(true);
    resize(560, 420);

    auto *layout = new QVBoxLayout(this);
    tytul = FormParts::titleLabel(this, kCaption);
    layout->addWidget(tytul);

    opcjeTab = new QTabWidget(this);
    opcjeTab->setObjectName("opcjeTab");
    layout->addWidget(opcjeTab, 1);

    // --- accounts -------------------------------------------------------
    Uzytkownicy = new QWidget(opcjeTab);
    Uzytkownicy->setObjectName("Uzytkownicy");
    opcjeTab->addTab(Uzytkownicy, "Użytkownicy");
    auto *usersLayout = new QVBoxLayout(Uzytkownicy);
    auto *usersButtons = new QHBoxLayout;
    SBDodaj = button(Uzytkownicy, "SBDodaj", "Dodaj", "Dodaj nową pozycję");
    SBEdytuj = button(Uzytkownicy, "SBEdytuj", "Edytuj", "Edytuj wskazaną pozycję");
    SBUsun = button(Uzytkownicy, "SBUsun", "Usuń", "Usuń wskazaną pozycję");
    usersButtons->addWidget(SBDodaj);
    usersButtons->addWidget(SBEdytuj);
    usersButtons->addWidget(SBUsun);
    usersButtons->addStretch();
    usersLayout->addLayout(usersButtons);

    UserzyGRID = new QTableView(Uzytkownicy);
    UserzyGRID->setObjectName("UserzyGRID");
    usersLayout->addWidget(UserzyGRID, 1);
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName("PopupMenu1");
    // Insert, F2 and Delete mirror the three buttons and are connected below to the same slots.
    Dodajpozycj1 = popupItem(UserzyGRID, PopupMenu1, "Dodajpozycj1", "Dodaj pozycję", Qt::Key_Insert);
    Edytujpozycj1 = popupItem(UserzyGRID, PopupMenu1, "Edytujpozycj1", "Edytuj pozycję", Qt::Key_F2);
    Usupozycj1 = popupItem(UserzyGRID, PopupMenu1, "Usupozycj1", "Usuń pozycję", Qt::Key_Delete);
    // The grid shows NAZWA and OPIS of DBFUsers; the dataset's current row is what Edytuj and Usuń
    // act on.
    m_grid = new GridBinder(UserzyGRID, db.DBFUsers, {{"NAZWA", "ID Użytkownika", 20}, {"OPIS", "Opis", 40}},
                            PopupMenu1);

    // --- rights ---------------------------------------------------------
    uprawnienia = new QWidget(opcjeTab);
    uprawnienia->setObjectName("uprawnienia");
    opcjeTab->addTab(uprawnienia, "Uprawnienia");
    auto *rightsLayout = new QVBoxLayout(uprawnienia);
    auto *pickLine = new QHBoxLayout;
    pickLine->addWidget(new QLabel("Uprawnienia dla:", uprawnienia));
    UserID = new QComboBox(uprawnienia);
    UserID->setObjectName("UserID");
    UserID->setMinimumWidth(200);
    pickLine->addWidget(UserID);
    pickLine->addStretch();
    rightsLayout->addLayout(pickLine);

    // Box i stands for right code i and is named cb<i>, the name showRights looks up. Each click
    // passes its code to cbClick, and Enter on a box goes through eventFilter.
    for (int code = 0; code < kBoxCount; ++code) {
        cb[code] = new QCheckBox(uprawnienia);
        cb[code]->setObjectName(QStringLiteral("cb%1").arg(code));
        cb[code]->installEventFilter(this);
        connect(cb[code], &QCheckBox::clicked, this, [this, code](bool checked) { cbClick(code, checked); });
    }
    // Box 0 is Administrator, alone above the panel.
    cb[0]->setText("Użytkownik ma uprawnienia administratora");
    rightsLayout->addWidget(cb[0]);

    auto *panel = new QFrame(uprawnienia);
    panel->setObjectName("Panel1");
    panel->setFrameShape(QFrame::StyledPanel);
    auto *grid = new QGridLayout(panel);
    // Rows of the module rights: reading in the odd codes, writing in the even ones.
    const QStringList modules = {"Katalog szkoleń", "Planowanie i budżet", "Szkolenia wymagane",
                                 "Organizacja szkoleń", "Biblioteka"};
    grid->addWidget(new QLabel("Odczyt", panel), 0, 1, Qt::AlignCenter);
    grid->addWidget(new QLabel("Zapis", panel), 0, 2, Qt::AlignCenter);
    for (int i = 0; i < modules.size(); ++i) {
        const int row = i + 1;
        grid->addWidget(new QLabel(modules[i], panel), row, 0);
        // Module i takes codes 2i+1 and 2i+2. For example, Biblioteka (i = 4) gets 9 for reading
        // and 10 for writing, matching the codes in Rights.
        QCheckBox *read = cb[2 * i + 1];
        QCheckBox *write = cb[2 * i + 2];
        read->setAccessibleName(modules[i] + " / Odczyt");
        write->setAccessibleName(modules[i] + " / Zapis");
        grid->addWidget(read, row, 1, Qt::AlignCenter);
        grid->addWidget(write, row, 2, Qt::AlignCenter);
    }
    // With five modules, row 6 holds the Dostęp heading, and Raporty and Notatnik follow in rows 7
    // and 8 with boxes 11 and 12.
    const int accessRow = int(modules.size()) + 1;
    grid->addWidget(new QLabel("Dostęp", panel), accessRow, 1, Qt::AlignCenter);
    const QStringList access = {"Raporty", "Notatnik"};
    for (int i = 0; i < access.size(); ++i) {
        QCheckBox *box = cb[11 + i];
        box->setAccessibleName(access[i] + " / Dostęp");
        grid->addWidget(new QLabel(access[i], panel), accessRow + 1 + i, 0);
        grid->addWidget(box, accessRow + 1 + i, 1, Qt::AlignCenter);
    }
    grid->setColumnStretch(0, 1);
    rightsLayout->addWidget(panel);
    rightsLayout->addStretch();

    auto *bottom = new QHBoxLayout;
    bottom->addStretch();
    SpeedButton1 = button(this, "SpeedButton1", "Zamknij", QString());
    bottom->addWidget(SpeedButton1);
    layout->addLayout(bottom);

    connect(SBDodaj, &QToolButton::clicked, this, &TfUserzy::SBDodajClick);
    connect(SBEdytuj, &QToolButton::clicked, this, &TfUserzy::SBEdytujClick);
    connect(SBUsun, &QToolButton::clicked, this, &TfUserzy::SBUsunClick);
    connect(Dodajpozycj1, &QAction::triggered, this, &TfUserzy::SBDodajClick);
    connect(Edytujpozycj1, &QAction::triggered, this, &TfUserzy::SBEdytujClick);
    connect(Usupozycj1, &QAction::triggered, this, &TfUserzy::SBUsunClick);
    // Activating a grid row edits it, as Edytuj does.
    connect(m_grid, &GridBinder::rowActivated, this, &TfUserzy::SBEdytujClick);
    connect(SpeedButton1, &QToolButton::clicked, this, &QDialog::accept);
    // activated fires only on a pick made by the user, not on setCurrentIndex, so the code's own
    // index changes never load rights.
    connect(UserID, &QComboBox::activated, this, &TfUserzy::UserIDCloseUp);
    UserID->installEventFilter(this);
    // A connection made again starts with closed datasets: the list shows
    // the accounts anew (a pick that still exists stays).
    connect(&db, &TmyDataBase::reconnected, this, [this] {
        // While the dialog is hidden nothing is reopened; showEvent reopens the accounts anyway.
        if (isVisible())
            reopenUsers();
    });
    // Switching to the rights tab picks the grid's current account and shows its rights; switching
    // away does nothing.
    connect(opcjeTab, &QTabWidget::currentChanged, this, [this](int) {
        if (opcjeTab->currentWidget() == uprawnienia) {
            pickGridUser();
            showRights();
        }
    });
}

void TfUserzy::openUserManagement()
{
    // Rights are reloaded only after the dialog closes, however it was closed.
    exec();
    Rights::refreshLoginState(m_db);
    // Emitted after the reload, so any receiver sees the new state.
    emit loginStateRefreshed();
}

void TfUserzy::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Reset before reopenUsers, so no earlier pick survives the rebuild; the boxes start cleared
    // and disabled.
    UserID->setCurrentIndex(-1);
    clearAndDisableBoxes();
    opcjeTab->setCurrentWidget(Uzytkownicy);
    reopenUsers();
    UserzyGRID->setFocus();
}

bool TfUserzy::eventFilter(QObject *watched, QEvent *event)
{
    // Enter on the rights page means "done", as Escape does everywhere.
    // While the list of UserID is dropped down its keys go to the list, so
    // Enter there picks a user instead.
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            accept();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TfUserzy::clearAndDisableBoxes()
{
    // m_loading is raised around every change the code makes to the boxes; cbClick does nothing
    // while it is set.
    m_loading = true;
    for (QCheckBox *box : cb) {
        box->setChecked(false);
        box->setEnabled(false);
    }
    m_loading = false;
}

void TfUserzy::reopenUsers(const QString &selectName)
{
    // The pick is read before the list is rebuilt, so it can be restored by name.
    const QString picked = pickedUser();
    // The result is not checked; the list is built from whatever rows the dataset then holds.
    m_db.reopenBrowse(m_db.DBFUsers, 121735);
    Dataset *users = m_db.DBFUsers;
    // Moves the dataset's current row to the account just stored or changed.
    if (!selectName.isEmpty())
        users->locate("NAZWA", selectName);

    // The pick list follows the accounts; a pick that still exists stays.
    QStringList names;
    const int col = users->columnIndex("NAZWA");
    for (qsizetype r = 0; r < users->rowCount(); ++r)
        names << users->rows().text(r, col);
    // The previous m_loading is restored, not cleared, so a caller that had set it keeps it set.
    const bool loading = m_loading;
    m_loading = true;
    UserID->clear();
    UserID->addItems(names);
    // findText gives -1 when the picked name is gone, for example after a delete, leaving nobody
    // picked.
    UserID->setCurrentIndex(picked.isEmpty() ? -1 : UserID->findText(picked, Qt::MatchExactly));
    m_loading = loading;
}

// An empty string means nobody is picked.
QString TfUserzy::pickedUser() const { return UserID->currentIndex() >= 0 ? UserID->currentText() : QString(); }

void TfUserzy::pickGridUser()
{
    Dataset *users = m_db.DBFUsers;
    // At eof nobody is picked; otherwise the grid's current account is picked, or nobody if its
    // name is not in the list.
    UserID->setCurrentIndex(users->eof() ? -1 : UserID->findText(users->text("NAZWA"), Qt::MatchExactly));
}

void TfUserzy::UserIDCloseUp() { showRights(); }

void TfUserzy::showRights()
{
    const QString user = pickedUser();
    // With nobody picked, the boxes keep whatever they showed.
    if (user.isEmpty())
        return;
    m_loading = true;
    if (user == kAdminLogin) {
        // The name alone grants everything; the boxes only show it.
        for (QCheckBox *box : cb) {
            box->setChecked(true);
            box->setEnabled(false);
        }
        m_loading = false;
        return;
    }
    // Every box is enabled and cleared before the stored rows tick theirs, so a right removed
    // elsewhere shows unticked.
    for (QCheckBox *box : cb) {
        box->setEnabled(true);
        box->setChecked(false);
    }
    Dataset *rights = m_db.DBFRights;
    rights->setParam("NAZWA", user);
    // A failed read is reported (121755) and leaves every box enabled but unticked.
    if (m_db.reopenBrowse(rights, 121755)) {
        // Each UPR text selects a box by object name, so "7" ticks cb7; a code with no box is
        // skipped.
        for (rights->first(); !rights->eof(); rights->next())
            if (auto *box = findChild<QCheckBox *>("cb" + rights->text("UPR")))
                box->setChecked(true);
    }
    m_loading = false;
}

void TfUserzy::cbClick(int code, bool checked)
{
    // Changes made by the code itself are not written.
    if (m_loading)
        return;
    const QString user = pickedUser();
    if (user.isEmpty())
        return;  // nobody picked (the account was just deleted): nothing to store
    // grant skips a right already held and revoke a missing one, so a repeated click writes
    // nothing twice.
    const auto error = checked ? Rights::grant(m_db, user, code) : Rights::revoke(m_db, user, code);
    if (!error)
        return;
    // The box shows what the database holds, not what was asked for.
    m_loading = true;
    cb[code]->setChecked(!checked);
    m_loading = false;
    // Reported after the box is turned back: 121756 for a failed grant, 121757 for a failed
    // revoke.
    m_db.reportFailure(*error, checked ? 121756 : 121757);
}

void TfUserzy::SBDodajClick()
{
    m_edit.prepareForAdd();
    // A new account may use every module but cannot manage users; it is
    // stored with those rights or not at all.
    const EditWriteFlow flow{[this] { return m_edit.execute(); },
                             [this] {
                                 // Name, password and description are read from the dialog after
                                 // it closes, exactly as typed.
                                 return m_db.tryWriteAll(Rights::newUserStatements(m_db, m_edit.name(), m_edit.password(),
                                                                                   m_edit.description()));
                             },
                             [](const fb::Error &error) {
                                 // SQL code -803 (a duplicate key) is taken as an existing login:
                                 // the handler shows its own warning and returns true. Any other
                                 // error returns false.
                                 if (error.sqlCode() != -803)
                                     return false;
                                 TinfoForm::showInformation(kWarning, "Istnieje już osoba o podanej nazwie login");
                                 return true;
                             },
                             121737, &m_edit};
    // On success the list is reopened on the new name, so the grid and the pick list show it.
    if (flow.run(m_db))
        reopenUsers(m_edit.name());
}

void TfUserzy::SBEdytujClick()
{
    Dataset *users = m_db.DBFUsers;
    // No current account, as in an empty list: nothing to edit.
    if (users->eof())
        return;
    const QString name = users->text("NAZWA");
    // The stored password fills both password fields, so saving without touching them keeps it.
    m_edit.prepareForEdit(name, users->text("HASLO"), users->text("OPIS"));
    const EditWriteFlow flow{[this] { return m_edit.execute(); },
                             [this, &name] {
                                 return m_db.tryWrite(m_db.DBFUUsers.updateSql,
                                                      {{"NAZWA", name},
                                                       {"HASLO", m_edit.password()},
                                                       {"OPIS", m_edit.description()}},
                                                      true);
                             },
                             {}, 121741, &m_edit};
    if (flow.run(m_db))
        reopenUsers(name);
}

void TfUserzy::SBUsunClick()
{
    Dataset *users = m_db.DBFUsers;
    if (users->eof())
        return;
    const QString name = users->text("NAZWA");
    // The SUPERVISOR flag, not the name, protects the account; " T " counts as set after trimming.
    if (users->text("SUPERVISOR").trimmed() == "T") {
        TinfoForm::showInformation(kWarning, "Nie można usunąć konta admin");
        return;
    }
    // Compared with the logged-in login, so nobody can delete their own account.
    if (name == LoginState::current().login) {
        TinfoForm::showInformation(kWarning, "Nie można usunąć konta dla zalogowanego użytkownika.");
        return;
    }
    if (!TquestionForm::ask("Pytanie", "Czy usunąć wskazanego użytkownika?"))
        return;
    // The account and its rights go together or not at all.
    if (const auto error = m_db.tryWriteAll({{m_db.DBFUUsers.deleteSql, {{"NAZWA", name}}, true},
                                             {m_db.DBFUAllRights.deleteSql, {{"NAZWA", name}}}}))
        m_db.reportFailure(*error, 121742);
    // Cleared first so the deleted name does not stay picked; the boxes keep what they showed, and
    // cbClick stores nothing while nobody is picked.
    UserID->setCurrentIndex(-1);
    reopenUsers();
}
