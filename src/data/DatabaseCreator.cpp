#include "DatabaseCreator.h"

#include "DbMessages.h"
#include "ErrorLog.h"

#include <QFile>
#include <QHash>
#include <QList>
#include <QSet>
#include <QPair>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <algorithm>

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

namespace {

QString builtInScript(const QString &name)
{
    registerScripts();
    QFile file(name);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
}

// "INSERT INTO X ..." gives X.
QString insertedTable(const QString &statement)
{
    static const QRegularExpression insert(QStringLiteral("^\\s*INSERT\\s+INTO\\s+(\\w+)"),
                                           QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = insert.match(statement);
    return m.hasMatch() ? m.captured(1).toUpper() : QString();
}

// Where a table's group of statements (its indexes, generator and seeded
// rows) ends: at the next table, trigger or procedure, or at a comment
// opening a section of its own.
bool startsAGroup(const QString &line)
{
    static const QRegularExpression group(QStringLiteral("^(CREATE\\s+(TABLE|TRIGGER|PROCEDURE)\\b|/\\*)"),
                                          QRegularExpression::CaseInsensitiveOption);
    return group.match(line).hasMatch() && line != DatabaseCreator::kSeparator;
}

}  // namespace

// The demonstration script is the creation script with the demonstration
// rows of each table placed right after that table's own statements, so the
// schema is written once and both scripts always create the same database.
QString DatabaseCreator::composeDemoScript(const QString &creation, const QString &demoRows)
{
    QHash<QString, QString> rowsOf;
    QStringList order;
    for (const QString &row : statements(demoRows)) {
        const QString table = insertedTable(row);
        if (!rowsOf.contains(table))
            order << table;
        rowsOf[table] += row + kSeparator + '\n';
    }
    QString result;
    QString pending;  // the table whose group is being read
    const auto placePending = [&] {
        if (!pending.isEmpty())
            result += rowsOf.take(pending);
        pending.clear();
    };
    static const QRegularExpression createTable(QStringLiteral("^CREATE\\s+TABLE\\s+(\\w+)"),
                                                QRegularExpression::CaseInsensitiveOption);
    const QStringList lines = creation.split('\n');
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QString line = lines.at(i);
        if (line.endsWith('\r'))
            line.chop(1);
        if (startsAGroup(line))
            placePending();
        if (const QRegularExpressionMatch m = createTable.match(line); m.hasMatch())
            pending = m.captured(1).toUpper();
        result += lines.at(i);
        if (i + 1 < lines.size())
            result += '\n';
    }
    placePending();
    // Rows of a table the creation script doesn't make still reach the
    // engine, which then names the table: nothing is dropped unseen.
    for (const QString &table : std::as_const(order))
        result += rowsOf.take(table);
    return result;
}

QString DatabaseCreator::script(bool withDemoData)
{
    const QString creation = builtInScript(QStringLiteral(":/schema/create.sql"));
    if (!withDemoData || creation.isEmpty())
        return creation;
    const QString demoRows = builtInScript(QStringLiteral(":/schema/demo-rows.sql"));
    return demoRows.isEmpty() ? QString() : composeDemoScript(creation, demoRows);
}

namespace {

int dateNumber(const QDate &d) { return d.year() * 10000 + d.month() * 100 + d.day(); }

// One participation: employee, run, cost, cost group, validity, end of the
// commitment and its amount (0 for none).
struct Participation {
    const char *nrew;
    int run, cost, ck, validTo, commitmentTo;
    double commitment;
};

}  // namespace

