#include "DatabaseCreator.h"

#include "ErrorLog.h"

#include <QFile>

const QString DatabaseCreator::kSeparator =
    QStringLiteral("/* ------------------------------------------------------------ */");

// The scripts are compiled into the data library; a static library's
// resources must be registered by hand.
static void registerScripts()
{
    static const bool registered = [] {
        Q_INIT_RESOURCE(schema);
        return true;
    }();
    (void)registered;
}

QString DatabaseCreator::script(bool withDemoData)
{
    registerScripts();
    QFile file(withDemoData ? QStringLiteral(":/schema/demo.sql") : QStringLiteral(":/schema/create.sql"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
}

QStringList DatabaseCreator::statements(const QString &script)
{
    QStringList result;
    QString current;
    const QStringList lines = script.split('\n');
    for (QString line : lines) {
        if (line.endsWith('\r'))
            line.chop(1);
        if (line.contains(QLatin1String("/*"))) {
            if (!current.trimmed().isEmpty())
                result << current;
            current.clear();
        } else {
            current += line + '\n';
        }
    }
    return result;
}

QString DatabaseCreator::createStatement(const QString &location, const QString &user, const QString &password)
{
    // Polish collation: lists ordered by a text column come out in Polish
    // alphabetical order, while equality stays exact.
    return QStringLiteral("CREATE DATABASE \"%1\" user \"%2\"\npassword \"%3\"\n"
                          "DEFAULT CHARACTER SET WIN1250 COLLATION PXW_PLK")
        .arg(location, user, password);
}

bool DatabaseCreator::run(const QString &location, const QString &user, const QString &password,
                          const QString &script)
{
    m_lastError.clear();
    m_executed = 0;
    if (statements(script).isEmpty()) {
        m_lastError = QStringLiteral("The creation script is empty");
        return false;
    }
    int stage = 1;
    try {
        m_tra.rollbackQuietly();
        m_att.detach();
        stage = 2;
        m_att.createDatabase(createStatement(location, user, password));
        ErrorLog::append(ErrorLog::codedLine(172004, "new database: " + location));
        // The creating connection has no character set; the script's Polish
        // texts need the Windows-1250 connection of every other attachment.
        m_att.detach();
        m_att.attach(location, user, password);
        stage = 3;
        for (const QString &sql : statements(script)) {
            stage = 4;
            m_tra.rollbackQuietly();
            stage = 5;
            m_tra.start();
            stage = 6;
            fb::Statement stmt(m_att);
            stmt.prepare(m_tra, sql);
            stmt.execute();
            stmt.close();
            stage = 7;
            m_tra.commit();
            ++m_executed;
            stage = 8;
        }
    } catch (const fb::Error &e) {
        m_tra.rollbackQuietly();
        m_lastError = e.message();
        ErrorLog::append(ErrorLog::codedLine(972118, QStringLiteral("log:%1 %2").arg(stage).arg(e.message())));
        return false;
    }
    return true;
}
