#include "DatabaseCreator.h"

#include "ErrorLog.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>

const QString DatabaseCreator::kSeparator =
    QStringLiteral("/* ------------------------------------------------------------ */");

namespace {

// Polish collation: lists ordered by a text column come out in Polish
// alphabetical order, while equality stays exact. The parameters of a
// creation can name the character set but not its collation, so the
// collation is made the default before the first table exists.
const QString kPolishCollationSql =
    QStringLiteral("ALTER CHARACTER SET WIN1250 SET DEFAULT COLLATION PXW_PLK");

// A name beside the target that no one else uses and that no listing of
// ordinary files shows.
QString temporaryBeside(const QString &target)
{
    const QFileInfo info(target);
    QString name;
    do {
        name = QStringLiteral("%1/.%2.%3.tworzona")
                   .arg(info.absolutePath(), info.fileName())
                   .arg(QRandomGenerator::global()->generate(), 8, 16, QChar('0'));
    } while (QFileInfo::exists(name));
    return name;
}

}  // namespace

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

bool DatabaseCreator::isLocalLocation(const QString &location)
{
    static const QRegularExpression remote(QStringLiteral(R"(^([\w.-]+|\[[0-9A-Fa-f:]+\])(/\w+)?:)"));
    return !remote.match(location).hasMatch();
}

void DatabaseCreator::createAndFill(const QString &location, const QString &user, const QString &password,
                                    const QStringList &statements, int &stage)
{
    stage = 2;
    m_att.createDatabase(location, user, password);
    m_created = location;
    m_tra.start();
    {
        fb::Statement collation(m_att);
        collation.prepare(m_tra, kPolishCollationSql);
        collation.execute();
    }
    m_tra.commit();
    stage = 3;
    for (const QString &sql : statements) {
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
}

bool DatabaseCreator::run(const QString &location, const QString &user, const QString &password,
                          const QString &script)
{
    m_lastError.clear();
    m_executed = 0;
    m_created.clear();
    m_tra.rollbackQuietly();
    m_att.detach();
    const QStringList parts = statements(script);
    if (parts.isEmpty()) {
        m_lastError = QStringLiteral("Skrypt tworzący bazę danych jest pusty.");
        return false;
    }
    const bool local = isLocalLocation(location);
    int stage = 2;
    try {
        // The engine refuses an existing file as well; asking first keeps the
        // temporary name from hiding that.
        if (local && QFileInfo::exists(location))
            throw fb::Error(-902, QStringLiteral("Plik %1 już istnieje.").arg(location));
        const QString building = local ? temporaryBeside(location) : location;
        createAndFill(building, user, password, parts, stage);
        if (local) {
            stage = 9;
            m_att.detach();
            // QFile::rename never replaces an existing file.
            if (!QFile::rename(building, location))
                throw fb::Error(-902, QStringLiteral("Nie udało się nadać plikowi %1 nazwy %2.").arg(building, location));
            m_created = location;
            m_att.attach(location, user, password);
        }
    } catch (const fb::Error &e) {
        m_tra.rollbackQuietly();
        m_lastError = e.message();
        ErrorLog::append(ErrorLog::codedLine(972118, QStringLiteral("log:%1 %2").arg(stage).arg(e.message())));
        removeUnfinished(m_created);
        return false;
    }
    ErrorLog::append(ErrorLog::codedLine(172004, "new database: " + location));
    return true;
}

bool DatabaseCreator::removeUnfinished(QString location)
{
    m_created.clear();
    if (location.isEmpty()) {
        m_att.detach();
        return false;
    }
    QString why = QStringLiteral("Database is not connected");
    if (m_att.isAttached()) {
        try {
            m_att.dropDatabase();
            return true;
        } catch (const fb::Error &e) {
            why = e.message();
            m_att.detach();
        }
    }
    // A local file can still go; on a server nothing more can be done from
    // here, and the log says what is left.
    if (isLocalLocation(location) && QFile::remove(location))
        return true;
    ErrorLog::append(ErrorLog::codedLine(972119, QStringLiteral("not removed: %1 %2").arg(location, why)));
    return false;
}

bool DatabaseCreator::discard()
{
    if (m_created.isEmpty())
        return false;
    m_tra.rollbackQuietly();
    return removeUnfinished(m_created);
}
