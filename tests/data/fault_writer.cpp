// One workstation that keeps saving while its server is killed and started
// again: employees, participants and budgets, each through the data
// module's own write path, one save after another until its standard input
// closes. Each save is tried again after a lost connection until it is
// written; what was written is printed, one line per save, for the test
// that checks the database against it:
//   saved E <NREW>              an employee
//   saved P <IDUCZESTNICY> <NREW>  his participation in the training run
//   saved B <IDBUDZET> <ROK> <CK>  a budget
//   back <ms>                   the first save after a lost connection, <ms>
//                               after the loss was seen
//   reused <kind>               the generator's key was taken already: a new one is taken
//   failed <kind> <text>        a save refused for another reason
// A save whose first try was cut off may have been committed before the
// loss: its second try is then refused as a duplicate, and when its rows
// are there as it wrote them it counts as saved ("saved" too) - they must be
// there once. A duplicate key otherwise means the generator handed out a
// key in use ("reused"); a new key is taken.
//
//   fault_writer LOCATION USER PASSWORD WRITER RUN

#include "data/TmyDataBase.h"
#include "modules/ParticipantsList.h"
#include "modules/uUczestnik.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

#include <atomic>
#include <cstdio>
#include <iostream>
#include <thread>

namespace {

std::atomic<bool> g_stop{false};

void say(const QString &line)
{
    std::fputs(qPrintable(line + '\n'), stdout);
    std::fflush(stdout);
}

class Writer {
public:
    Writer(TmyDataBase &db, int writer) : m_db(db), m_writer(writer) {}

    // Tries the save until it is written or refused for a reason other than
    // the connection; true when written.
    bool save(const QString &kind, const std::function<QList<WriteStep>()> &steps, const std::function<QString()> &presentSql)
    {
        bool cutOff = false;
        while (true) {
            const std::optional<fb::Error> error = m_db.tryWriteAll(steps());
            // A duplicate after a cut-off try: that try was committed
            // when the rows are there as this save writes them.
            if (!error || (cutOff && error->sqlCode() == -803 && present(presentSql()))) {
                if (m_lost.isValid()) {
                    say(QStringLiteral("back %1").arg(m_lost.elapsed()));
                    m_lost.invalidate();
                }
                return true;
            }
            if (error->connectionLost() || !m_db.isConnected()) {
                cutOff = true;
                if (!m_lost.isValid())
                    m_lost.start();
                pause();
                continue;
            }
            if (error->lockConflict())
                continue;
            if (error->sqlCode() == -803 && m_retake && m_retake()) {
                // The key from the generator is taken already: the server
                // handed it out again after its restart.
                say("reused " + kind);
                continue;
            }
            say(QStringLiteral("failed %1 %2").arg(kind, error->message().simplified()));
            return false;
        }
    }

    // A key from the generator, as the forms take one; asked again while the
    // connection is away.
    int key(int generatorType)
    {
        while (!g_stop) {
            const int k = m_db.newKey(generatorType);
            if (k > 0)
                return k;
            if (!m_lost.isValid())
                m_lost.start();
            pause();
        }
        return -1;
    }

    void round(int n, qint64 run)
    {
        const QString nrew = QStringLiteral("W%1-%2").arg(m_writer).arg(n, 5, 10, QChar('0'));
        const SqlParams employee{{"NREW", nrew},        {"NAZWISKO", "Zapisujący " + nrew},
                                 {"IMIE", "Próba"},     {"CK", 5},
                                 {"STANOWISKO", 10},    {"KATEGORIA", 20},
                                 {"LOGIN", QString()},  {"HASLO", QString()},
                                 {"INNE", nrew},        {"STATUS", "A"}};
        m_retake = nullptr;
        if (save("E", [&] { return QList<WriteStep>{{m_db.DBFUEmployees.insertSql, employee}}; },
                 [&] { return QStringLiteral("SELECT COUNT(*) FROM PRACOWNICY WHERE NREW = '%1' AND INNE = '%1'").arg(nrew); }))
            say("saved E " + nrew);

        int participant = key(2);
        if (participant < 0)
            return;
        m_retake = [&] { return (participant = key(2)) > 0; };
        ParticipantCard card;
        card.nrew = nrew;
        card.ck = 5;
        card.koszt = n;
        card.inne = nrew;
        if (save("P", [&] { return ParticipantsList::insertSteps(m_db, card, participant, run); },
                 [&] {
                     return QStringLiteral("SELECT COUNT(*) FROM UCZESTNICY WHERE IDUCZESTNICY = %1 AND INNE = '%2'")
                         .arg(participant)
                         .arg(nrew);
                 }))
            say(QStringLiteral("saved P %1 %2").arg(participant).arg(nrew));

        int budget = key(9);
        if (budget < 0)
            return;
        m_retake = [&] { return (budget = key(9)) > 0; };
        const int year = 3000 + n, ck = 900 + m_writer;
        if (save(
                "B",
                [&] {
                    return QList<WriteStep>{{m_db.DBFUPodzialBudzetu.insertSql,
                                             {{"IDBUDZET", budget}, {"CK", ck}, {"ROK", year}, {"KWOTA", double(n)}, {"INNE", nrew}}}};
                },
                [&] {
                    return QStringLiteral("SELECT COUNT(*) FROM BUDZET WHERE IDBUDZET = %1 AND INNE = '%2'")
                        .arg(budget)
                        .arg(nrew);
                }))
            say(QStringLiteral("saved B %1 %2 %3").arg(budget).arg(year).arg(ck));
    }

private:
    bool present(const QString &sql)
    {
        const auto rows = m_db.helperQuery(sql, {}, 1);
        return rows && rows->rowCount() == 1 && rows->integer(0, 0) == 1;
    }

    void pause()
    {
        // The data module tries one reconnect per burst of actions, until
        // control returns to the event loop.
        QCoreApplication::processEvents();
        QThread::msleep(50);
        QCoreApplication::processEvents();
    }

    TmyDataBase &m_db;
    int m_writer;
    QElapsedTimer m_lost;

public:
    // Takes a new key for the save under way; empty for saves by a typed key.
    std::function<bool()> m_retake;
};

}  // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 6) {
        std::fputs("usage: fault_writer LOCATION USER PASSWORD WRITER RUN\n", stderr);
        return 2;
    }
    TmyDataBase db;
    if (!db.connect(args[1], args[2], args[3])) {
        std::fprintf(stderr, "not connected: %s\n", qPrintable(db.lastConnectMessage()));
        return 1;
    }
    db.location = args[1];
    db.user = args[2];
    db.password = args[3];
    // The standard input closing is the sign to stop.
    std::thread([] {
        std::string line;
        while (std::getline(std::cin, line)) {
        }
        g_stop = true;
    }).detach();
    Writer writer(db, args[4].toInt());
    const qint64 run = args[5].toLongLong();
    for (int n = 1; !g_stop; ++n)
        writer.round(n, run);
    say("stopped");
    db.disconnect();
    return 0;
}
