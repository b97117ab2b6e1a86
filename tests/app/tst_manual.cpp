// The user's manual against the running program: every control the manual
// names in quotes is found under that name among the program's windows.

#include "data/ConnectionStore.h"
#include "data/IniFile.h"
#include "extras/archiwum/uArchiwum.h"
#include "support/ProgramStart.h"
#include "support/TestEnvironment.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QFile>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QRegularExpression>
#include <QSet>
#include <QTabBar>
#include <QTreeWidget>
#include <algorithm>
#include <memory>

namespace {

// Quoted or listed phrases of the manual that are no control: texts the
// program shows in cells, reports and messages, what the user types, the
// parts of the main window and the troubles of the last chapter.
const QSet<QString> kNotControls = {
    "do DD.MM.RRRR", "wygasło DD.MM.RRRR", "brak", "plan …", "bezterminowo", "do uzupełnienia / wymagane",
    "(nie udało się odczytać)", "Pozostalo …", "Przekroczono o …", "Niepoprawny format arkusza .CSV",
    "Uwaga", "Błąd bazy danych", "T", ";",
    "Zaimportowano?", "Ok", "Błędy",
    "tabeli modułu", "menu", "paska stanu",
    "Program nie łączy się z bazą", "Program uruchomiony drugi raz",
};

// A control's text as the manual writes it: without the accelerator mark,
// the shortcut of a menu item, padding, a trailing colon or the dots of a
// button that opens a further window.
QString plain(QString text)
{
    text.replace("&&", "\x01").remove('&').replace('\x01', '&');
    text = text.section('\t', 0, 0).simplified();
    for (const QString &tail : {QStringLiteral("..."), QStringLiteral("…"), QStringLiteral(":")})
        if (text.endsWith(tail) && text.size() > tail.size())
            text.chop(tail.size());
    return text.trimmed();
}

struct ProgramTexts {
    QSet<QString> moduleButtons;  // the module bar
    QSet<QString> commandButtons;  // the command bar under the grid
    QSet<QString> buttons;
    QSet<QString> menus;  // menu titles and items
    QSet<QString> any;

    void add(QSet<QString> &kind, const QString &text)
    {
        const QString t = plain(text);
        if (t.isEmpty())
            return;
        kind.insert(t);
        any.insert(t);
    }

    void collect()
    {
        const QWidgetList widgets = QApplication::allWidgets();
        for (QWidget *w : widgets) {
            add(any, w->windowTitle());
            for (QAction *a : w->actions())
                add(menus, a->text());
            if (auto *m = qobject_cast<QMenu *>(w))
                add(menus, m->title());
            if (auto *b = qobject_cast<QAbstractButton *>(w)) {
                add(buttons, b->text());
                QWidget *bar = b->parentWidget();
                if (bar && bar->objectName() == "moduleBar")
                    add(moduleButtons, b->text());
                if (bar && bar->objectName() == "bottomEditPanel")
                    add(commandButtons, b->text());
            }
            if (auto *l = qobject_cast<QLabel *>(w))
                add(any, l->text());
            if (auto *g = qobject_cast<QGroupBox *>(w))
                add(any, g->title());
            if (auto *t = qobject_cast<QTabBar *>(w))
                for (int i = 0; i < t->count(); ++i)
                    add(any, t->tabText(i));
        }
    }
};

struct Quoted {
    QString phrase;
    QString kind;  // "module", "command", "button", "menu" or "" for any control
    int line;
};

// The manual's quoted names with what the words before them say they are:
// "moduł „…”" a module button, "przycisk „…”" a button, "menu „…” › „…”"
// menu items, the list lines of the module and command bars their buttons;
// the bold entries of the option and help lists name controls as well.
QList<Quoted> quotedNames(const QString &manual)
{
    static const QRegularExpression quote(QStringLiteral("„([^”]*)”"));
    static const QRegularExpression bold(QStringLiteral("^- \\*\\*([^*„]+)\\*\\*"));
    QList<Quoted> out;
    const QStringList lines = manual.split('\n');
    for (int n = 0; n < lines.size(); ++n) {
        const QString &line = lines.at(n);
        QString lineKind;
        if (line.startsWith("- **paska modułów**"))
            lineKind = "module";
        else if (line.startsWith("- **paska poleceń**"))
            lineKind = "command";
        QString chainKind;
        int chainEnd = -1;
        for (auto it = quote.globalMatch(line); it.hasNext();) {
            const auto m = it.next();
            const QString before = line.left(m.capturedStart()).trimmed();
            const QString word = before.section(' ', -1).toLower();
            QString kind;
            if (before.endsWith("›") && chainEnd >= 0 && line.mid(chainEnd, m.capturedStart() - chainEnd).trimmed() == "›")
                kind = chainKind == "menu" ? "menu" : QString();
            else if (!lineKind.isEmpty())
                kind = lineKind;
            else if (word.startsWith("moduł") || word == "module")
                kind = "module";
            else if (word.startsWith("przycisk"))
                kind = "button";
            else if (word == "menu")
                kind = "menu";
            if (!before.endsWith("›"))
                chainKind = kind;
            chainEnd = m.capturedEnd();
            out.append({m.captured(1), kind, n + 1});
        }
        const auto b = bold.match(line);
        if (b.hasMatch() && !lineKind.isEmpty())
            continue;
        if (b.hasMatch() && n > 0)
            out.append({b.captured(1).trimmed(), QString(), n + 1});
    }
    return out;
}

}  // namespace

