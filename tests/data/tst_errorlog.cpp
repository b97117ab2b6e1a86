#include "support/HostileFiles.h"
#include "support/TestEnvironment.h"

#include "data/ErrorLog.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtTest>
#include <memory>
#include <sys/stat.h>

class TstErrorLog : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<TestEnvironment> m_env;

private slots:
    void initTestCase()
    {
        m_env = std::make_unique<TestEnvironment>();
        // The umask most logins have: the log is still for the whole group.
        ::umask(022);
    }

    void init() { m_env->clearErrorLog(); }

    void newLogIsGroupWritable()
    {
        ErrorLog::append(QStringLiteral("pierwszy wpis"));
        struct stat info {};
        QCOMPARE(::stat(QFile::encodeName(m_env->errorLog()).constData(), &info), 0);
        QCOMPARE(QString::number(info.st_mode & 07777, 8), QStringLiteral("660"));
        ErrorLog::append(QStringLiteral("drugi wpis"));
        QCOMPARE(m_env->readErrorLog().count(QLatin1Char('\n')), 2);
    }

    void everyEntryIsOneLine_data()
    {
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("written");
        QTest::newRow("one line") << QStringLiteral("Brak połączenia") << QStringLiteral("Brak połączenia");
        QTest::newRow("server lines") << QStringLiteral("Dynamic SQL Error\n-SQL error code = -204\n-Table unknown")
                                      << QStringLiteral("Dynamic SQL Error | -SQL error code = -204 | -Table unknown");
        QTest::newRow("CR LF and blank lines") << QStringLiteral("a\r\n\r\nb\rc\n") << QStringLiteral("a | b | c");
    }
    void everyEntryIsOneLine()
    {
        QFETCH(QString, message);
        QFETCH(QString, written);
        ErrorLog::append(ErrorLog::codedLine(36, message));
        const QString log = m_env->readErrorLog();
        QCOMPARE(log.count(QLatin1Char('\n')), 1);
        QVERIFY(!log.contains(QLatin1Char('\r')));
        QVERIFY2(log.endsWith(QStringLiteral("  [0000000036]  ") + written + QLatin1Char('\n')), qPrintable(log));
    }

    void logThatIsNotARegularFileIsLeftAlone_data()
    {
        using namespace HostileFiles;
        addRows({Fifo, LinkToFile, HardLink, Folder});
    }
    void logThatIsNotARegularFileIsLeftAlone()
    {
        QFETCH(int, kind);
        const auto k = HostileFiles::Kind(kind);
        const QString other = m_env->path(QStringLiteral("cudzy.log"));
        const QByteArray content = "cudze wpisy\n";
        QVERIFY(HostileFiles::plant(k, m_env->errorLog(), other, content));
        {
            const HangGuard guard("appending to the error log");
            ErrorLog::append(QStringLiteral("wpis"));
        }
        QVERIFY(HostileFiles::unchanged(k, m_env->errorLog(), other, content));
        QFile::remove(other);
        QDir(m_env->errorLog()).removeRecursively();
    }

    // The log's folder made a link to a folder of someone else's: nothing
    // is created or appended there.
    void aLinkedLogFolderIsLeftAlone()
    {
        const QString debug = QFileInfo(m_env->errorLog()).absolutePath();
        const QString elsewhere = m_env->path(QStringLiteral("cudzy-folder"));
        QVERIFY(QDir().mkpath(elsewhere));
        QFile other(elsewhere + QStringLiteral("/error.log"));
        QVERIFY(other.open(QIODevice::WriteOnly));
        other.write("cudze wpisy\n");
        other.close();
        QVERIFY(QDir(debug).removeRecursively());
        QVERIFY(QFile::link(elsewhere, debug));
        ErrorLog::append(QStringLiteral("wpis"));
        QVERIFY(other.open(QIODevice::ReadOnly));
        QCOMPARE(other.readAll(), QByteArray("cudze wpisy\n"));
        QVERIFY(QFile::remove(debug));
        QVERIFY(QDir().mkpath(debug));
    }
};

QTEST_GUILESS_MAIN(TstErrorLog)
#include "tst_errorlog.moc"
