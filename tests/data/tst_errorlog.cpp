/*
 * Tests the error log and the Polish wording of system errors. Appends must create a
 * group-writable log, fold multi-line messages into one coded line, and leave untouched any log
 * path or log folder that is not a plain file or folder of its own. The log's folder and every
 * other path come from one TestEnvironment built in initTestCase, and init calls clearErrorLog
 * before each test so counts see only that test's entries.
 */
#include "support/HostileFiles.h"
#include "support/TestEnvironment.h"

#include "data/ErrorLog.h"
#include "data/SafeFile.h"
#include "data/SystemErrors.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstring>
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
        // Masking with 07777 keeps every permission bit, and base 8 prints 0660 as "660". Under
        // umask 022 a plain 0666 create would give 644, so 660 shows the mode is set on purpose.
        QCOMPARE(QString::number(info.st_mode & 07777, 8), QStringLiteral("660"));
        ErrorLog::append(QStringLiteral("drugi wpis"));
        // The second append must go to the same file, leaving exactly two newline-ended lines.
        QCOMPARE(m_env->readErrorLog().count(QLatin1Char('\n')), 2);
    }

    void everyEntryIsOneLine_data()
    {
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("written");
        QTest::newRow("one line") << QStringLiteral("Brak połączenia") << QStringLiteral("Brak połączenia");
        QTest::newRow("server lines") << QStringLiteral("Dynamic SQL Error\n-SQL error code = -204\n-Table unknown")
                                      << QStringLiteral("Dynamic SQL Error | -SQL error code = -204 | -Table unknown");
        // CR LF, a bare CR and a bare LF each end a line, while blank and trailing empty lines are
        // dropped. So "a\r\n\r\nb\rc\n" becomes "a | b | c".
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
        // The code 36 appears as [0000000036], zero-padded to ten digits with two spaces on each
        // side. endsWith is used because other text comes before the code on the line.
        QVERIFY2(log.endsWith(QStringLiteral("  [0000000036]  ") + written + QLatin1Char('\n')), qPrintable(log));
    }

    void logThatIsNotARegularFileIsLeftAlone_data()
    {
        using namespace HostileFiles;
        // Each row carries an int "kind" column, read back at the fetch below.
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
            // Opening a FIFO for writing blocks until a reader appears, so the guard covers only
            // the append that could hang.
            const HangGuard guard("appending to the error log");
            ErrorLog::append(QStringLiteral("wpis"));
        }
        QVERIFY(HostileFiles::unchanged(k, m_env->errorLog(), other, content));
        QFile::remove(other);
        // For the Folder kind this removes the planted folder so later tests start without it.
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
        // The log's folder is replaced by a symbolic link to a folder holding someone else's
        // error.log.
        QVERIFY(QFile::link(elsewhere, debug));
        ErrorLog::append(QStringLiteral("wpis"));
        QVERIFY(other.open(QIODevice::ReadOnly));
        QCOMPARE(other.readAll(), QByteArray("cudze wpisy\n"));
        // QFile::remove deletes the link itself, not its target. The real folder is then recreated
        // for the tests after this one.
        QVERIFY(QFile::remove(debug));
        QVERIFY(QDir().mkpath(debug));
    }

    // The system errors a user meets are said in Polish; the system's own
    // text stays in the log.
    void systemErrorsAreSaidInPolish_data()
    {
        QTest::addColumn<int>("error");
        QTest::addColumn<QString>("meaning");
        QTest::newRow("missing") << ENOENT << QStringLiteral("plik lub folder nie istnieje");
        QTest::newRow("permission") << EACCES << QStringLiteral("brak uprawnień do pliku lub folderu");
        QTest::newRow("not permitted") << EPERM << QStringLiteral("brak uprawnień do pliku lub folderu");
        QTest::newRow("disk full") << ENOSPC << QStringLiteral("brak miejsca na dysku");
        QTest::newRow("read-only") << EROFS << QStringLiteral("dysk jest tylko do odczytu");
        QTest::newRow("in use") << EBUSY << QStringLiteral("plik jest używany przez inny program");
        // An error with no Polish text falls back to its number.
        QTest::newRow("no text of its own") << EPROTO << QStringLiteral("błąd systemu nr %1").arg(EPROTO);
    }

    void systemErrorsAreSaidInPolish()
    {
        QFETCH(int, error);
        QFETCH(QString, meaning);
        QCOMPARE(SystemErrors::meaning(error), meaning);
        // meaning() must also log the system's own strerror text, in the form "Błąd systemu nr N:
        // text".
        QVERIFY(m_env->readErrorLog().contains(
            QStringLiteral("Błąd systemu nr %1: %2").arg(error).arg(QString::fromLocal8Bit(std::strerror(error)))));
    }

    // A failed file of Qt is named by the same meanings.
    void fileErrorsAreSaidInPolish()
    {
        QFile missing(m_env->path("brak/plik.txt"));
        QVERIFY(!missing.open(QIODevice::ReadOnly));
        QCOMPARE(SystemErrors::meaning(missing), QStringLiteral("plik lub folder nie istnieje"));
        // The QFile overload logs Qt's own errorString while returning the Polish meaning.
        QVERIFY(m_env->readErrorLog().contains(missing.errorString()));
    }

    // What the program's file writer reports holds no English text.
    void fileWriterSaysWhyInPolish()
    {
        const QString path = m_env->path("brak/wynik.csv");
        QString error;
        // The write fails because the parent folder "brak" does not exist. The reported error must
        // then end with ": " and the Polish meaning of ENOENT.
        QVERIFY(!SafeFile::replaceFile(path, "x", {}, &error));
        QVERIFY2(error.endsWith(QStringLiteral(": plik lub folder nie istnieje")), qPrintable(error));
        QVERIFY2(!error.contains(QString::fromLocal8Bit(std::strerror(ENOENT))), qPrintable(error));
        QVERIFY(m_env->readErrorLog().contains(QString::fromLocal8Bit(std::strerror(ENOENT))));
    }
};

// Runs the tests without a GUI application. The moc include is needed because the Q_OBJECT class
// is declared in this .cpp file.
QTEST_GUILESS_MAIN(TstErrorLog)
#include "tst_errorlog.moc"