QString DatabaseCreator::demoScript(const QDate &today)
{
    const QString fixed = script(true);
    if (fixed.isEmpty() || !today.isValid())
        return fixed;
    QStringList rows;
    const int year = today.year();
    const QDate monthStart(year, today.month(), 1);
    const QDate monthEnd = monthStart.addMonths(1).addDays(-1);
    const QDate lastMonth = monthStart.addMonths(-1);
    const QDate nextMonth = monthStart.addMonths(1);

    // This year's budget of each cost group; Utrzymanie ruchu (9) plans more than it has.
    const QList<QPair<int, double>> budgets{{5, 32000}, {6, 15000}, {7, 8000}, {8, 19000}, {9, 5000}};
    int id = 16;
    for (const auto &[ck, amount] : budgets)
        rows << QStringLiteral("INSERT INTO BUDZET (IDBUDZET, CK, ROK, KWOTA, INNE) VALUES (%1, %2, %3, %4, '')")
                    .arg(id++)
                    .arg(ck)
                    .arg(year)
                    .arg(amount, 0, 'f', 2);
    struct Plan {
        int ck, month, training;
        double price;
    };
    const QList<Plan> plan{{5, 2, 1, 1500}, {5, 5, 11, 5400}, {5, 9, 14, 3000}, {6, 3, 4, 4800},
                           {6, 10, 1, 1500}, {7, 4, 2, 650},   {7, 6, 7, 3200},  {8, 3, 10, 4500},
                           {8, 10, 9, 6000}, {8, 11, 2, 650},  {9, 4, 5, 3200},  {9, 10, 1, 1500},
                           {9, 11, 6, 2400}};
    id = 20;
    for (const Plan &p : plan)
        rows << QStringLiteral("INSERT INTO PLANSZKOLEN (IDPLANSZKOLEN, CK, ROK, MIESIAC, IDSZKOLENIA, CENA, INNE) "
                               "VALUES (%1, %2, %3, %4, %5, %6, '')")
                    .arg(id++)
                    .arg(p.ck)
                    .arg(year)
                    .arg(p.month)
                    .arg(p.training)
                    .arg(p.price, 0, 'f', 2);

    // Organised runs: finished ones whose validities and commitments end
    // around today, last month's, and the ones still to come.
    struct Run {
        int id, training;
        QDate from, to;
        double price;
        int organiser, trainer, place, rating;
        bool finished;
        QString note;
    };
    const QDate udtEnd = today.addYears(-1).addDays(9);       // validities end in 9 days
    const QDate sepEnd = today.addYears(-1).addDays(-3);      // validity and commitment 3 days past
    const QDate leadersEnd = today.addYears(-1).addDays(20);  // commitment ends in 20 days
    const QDate excelEnd = today.addYears(-3).addDays(25);    // commitments end in 25 days
    const QDate officeEnd = today.addYears(-1).addDays(5);    // validities end in 5 days
    const QDate safetyEnd = lastMonth.addDays(10);
    const QDate thisMonth = std::min(today.addDays(3), monthEnd);
    const QList<Run> runs{
        {80, 1, safetyEnd.addDays(-1), safetyEnd, 1500, 30, 37, 44, 49, true, QStringLiteral("Grupa produkcyjna")},
        {81, 5, thisMonth, std::min(thisMonth.addDays(2), monthEnd), 3200, 31, 39, 46, 0, false,
         QStringLiteral("Odnowienie uprawnień")},
        {82, 6, nextMonth.addDays(9), nextMonth.addDays(10), 2400, 32, 40, 43, 0, false, QString()},
        {83, 2, nextMonth.addDays(15), nextMonth.addDays(15), 650, 30, 37, 43, 0, false, QString()},
        {84, 4, udtEnd.addDays(-11), udtEnd, 4800, 31, 39, 45, 48, true, QStringLiteral("Egzamin UDT")},
        {85, 5, sepEnd.addDays(-2), sepEnd, 1600, 31, 39, 46, 49, true, QString()},
        {86, 11, leadersEnd.addDays(-2), leadersEnd, 5400, 35, 38, 47, 48, true, QString()},
        {87, 7, excelEnd.addDays(-4), excelEnd, 3200, 33, 41, 46, 49, true, QString()},
        {88, 2, officeEnd, officeEnd, 600, 30, 37, 43, 49, true, QString()},
    };
    for (const Run &r : runs)
        rows << QStringLiteral("INSERT INTO HARMONOGRAM (IDHARMONOGRAM, IDSZKOLENIA, DATAOD, DATADO, CENA, ORGANIZATOR, "
                               "TRENER, LOKALIZACJA, OCENA, INNE, STATUS) VALUES (%1, %2, %3, %4, %5, %6, %7, '%8', %9, "
                               "'%10', '%11')")
                    .arg(r.id)
                    .arg(r.training)
                    .arg(dateNumber(r.from))
                    .arg(dateNumber(r.to))
                    .arg(r.price, 0, 'f', 2)
                    .arg(r.organiser)
                    .arg(r.trainer)
                    .arg(r.place)
                    .arg(r.rating)
                    .arg(r.note, r.finished ? QStringLiteral("T") : QStringLiteral(" "));

    const int safetyValid = dateNumber(safetyEnd.addYears(1));
    const int udtValid = dateNumber(udtEnd.addYears(1)), udtCommitment = dateNumber(udtEnd.addYears(2));
    const int sepValid = dateNumber(sepEnd.addYears(1));
    const int leadersCommitment = dateNumber(leadersEnd.addYears(1));
    const int excelCommitment = dateNumber(excelEnd.addYears(3));
    const int officeValid = dateNumber(officeEnd.addYears(1));
    const QList<Participation> participations{
        // Last month's periodic safety training: valid for a year.
        {"0001", 80, 215, 5, safetyValid, 0, 0},
        {"0003", 80, 215, 6, safetyValid, 0, 0},
        {"0004", 80, 215, 5, safetyValid, 0, 0},
        {"0006", 80, 214, 9, safetyValid, 0, 0},
        {"0008", 80, 214, 6, safetyValid, 0, 0},
        {"0010", 80, 214, 9, safetyValid, 0, 0},
        {"0012", 80, 213, 6, safetyValid, 0, 0},
        // Coming up: the electricians renew their licence, first aid, the
        // office staff's safety training.
        {"0006", 81, 1600, 9, 0, 0, 0},
        {"0010", 81, 1600, 9, 0, 0, 0},
        {"0004", 82, 2400, 5, 0, 0, 0},
        {"0002", 83, 163, 7, 0, 0, 0},
        {"0005", 83, 163, 8, 0, 0, 0},
        {"0007", 83, 162, 7, 0, 0, 0},
        {"0009", 83, 162, 8, 0, 0, 0},
        // Forklift licences ending soon, commitments far ahead.
        {"0003", 84, 2400, 6, udtValid, udtCommitment, 1200},
        {"0008", 84, 2400, 6, udtValid, udtCommitment, 1200},
        // Electrical licences and their commitments just past.
        {"0006", 85, 800, 9, sepValid, sepValid, 800},
        {"0010", 85, 800, 9, sepValid, sepValid, 800},
        // Commitments ending within the warning period.
        {"0004", 86, 5400, 5, 0, leadersCommitment, 2500},
        {"0002", 87, 1600, 7, 0, excelCommitment, 500},
        {"0007", 87, 1600, 7, 0, excelCommitment, 500},
        // Office safety validities ending within the warning period.
        {"0002", 88, 150, 7, officeValid, 0, 0},
        {"0005", 88, 150, 8, officeValid, 0, 0},
        {"0007", 88, 150, 7, officeValid, 0, 0},
        {"0009", 88, 150, 8, officeValid, 0, 0},
    };
    id = 70;
    for (const Participation &p : participations)
        rows << QStringLiteral("INSERT INTO UCZESTNICY (IDUCZESTNICY, NREW, IDHARMONOGRAM, KOSZT, CK, WAZNEDO, "
                               "ZOBOWIAZANIEDO, KWOTAZOBOWIAZANIA, INNE, OBECNY) VALUES (%1, '%2', %3, %4, %5, %6, %7, "
                               "%8, '', 'T')")
                    .arg(id++)
                    .arg(QLatin1String(p.nrew))
                    .arg(p.run)
                    .arg(p.cost)
                    .arg(p.ck)
                    .arg(p.validTo)
                    .arg(p.commitmentTo)
                    .arg(p.commitment, 0, 'f', 2);

    // The rows go before the change history is set up: they are where the
    // demonstration starts, not changes anybody made.
    QString added;
    for (const QString &row : rows)
        added += row + '\n' + kSeparator + '\n';
    QString result = fixed;
    const qsizetype history = result.indexOf(QLatin1String("/* Change history"));
    if (history >= 0)
        return result.insert(history, added);
    if (!result.endsWith('\n'))
        result += '\n';
    return result + added;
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
    return !fb::isServerLocation(location);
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
        removeCreated(m_created);
        return false;
    }
    ErrorLog::append(ErrorLog::codedLine(172004, "new database: " + location));
    return true;
}

