/*
 * Builds a database of dated training cases for the warning and budget tests. prepare() creates an
 * empty database, stores its connection and writes three options to the settings file. It then
 * writes the rows() statements through a fresh data module with run(). rows() turns every
 * participations() case into an employee, a training, a run and a participation dated relative to
 * today, and adds cost centres, budgets, plans and runs of this month and the next.
 * expectedWarnings() lists the cases a correct warning list holds.
 */
#include "TrainingYearFixture.h"

#include "data/ConnectionStore.h"
#include "data/IniFile.h"
#include "data/TSettings.h"
#include "data/TVtUtilities.h"
#include "data/TmyDataBase.h"

#include <QDebug>

namespace TrainingYearFixture {

// A date number the given count of days from today; day(-1) is yesterday.
int day(int days) { return TVtUtilities::addDays(TVtUtilities::todayNumber(), days); }

namespace {

struct Participation {
    QString nrew;
    int training;        // SZKOLENIA key
    int validUntil;      // days from today
    int committedUntil;  // days from today
    double amount = 0;
    bool finished = true;
    bool attended = true;
    bool dismissed = false;
    // Over a year back by default. The first X06 row uses -800, so its second row, at -400, is the
    // later run.
    int runStart = -400;  // the run, days from today
};

// Each case names its employee; E01.. are in the list, X.. are not.
QList<Participation> participations()
{
    // Aggregate initialisation fills the fields in declaration order, so {"X09", 9, 5, 900, 0,
    // true, false} sets amount 0, finished true and attended false.
    return {
        {"E01", 1, kWarningDays, 900},                 // last day of the period
        {"X02", 2, kWarningDays + 1, 900},             // a day beyond it
        {"E03", 3, -kLastLoginDaysAgo, 900},           // ended on the last login day
        {"X04", 4, -kLastLoginDaysAgo - 1, 900},       // ended before it
        {"E05", 5, 0, 900},                            // valid until today
        {"X06", 6, 5, 900, 0, true, true, false, -800},  // renewed by the next run
        {"X06", 6, 400, 900},
        {"X07", 7, 5, 900, 0, true, true, true},       // dismissed
        {"X08", 8, 5, 900, 0, false},                  // run not finished
        {"X09", 9, 5, 900, 0, true, false},            // absent
        {"E10", 10, 900, 3, 1500.0},                   // a commitment with an amount
        {"X11", 11, 900, 4, 0.0},                      // a commitment without one
    };
}

// Wraps s in single quotes as an SQL text literal.
QString text(const QString &s) { return QLatin1Char('\'') + s + QLatin1Char('\''); }

QStringList rows()
{
    QStringList sql;
    sql << "INSERT INTO SLOWNIKI (IDSLOWNIKI, TYP, OPIS, DODATKOWE) VALUES (501, 'CKNUM', 'Produkcja', '')"
        << "INSERT INTO SLOWNIKI (IDSLOWNIKI, TYP, OPIS, DODATKOWE) VALUES (502, 'CKNUM', 'Sprzedaż', '')";
    const int year = TVtUtilities::yearOf(TVtUtilities::todayNumber());
    // Produkcja: 10 000 allocated, 4 000 planned; Sprzedaż: 2 000 and 2 500.
    sql << QStringLiteral("INSERT INTO BUDZET (IDBUDZET, CK, ROK, KWOTA, INNE) VALUES (1, 501, %1, 10000, '')").arg(year)
        << QStringLiteral("INSERT INTO BUDZET (IDBUDZET, CK, ROK, KWOTA, INNE) VALUES (2, 502, %1, 2000, '')").arg(year)
        << QStringLiteral("INSERT INTO BUDZET (IDBUDZET, CK, ROK, KWOTA, INNE) VALUES (3, 501, %1, 99999, '')").arg(year - 1);
    // Three plan rows in month 3 of this year: 2500 + 1500 = 4000 for 501 and 2500 for 502, the
    // totals given above.
    const QList<std::pair<int, double>> plan{{501, 2500}, {501, 1500}, {502, 2500}};
    for (int i = 0; i < plan.size(); ++i)
        sql << QStringLiteral("INSERT INTO PLANSZKOLEN (IDPLANSZKOLEN, CK, ROK, MIESIAC, IDSZKOLENIA, CENA, INNE) "
                              "VALUES (%1, %2, %3, 3, 1, %4, '')")
                   .arg(i + 1)
                   .arg(plan[i].first)
                   .arg(year)
                   .arg(plan[i].second);

    QList<Participation> list = participations();
    QStringList employees;
    for (int i = 0; i < list.size(); ++i) {
        const Participation &p = list[i];
        // An employee and a training are inserted only the first time an nrew appears, so the
        // second X06 row adds only a run and a participation.
        if (!employees.contains(p.nrew)) {
            employees << p.nrew;
            // Every employee is in cost centre 501. STATUS is 'T' for the dismissed case and a
            // space for the others.
            sql << QStringLiteral("INSERT INTO PRACOWNICY (NREW, IMIE, NAZWISKO, CK, STANOWISKO, KATEGORIA, STATUS) "
                                  "VALUES (%1, 'Jan', %2, 501, 0, 0, %3)")
                       .arg(text(p.nrew), text("Nowak" + p.nrew), text(p.dismissed ? "T" : " "));
            sql << QStringLiteral("INSERT INTO SZKOLENIA (IDSZKOLENIA, NAZWA, SYMBOL, RODZAJ, MINOSOB, MAXOSOB, RWAZNOSC, "
                                  "CENA, ORGANIZATOR, TRENER, RILEZOBOW, KWOTAZOBOW, OCENA, STATUS) "
                                  "VALUES (%1, %2, %3, 0, 1, 10, 0, 100, 0, 0, 0, 0, 0, 'T')")
                       .arg(p.training)
                       .arg(text(QStringLiteral("Szkolenie %1").arg(p.training)), text(QStringLiteral("S%1").arg(p.training)));
        }
        // Run ids follow the list position, 1 to 12, and participation ids are 1000 + run; for
        // example, 1007 is the X06 renewal.
        const int run = i + 1;
        // Each run lasts two days, from runStart to runStart + 1, and its STATUS is 'T' only when
        // finished.
        sql << QStringLiteral("INSERT INTO HARMONOGRAM (IDHARMONOGRAM, IDSZKOLENIA, DATAOD, DATADO, CENA, ORGANIZATOR, "
                              "TRENER, LOKALIZACJA, OCENA, INNE, STATUS) VALUES (%1, %2, %3, %4, 100, 0, 0, '', 0, '', %5)")
                   .arg(run)
                   .arg(p.training)
                   .arg(day(p.runStart))
                   .arg(day(p.runStart + 1))
                   .arg(text(p.finished ? "T" : " "));
        // The validity and commitment dates are today plus validUntil and committedUntil days.
        sql << QStringLiteral("INSERT INTO UCZESTNICY (IDUCZESTNICY, NREW, IDHARMONOGRAM, KOSZT, CK, WAZNEDO, "
                              "ZOBOWIAZANIEDO, KWOTAZOBOWIAZANIA, INNE, OBECNY) VALUES (%1, %2, %3, 100, 501, %4, %5, %6, '', %7)")
                   .arg(1000 + run)
                   .arg(text(p.nrew))
                   .arg(run)
                   .arg(day(p.validUntil))
                   .arg(day(p.committedUntil))
                   .arg(p.amount)
                   .arg(text(p.attended ? "T" : " "));
    }

    // Runs of this month and the next: two and one; one spans both months
    // and so belongs to neither list.
    const int first = TVtUtilities::composeDateNumber(1, TVtUtilities::monthOf(TVtUtilities::todayNumber()), year);
    // first is the 1st of this month and next the 1st of the next month.
    const int next = TVtUtilities::addMonths(first, 1);
    const QList<std::pair<int, int>> runs{{first, TVtUtilities::addDays(first, 1)},
                                          {TVtUtilities::addDays(first, 5), TVtUtilities::addDays(first, 6)},
                                          {next, TVtUtilities::addDays(next, 2)},
                                          {TVtUtilities::addDays(next, -1), next}};
    // These runs take ids 200 to 203, clear of the 1 to 12 above, all for training 1 and none
    // finished.
    for (int i = 0; i < runs.size(); ++i)
        sql << QStringLiteral("INSERT INTO HARMONOGRAM (IDHARMONOGRAM, IDSZKOLENIA, DATAOD, DATADO, CENA, ORGANIZATOR, "
                              "TRENER, LOKALIZACJA, OCENA, INNE, STATUS) VALUES (%1, 1, %2, %3, 100, 0, 0, '', 0, '', ' ')")
                   .arg(200 + i)
                   .arg(runs[i].first)
                   .arg(runs[i].second);
    return sql;
}

}  // namespace

QList<Expected> expectedWarnings()
{
    // Ordered by day offset: E03 on the last login day, E05 today, E10 whose commitment with an
    // amount ends in 3 days (flag true), and E01 on the last warning day. No X case appears.
    return {{-kLastLoginDaysAgo, "E03", false}, {0, "E05", false}, {3, "E10", true}, {kWarningDays, "E01", false}};
}

bool run(const QStringList &statements)
{
    TmyDataBase db;
    // Connects from the stored connection; anything but Connected is logged with the connect
    // message.
    if (db.connectFromStore(true) != TmyDataBase::Connected) {
        qWarning() << "no connection:" << db.lastConnectMessage();
        return false;
    }
    QList<WriteStep> steps;
    // Each statement becomes a step without parameters. The whole list goes to one tryWriteAll
    // call, and a returned error is logged and gives false.
    for (const QString &s : statements)
        steps.append({s, {}});
    if (const auto error = db.tryWriteAll(steps)) {
        qWarning() << error->message();
        return false;
    }
    return true;
}

bool prepare(TestEnvironment &env, const QString &file, int warningDays, int lastLogin)
{
    // The connection is stored as SYSDBA with the password "x".
    if (!env.createDatabase(file, false) || !ConnectionStore::write({file, "SYSDBA", "x"}))
        return false;
    IniFile ini(TSettings::fileName());
    ini.writeBool("OPTIONS", "PokazujPoradeDnia", false);
    ini.writeInteger("OPTIONS", "ostrzegajDni", warningDays);
    ini.writeInteger("OPTIONS", "ostatnieLogowanie", lastLogin);
    // The rows are written only after the settings file is saved; either failing gives false.
    return ini.save() && run(rows());
}

}  // namespace TrainingYearFixture
