/*
 * Turns the UPRAWNIENIA rows of a login into LoginState flags and switches named commands on or
 * off from those flags. It also writes grants, revocations and new accounts through the data
 * module. loadUserRights fills the flags. applyUserRights then walks a fixed rule table and finds
 * each command by object name under the given roots, so it only reflects rights that are already
 * loaded. refreshLoginState re-reads the description and calls loadUserRights again.
 */
#include "Rights.h"

#include "data/TmyDataBase.h"

#include <QAction>
#include <QObject>
#include <QWidget>

namespace Rights {

namespace {

// Compared exactly, case included; only this spelling skips the table.
const QString kAdminLogin = QStringLiteral("admin");

// One line of the rule: the commands and every code they need. Commands
// with `neverEnable` are only ever switched off (the hidden survey entries).
struct Rule {
    QStringList names;
    QList<int> codes;
    bool neverEnable = false;
};

// In the order the rule has always run; the order matters only where a
// window would show intermediate states, but keeping it costs nothing.
const QList<Rule> &rules()
{
    // Each rule needs all of its codes; a rule with an empty code list would leave its commands
    // enabled.
    static const QList<Rule> table = {
        {{"menuUsers", "menuInstalujDodatki"}, {Administrator}},
        {{"SBKatalog", "menuKatalog"}, {KatalogOdczyt}},
        {{"SBBudzet", "menuBudzet"}, {BudzetOdczyt}},
        {{"SBOrganizacja", "menuOrganizacja"}, {OrganizacjaOdczyt}},
        {{"SBWymagania", "menuWymagania"}, {WymaganiaOdczyt}},
        {{"SBRaporty", "menuRaporty"}, {Raporty}},
        {{"SBOsobowa", "menuOsobowa", "SBBiblioteka", "menuDictionary"}, {BibliotekaOdczyt}},
        {{"SBAnkiety", "menuAnkiety"}, {BibliotekaOdczyt}, true},
        // Importing and editing dictionaries need reading as well as writing.
        {{"menuImportujPracownikow", "DodajButton", "EdytujButton", "UsunButton", "KopiujButton", "Dodajpozycje1",
          "EdytujPozycje1", "UsunPozycje1", "KopiujPozycje1"},
         {BibliotekaOdczyt, BibliotekaZapis}},
        {{"menuShowNotes"}, {Notatnik}},
    };
    return table;
}

// Objects that are neither a widget nor an action are left untouched.
void setEnabled(QObject *object, bool enabled)
{
    if (auto *widget = qobject_cast<QWidget *>(object))
        widget->setEnabled(enabled);
    else if (auto *action = qobject_cast<QAction *>(object))
        action->setEnabled(enabled);
}

// Takes the root itself when it carries the name, then every descendant of that name, since
// findChildren searches recursively. Null roots are skipped, and an object reachable from two
// given roots is listed twice.
QList<QObject *> named(const QList<QObject *> &roots, const QString &name)
{
    QList<QObject *> found;
    for (QObject *root : roots) {
        if (!root)
            continue;
        if (root->objectName() == name)
            found << root;
        found << root->findChildren<QObject *>(name);
    }
    return found;
}

}  // namespace

void loadUserRights(TmyDataBase &db, LoginState &state)
{
    // admin gets every flag, Administrator included, with no database read.
    if (state.login == kAdminLogin) {
        state.rights.fill(true);
        return;
    }
    // Cleared first so flags never carry over from an earlier login; if the read fails, the user
    // holds no rights.
    state.clearRights();
    Dataset *ds = db.DBFRights;
    ds->setParam("NAZWA", state.login);
    if (!db.reopenBrowse(ds, 121842))
        return;
    for (ds->first(); !ds->eof(); ds->next()) {
        bool ok = false;
        // Non-numeric text and codes outside 0..100 are ignored. For example, "12" sets flag 12,
        // while "x" or "150" sets nothing.
        const int code = ds->text("UPR").toInt(&ok);
        if (ok && code >= 0 && code < LoginState::kRightCount)
            state.rights[size_t(code)] = true;
    }
}

void applyUserRights(const QList<QObject *> &roots, const LoginState &state)
{
    for (const Rule &rule : rules()) {
        // true only if every code of the rule is held; for example, the dictionary edit commands
        // need both 9 and 10.
        bool held = true;
        for (int code : rule.codes)
            held = held && state.hasRight(code);
        for (const QString &name : rule.names) {
            for (QObject *object : named(roots, name)) {
                // With neverEnable, a held right leaves the command as it was, while a missing one
                // still disables it.
                if (!rule.neverEnable)
                    setEnabled(object, true);
                if (!held)
                    setEnabled(object, false);
            }
        }
    }
}

std::optional<fb::Error> grant(TmyDataBase &db, const QString &user, int code)
{
    // The code is stored in UPR as decimal text, the same form loadUserRights parses back.
    const QString upr = QString::number(code);
    // Through the data module's write, so a connection lost meanwhile is
    // made again first, and one lost now is noted like any other.
    return db.tryWriteWith([&](fb::Transaction &tra, fb::Statement &stmt) {
        // At most one row is fetched; any row means the right is held, and nothing is inserted.
        stmt.prepare(tra, db.DBFFindRights->sql());
        stmt.bind("NAZWA", user);
        stmt.bind("UPR", upr);
        fb::ResultSet held;
        stmt.fetch(held, 1);
        // Closed before the same statement is prepared again for the insert.
        stmt.close();
        if (held.rowCount() > 0)
            return;
        stmt.prepare(tra, db.DBFURights.insertSql);
        stmt.bind("NAZWA", user);
        stmt.bind("UPR", upr);
        stmt.execute();
    });
}

std::optional<fb::Error> revoke(TmyDataBase &db, const QString &user, int code)
{
    return db.tryWrite(db.DBFURights.deleteSql, {{"NAZWA", user}, {"UPR", QString::number(code)}});
}

QList<WriteStep> newUserStatements(TmyDataBase &db, const QString &user, const QString &password,
                                  const QString &description)
{
    // The account insert comes first, then every right row under the name is deleted, then the
    // fresh inserts follow, so stale rows cannot clash with the new ones.
    QList<WriteStep> statements = {
        {db.DBFUUsers.insertSql, {{"NAZWA", user}, {"HASLO", password}, {"OPIS", description}}},
        {db.DBFUAllRights.deleteSql, {{"NAZWA", user}}},
    };
    // Codes KatalogOdczyt (1) to LastCode (12) give twelve inserts; Administrator (0) is left out.
    for (int code = KatalogOdczyt; code <= LastCode; ++code)
        statements.append({db.DBFURights.insertSql, {{"NAZWA", user}, {"UPR", QString::number(code)}}});
    return statements;
}

void refreshLoginState(TmyDataBase &db, LoginState &state)
{
    Dataset *ds = db.DBFUser;
    ds->setParam("NAZWA", state.login);
    // The description stays as it was when the read fails or the account has no row; the rights
    // are reloaded either way.
    if (db.reopenBrowse(ds, 121836) && ds->rowCount() > 0) {
        ds->first();
        state.description = ds->text("OPIS");
    }
    loadUserRights(db, state);
}

}  // namespace Rights