bool DatabaseCreator::removeCreated(QString location)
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

QStringList DatabaseCreator::schemaObjects()
{
    static const QStringList objects = [] {
        static const QRegularExpression created(QStringLiteral(R"(^\s*CREATE\s+(TABLE|GENERATOR|PROCEDURE)\s+(\w+))"),
                                                QRegularExpression::CaseInsensitiveOption
                                                    | QRegularExpression::MultilineOption);
        // What the login adds to an older database is not part of the test:
        // such a database is the program's own before its first login.
        static const QStringList addedAtLogin = {QStringLiteral("HISTORIA"), QStringLiteral("G_HISTORIA"),
                                                 QStringLiteral("ZALACZNIKI"), QStringLiteral("G_ZALACZNIKI"),
                                                 QStringLiteral("STANSZKOLEN"), QStringLiteral("STANSZKOLEN_LICZ"),
                                                 QStringLiteral("STANPRACOWNIKA"),
                                                 QStringLiteral("STANPRACOWNIKA_LICZ")};
        QStringList names;
        auto it = created.globalMatch(script(false));
        while (it.hasNext()) {
            const QString name = it.next().captured(2).toUpper();
            if (!addedAtLogin.contains(name))
                names << name;
        }
        names.sort();
        return names;
    }();
    return objects;
}

