// The archiving tool's window: a backup of a real database with gbak, the
// list of backups, a restore into a new file, and the refusals.

#include "support/MessageBoxTestSupport.h"
#include "support/TestEnvironment.h"
#include "support/UserSteps.h"

#include "access/LoginState.h"
#include "access/Rights.h"
#include "data/AppPaths.h"
#include "data/ConnectionStore.h"
#include "data/TmyDataBase.h"
#include "data/fb/FbClient.h"
#include "extras/ExtrasMenus.h"
#include "extras/archiwum/ArchiveAccess.h"
#include "extras/archiwum/Archiver.h"
#include "extras/archiwum/uArchiwum.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QScopeGuard>
#include <QHeaderView>
#include <QTreeWidget>
#include <QtTest>
#include <grp.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Every row of every table of the database, as text, in a fixed order.
QMap<QString, QStringList> contents(const QString &file)
{
    QMap<QString, QStringList> result;
    fb::Attachment att;
    att.attach(file, "SYSDBA", "masterkey");
    fb::Transaction tra(att, fb::TxMode::ReadOnlyCommitted);
    tra.start();
    fb::ResultSet tables;
    {
        fb::Statement st(att);
        st.prepare(tra, "SELECT RDB$RELATION_NAME FROM RDB$RELATIONS WHERE RDB$SYSTEM_FLAG = 0 "
                        "AND RDB$VIEW_BLR IS NULL ORDER BY 1");
        st.fetchAll(tables);
    }
    for (qsizetype t = 0; t < tables.rowCount(); ++t) {
        const QString table = tables.text(t, 0).trimmed();
        fb::Statement st(att);
        st.prepare(tra, "SELECT * FROM " + table);
        fb::ResultSet rows;
        st.fetchAll(rows);
        QStringList lines;
        for (qsizetype r = 0; r < rows.rowCount(); ++r) {
            QStringList cells;
            for (int c = 0; c < rows.columnCount(); ++c)
                cells << (rows.isNull(r, c) ? QStringLiteral("<null>") : rows.text(r, c));
            lines << cells.join('|');
        }
        lines.sort();
        result[table] = lines;
    }
    tra.commit();
    att.detach();
    return result;
}