class TestManual : public QObject {
    Q_OBJECT

    std::unique_ptr<TestEnvironment> env;

private slots:
    void init()
    {
        env = std::make_unique<TestEnvironment>();
        ProgramStart::resetProgramState();
        QVERIFY(env->createDatabase(env->path("demo.fdb"), true));
        QVERIFY(ConnectionStore::write({env->path("demo.fdb"), "SYSDBA", "x"}));
        IniFile ini(env->dataDir() + "/Trenova.ini");
        ini.writeBool("OPTIONS", "PokazujPoradeDnia", false);
        QVERIFY(ini.save());
    }
    void cleanup()
    {
        UserSteps::cancelPending();
        MessageBoxTestHook::disable();
        env.reset();
    }

    // Every name the manual quotes is on a control of the program after a
    // login: module buttons on the module bar, the commands under the grid
    // on the command bar, buttons on buttons, menu entries in the menus.
    void everyQuotedNameIsOnTheProgramsControls()
    {
        QFile file(QStringLiteral(TRENOVA_MANUAL));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QList<Quoted> names = quotedNames(QString::fromUtf8(file.readAll()));
        QVERIFY(names.size() > 50);

        ProgramStart s;
        onModalWindowNamed("fKoniecWaznosci", [](QWidget *w) { w->close(); });
        QVERIFY(s.logIn());
        TfArchiwum archive(env->path("demo.fdb"), "SYSDBA", "x");
        ProgramTexts texts;
        texts.collect();

        QStringList missing;
        int modules = 0, commands = 0;
        for (const Quoted &q : names) {
            if (kNotControls.contains(q.phrase))
                continue;
            const QString name = plain(q.phrase);
            const QSet<QString> &where = q.kind == "module"    ? texts.moduleButtons
                                         : q.kind == "command" ? texts.commandButtons
                                         : q.kind == "button"  ? texts.buttons
                                         : q.kind == "menu"    ? texts.menus
                                                               : texts.any;
            modules += q.kind == "module";
            commands += q.kind == "command";
            // "… na … dni przed": the texts around a field, each on a control.
            const QStringList parts = name.split(QStringLiteral("…"), Qt::SkipEmptyParts);
            const bool found = std::all_of(parts.begin(), parts.end(),
                                           [&where](const QString &part) { return where.contains(part.trimmed()); });
            if (!found)
                missing << QStringLiteral("line %1: „%2” (%3)").arg(q.line).arg(q.phrase, q.kind.isEmpty() ? "control" : q.kind);
        }
        QVERIFY2(missing.isEmpty(), qPrintable("\n" + missing.join('\n')));
        // The lists of both bars were read as such.
        QVERIFY(modules >= 7);
        QVERIFY(commands >= 8);
        QVERIFY(texts.moduleButtons.contains("Organizowanie"));
    }
};

QTEST_MAIN(TestManual)
#include "tst_manual.moc"