QStringList DatabaseCreator::missingObjects(fb::Attachment &att, fb::Transaction &tra)
{
    fb::Statement list(att);
    list.prepare(tra, QStringLiteral("SELECT TRIM(RDB$RELATION_NAME) FROM RDB$RELATIONS WHERE "
                                     "COALESCE(RDB$SYSTEM_FLAG, 0) = 0 UNION ALL "
                                     "SELECT TRIM(RDB$GENERATOR_NAME) FROM RDB$GENERATORS WHERE "
                                     "COALESCE(RDB$SYSTEM_FLAG, 0) = 0 UNION ALL "
                                     "SELECT TRIM(RDB$PROCEDURE_NAME) FROM RDB$PROCEDURES WHERE "
                                     "COALESCE(RDB$SYSTEM_FLAG, 0) = 0"));
    fb::ResultSet rows;
    list.fetchAll(rows);
    QSet<QString> present;
    for (qsizetype r = 0; r < rows.rowCount(); ++r)
        present.insert(rows.text(r, 0).trimmed().toUpper());
    QStringList missing;
    for (const QString &name : schemaObjects())
        if (!present.contains(name))
            missing << name;
    return missing;
}

DatabaseCreator::Existing DatabaseCreator::examine(const QString &location, const QString &user,
                                                   const QString &password)
{
    Existing found;
    if (isLocalLocation(location) && !QFileInfo::exists(location))
        return found;
    fb::Attachment att;
    try {
        att.attach(location, user, password);
    } catch (const fb::Error &e) {
        // No file there is the usual case. A server out of reach or a
        // refused login is left to the creation, which reports it.
        if (DbMessages::classify(e) != DbMessages::ConnectCause::NotADatabase)
            return found;
        found.kind = Existing::Unreadable;
        found.error = e.message();
        return found;
    }
    fb::Transaction tra(att, fb::TxMode::ReadOnlyCommitted);
    try {
        tra.start();
        found.missing = missingObjects(att, tra);
        tra.rollbackQuietly();
    } catch (const fb::Error &e) {
        found.kind = Existing::Unreadable;
        found.error = e.message();
        return found;
    }
    found.kind = found.missing.isEmpty() ? Existing::Complete : Existing::Unfinished;
    return found;
}

bool DatabaseCreator::removeUnfinished(const QString &location, const QString &user, const QString &password,
                                       QString *error)
{
    const Existing found = examine(location, user, password);
    if (found.kind != Existing::Unfinished) {
        if (error)
            *error = found.kind == Existing::Complete
                         ? QStringLiteral("Baza danych %1 jest kompletna; nie zostanie usunięta.").arg(location)
                         : found.kind == Existing::Nothing ? QStringLiteral("Pod %1 nie ma bazy danych.").arg(location)
                                                           : found.error;
        return false;
    }
    fb::Attachment att;
    try {
        att.attach(location, user, password);
        att.dropDatabase();
    } catch (const fb::Error &e) {
        if (error)
            *error = e.message();
        ErrorLog::append(ErrorLog::codedLine(972120, QStringLiteral("unfinished not dropped: %1 %2").arg(location, e.message())));
        return false;
    }
    ErrorLog::append(ErrorLog::codedLine(172005, "unfinished database dropped: " + location));
    return true;
}

QString DatabaseCreator::unfinishedText(const QString &location, const QStringList &missing)
{
    const int shown = 5;
    QString lacking = missing.mid(0, shown).join(QStringLiteral(", "));
    if (missing.size() > shown)
        lacking += QStringLiteral(" i %1 innych").arg(missing.size() - shown);
    return QStringLiteral("Pod %1 jest niedokończona baza danych, pozostałość po przerwanym tworzeniu (brak: %2).")
        .arg(location, lacking);
}

bool DatabaseCreator::discard()
{
    if (m_created.isEmpty())
        return false;
    m_tra.rollbackQuietly();
    return removeCreated(m_created);
}