// Makes the folder unwritable even for the root account; false when this
// machine offers no way to.
bool makeUnwritable(const QString &folder, bool on)
{
    if (on) {
        QFile(folder).setPermissions(QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        QFile probe(folder + "/probe");
        if (!probe.open(QIODevice::WriteOnly))
            return true;
        probe.remove();
        return QProcess::execute("chattr", {"+i", folder}) == 0 && !QFile(folder + "/probe").open(QIODevice::WriteOnly);
    }
    QProcess::execute("chattr", {"-i", folder});
    return QFile(folder).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

}  // namespace

class TstArchiwum : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<TestEnvironment> m_env;
    std::unique_ptr<MessageBoxHookScope> m_boxes;
    QString m_database;
    QString m_folder;

    void chooseFolder(TfArchiwum &window, const QString &folder)
    {
        typeInto(window.folderKopii, folder);
        QTest::keyClick(window.folderKopii, Qt::Key_Return);
    }

    QStringList filesIn(const QString &folder) const
    {
        return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
    }

private slots:
    void initTestCase()
    {
        m_env = std::make_unique<TestEnvironment>();
        m_database = m_env->path("demo.fdb");
        QVERIFY(m_env->createDatabase(m_database, true));
    }

    void init()
    {
        m_boxes = std::make_unique<MessageBoxHookScope>();
        m_folder = m_env->path("kopie");
        QDir(m_folder).removeRecursively();
        QVERIFY(QDir().mkpath(m_folder));
    }

    void cleanup()
    {
        makeUnwritable(m_folder, false);
        m_boxes.reset();
    }

    void aBackupRestoredIntoANewFileHasEveryRow()
    {
        TfArchiwum window(m_database, "SYSDBA", "masterkey");
        window.show();
        chooseFolder(window, m_folder);
        QTest::mouseClick(window.utworzKopie, Qt::LeftButton);
        QVERIFY2(m_boxes->records().isEmpty(), qPrintable(MessageBoxTestHook::lastText()));
        const QStringList made = filesIn(m_folder);
        QCOMPARE(made.size(), 1);
        QVERIFY(QRegularExpression("^trenova-\\d{8}-\\d{6}\\.fbk$").match(made.first()).hasMatch());
        QCOMPARE(window.kopie->topLevelItemCount(), 1);
        QCOMPARE(window.kopie->topLevelItem(0)->text(0), made.first());
        // The date and the size are shown whole under whole titles.
        for (int c : {1, 2}) {
            const QTreeWidgetItem *item = window.kopie->topLevelItem(0);
            const int text = qMax(window.kopie->fontMetrics().horizontalAdvance(item->text(c)),
                                  window.kopie->header()->fontMetrics().horizontalAdvance(window.kopie->headerItem()->text(c)));
            QTRY_VERIFY2(window.kopie->columnWidth(c) > text + 4,
                         qPrintable(QString("%1: %2 <= %3").arg(c).arg(window.kopie->columnWidth(c)).arg(text)));
        }

        const QString restored = m_env->path("odtworzona.fdb");
        window.askNewDatabase = [&](QWidget *, const QString &) { return restored; };
        MessageBoxTestHook::queueAnswer(true);
        QTest::mouseClick(window.odtworz, Qt::LeftButton);
        QCOMPARE(MessageBoxTestHook::lastTitle(), QStringLiteral("Informacja"));

        const auto before = contents(m_database);
        const auto after = contents(restored);
        QVERIFY(before.size() > 5);
        QVERIFY(before.value("PRACOWNICY").size() > 0);
        QCOMPARE(after, before);
    }

    // A backup holds every user's password: it is for its owner and the
    // group sharing the program's data directory (trenova), or, where that
    // group cannot be given to it, for the owner alone.
    void aBackupIsReadableByItsOwnerAndTheProgramsGroupOnly_data()
    {
        QTest::addColumn<bool>("dataDirectory");
        QTest::newRow("the data directory's group") << true;
        QTest::newRow("no data directory") << false;
    }

    void aBackupIsReadableByItsOwnerAndTheProgramsGroupOnly()
    {
        QFETCH(bool, dataDirectory);
        // A group of this process other than its own, as trenova is to a
        // member of it.
        gid_t group = getegid();
        if (geteuid() == 0) {
            if (const struct group *users = getgrnam("users"))
                group = users->gr_gid;
        } else {
            gid_t groups[64];
            const int n = getgroups(64, groups);
            for (int i = 0; i < n; ++i)
                if (groups[i] != getegid())
                    group = groups[i];
        }
        if (dataDirectory && group == getegid())
            QSKIP("this process belongs to no second group");
        const QByteArray dataDir = qgetenv("TRENOVA_DATA_DIR");
        auto restore = qScopeGuard([&] {
            qputenv("TRENOVA_DATA_DIR", dataDir);
            AppPaths::resetForTests();
        });
        if (dataDirectory) {
            QCOMPARE(::chown(QFile::encodeName(AppPaths::dataDirectory()).constData(), uid_t(-1), group), 0);
        } else {
            qputenv("TRENOVA_DATA_DIR", QFile::encodeName(m_env->path("brak-katalogu")));
            AppPaths::resetForTests();
        }

        TfArchiwum window(m_database, "SYSDBA", "masterkey");
        window.show();
        chooseFolder(window, m_folder);
        QTest::mouseClick(window.utworzKopie, Qt::LeftButton);
        QVERIFY2(m_boxes->records().isEmpty(), qPrintable(MessageBoxTestHook::lastText()));
        const QStringList made = filesIn(m_folder);
        QCOMPARE(made.size(), 1);
        struct stat info {};
        QCOMPARE(::stat(QFile::encodeName(m_folder + "/" + made.first()).constData(), &info), 0);
        if (dataDirectory) {
            QCOMPARE(info.st_gid, group);
            QCOMPARE(info.st_mode & 07777, mode_t(0640));
        } else {
            QCOMPARE(info.st_mode & 07777, mode_t(0600));
        }
    }

    // The tool asks who is there: an administrator of the program gets the
    // window (and the database file, which the login let go of), anyone
    // else is told and gets none.
    void onlyAnAdministratorOpensTheTool_data()
    {
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("password");
        QTest::addColumn<bool>("opens");
        QTest::newRow("admin") << "admin" << "mrowa" << true;
        QTest::newRow("administrator's right") << "ola" << "haslo-oli" << true;
        QTest::newRow("every other right") << "jan" << "haslo-jana" << false;
    }

    void onlyAnAdministratorOpensTheTool()
    {
        QFETCH(QString, user);
        QFETCH(QString, password);
        QFETCH(bool, opens);
        {
            TmyDataBase db;
            QVERIFY(db.connect(m_database, "SYSDBA", "masterkey"));
            for (const auto &[name, secret] : {std::pair{"jan", "haslo-jana"}, std::pair{"ola", "haslo-oli"}})
                QVERIFY(!db.tryWriteAll(Rights::newUserStatements(db, name, secret, name)));
            QVERIFY(!Rights::grant(db, "ola", Rights::Administrator));
        }
        auto users = qScopeGuard([&] {
            TmyDataBase db;
            if (db.connect(m_database, "SYSDBA", "masterkey"))
                db.tryWriteAll({{"DELETE FROM UPRAWNIENIA", {}}, {"DELETE FROM USERZY WHERE SUPERVISOR='N'", {}}});
        });
        QVERIFY(ConnectionStore::write({m_database, "SYSDBA", "masterkey"}));
        LoginState::current() = LoginState();

        onModalWindowNamed("fLogin", [&](QWidget *login) {
            typeInto(login->findChild<QLineEdit *>("user"), user);
            typeInto(login->findChild<QLineEdit *>("pwd"), password);
            click(login, "SpeedButton4");
        });
        int exitCode = -1;
        const std::unique_ptr<TfArchiwum> window = ArchiveAccess::open({"sejfix", "TR"}, exitCode);
        QCOMPARE(bool(window), opens);
        if (!opens) {
            QCOMPARE(exitCode, 1);
            QCOMPARE(MessageBoxTestHook::lastText(), ExtrasMenus::kArchiveForAdministrators);
            return;
        }
        QCOMPARE(exitCode, 0);
        QVERIFY(m_boxes->records().isEmpty());
        window->show();
        chooseFolder(*window, m_folder);
        QTest::mouseClick(window->utworzKopie, Qt::LeftButton);
        QVERIFY2(m_boxes->records().isEmpty(), qPrintable(MessageBoxTestHook::lastText()));
        QCOMPARE(filesIn(m_folder).size(), 1);
    }

    void aFailedBackupSaysWhyAndLeavesNoFile_data()
    {
        QTest::addColumn<QString>("database");
        QTest::addColumn<bool>("unwritable");
        QTest::addColumn<QString>("message");
        QTest::newRow("unwritable folder") << "demo.fdb" << true << "Nie można zapisać w folderze";
        QTest::newRow("missing database") << "brak.fdb" << false << "Kopia nie została wykonana. Nie można otworzyć";
    }

    void aFailedBackupSaysWhyAndLeavesNoFile()
    {
        QFETCH(QString, database);
        QFETCH(bool, unwritable);
        QFETCH(QString, message);
        if (unwritable && !makeUnwritable(m_folder, true))
            QSKIP("no way to make a folder unwritable here");
        TfArchiwum window(m_env->path(database), "SYSDBA", "masterkey");
        window.show();
        chooseFolder(window, m_folder);
        QTest::mouseClick(window.utworzKopie, Qt::LeftButton);
        QCOMPARE(MessageBoxTestHook::lastTitle(), QStringLiteral("Błąd"));
        QVERIFY2(MessageBoxTestHook::lastText().startsWith(message), qPrintable(MessageBoxTestHook::lastText()));
        QCOMPARE(filesIn(m_folder), QStringList());
        QCOMPARE(window.kopie->topLevelItemCount(), 0);
    }

    // gbak follows a link at the name it writes to. Another member who
    // plants links at the names a backup of the next minute would be
    // written under beside its final name gets nothing written through them.
    void aBackupIsNotWrittenThroughPlantedLinks()
    {
        const QString decoy = m_env->path("cudzy.txt");
        QFile f(decoy);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("cudza treść");
        f.close();
        const QDateTime now = QDateTime::currentDateTime();
        for (int s = 0; s < 60; ++s)
            QVERIFY(QFile::link(decoy, m_folder + "/" + Archiver::backupName(now.addSecs(s)) + ".niepelna"));
        TfArchiwum window(m_database, "SYSDBA", "masterkey");
        window.show();
        chooseFolder(window, m_folder);
        QTest::mouseClick(window.utworzKopie, Qt::LeftButton);
        QVERIFY2(m_boxes->records().isEmpty(), qPrintable(MessageBoxTestHook::lastText()));
        QCOMPARE(window.kopie->topLevelItemCount(), 1);
        QVERIFY(QFileInfo(m_folder + "/" + window.kopie->topLevelItem(0)->text(0)).size() > 1000);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), QByteArray("cudza treść"));
        // Only the links are left beside the backup.
        const QStringList others = QDir(m_folder).entryList(QDir::Files | QDir::Hidden | QDir::System
                                                            | QDir::NoDotAndDotDot);
        QCOMPARE(others.size(), 61);
    }

    void aRestoreNeverOverwritesADatabase_data()
    {
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("message");
        QTest::newRow("the live database") << "demo.fdb" << "Nie można odtworzyć kopii do bazy danych, na której pracuje";
        QTest::newRow("an existing file") << "inna.fdb" << "Plik ";
    }

    void aRestoreNeverOverwritesADatabase()
    {
        QFETCH(QString, target);
        QFETCH(QString, message);
        QFile other(m_env->path("inna.fdb"));
        QVERIFY(other.open(QIODevice::WriteOnly | QIODevice::Truncate));
        other.write("inna baza");
        other.close();

        TfArchiwum window(m_database, "SYSDBA", "masterkey");
        window.show();
        chooseFolder(window, m_folder);
        QTest::mouseClick(window.utworzKopie, Qt::LeftButton);
        QCOMPARE(window.kopie->topLevelItemCount(), 1);
        // The backup itself moves the database's counters; from here on nothing may.
        const QByteArray liveBefore = [&] { QFile f(m_database); f.open(QIODevice::ReadOnly); return f.readAll(); }();
        window.askNewDatabase = [&](QWidget *, const QString &) { return m_env->path(target); };
        MessageBoxTestHook::queueAnswer(true);
        QTest::mouseClick(window.odtworz, Qt::LeftButton);
        QCOMPARE(MessageBoxTestHook::lastTitle(), QStringLiteral("Błąd"));
        QVERIFY2(MessageBoxTestHook::lastText().startsWith(message), qPrintable(MessageBoxTestHook::lastText()));
        QFile live(m_database);
        QVERIFY(live.open(QIODevice::ReadOnly));
        QCOMPARE(live.readAll(), liveBefore);
        QVERIFY(other.open(QIODevice::ReadOnly));
        QCOMPARE(other.readAll(), QByteArray("inna baza"));
    }
};

QTEST_MAIN(TstArchiwum)
#include "tst_archiwum.moc"
