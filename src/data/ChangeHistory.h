#pragma once

#include "TmyDataBase.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

class Dataset;

// The history of every change the program writes. The database records it
// itself: triggers of the creation script add a row to HISTORIA for each
// inserted or deleted row and for each changed column of an updated row,
// inside the writing transaction (a write rolled back leaves none), and
// fill in the date, time and login (the transaction's TRENOVA_LOGIN, which
// TmyDataBase::nameWriter sets). Nothing in the program writes HISTORIA, and
// the table refuses updates and deletes. This unit reads it.
namespace ChangeHistory {

// Most rows one listing shows; a wider filter is narrowed by the user.
constexpr int kListLimit = 20000;

// A row of a table: the table's name and its key as the history writes it
// (a composite key joined with "/").
struct RowRef {
    QString table;
    QString key;
};
// The row a grid's dataset stands at, by the dataset's name; nothing for a
// dataset that shows no single table's rows, or when it stands at no row.
std::optional<RowRef> currentRow(const Dataset &ds);

// What a listing asks for. Dates are date numbers (0: open end); an empty
// login or table filters nothing. `tables` are the tables the reader may
// see: every row of another table is left out; empty means none at all.
struct Filter {
    int from = 0;
    int to = 0;
    QString login;
    QString table;
    // With `table`: one row's history, as long as the row exists under
    // whatever keys it had: a renumbered row's changes under its earlier
    // numbers up to the renumbering, then the renumbering and what followed;
    // with the rows recorded as its parts (a participant's attachments). A
    // key taken again after its earlier row went shows only the new row's.
    QString key;
    QStringList tables;
};

// One change as shown: values as the program shows them (amounts with two
// decimals, date numbers as dates).
struct Entry {
    QString date, time, login, table, key, operation, column, oldValue, newValue;
};

struct Listing {
    QList<Entry> entries;
    bool cut = false;  // more rows matched than kListLimit
};
// Reads the changes, oldest first. Nothing when the reading failed
// (reported with the code).
std::optional<Listing> read(TmyDataBase &db, const Filter &filter, int errorCode);
// Every login found in the history, in name order (reported on failure).
QStringList logins(TmyDataBase &db, int errorCode);

// Every table the history covers, and its title as the program names it.
QStringList tables();
QString tableTitle(const QString &table);
// "Dodanie", "Zmiana", "Usunięcie" for the stored operation letters.
QString operationTitle(const QString &letter);
// A stored value as the program shows the column.
QString shownValue(const QString &column, const QString &stored);

// A transaction that adds many rows at once records them itself, in a few
// rows of many keys each, instead of the triggers' row per added row: an
// import of thousands of rows then costs hardly more than without history.
// Marks the transaction so (after TmyDataBase::nameWriter); throws fb::Error.
void beginBulkAdditions(fb::Transaction &transaction, fb::Statement &statement);
// Records the keys added to the table in this transaction ("Dodanie
// (import)"); throws fb::Error, and the transaction is then rolled back.
void recordBulkAdditions(fb::Transaction &transaction, fb::Statement &statement, const QString &table,
                         const QStringList &keys);

// The creation script's statements that make the history: the table, its
// generator, indexes, the guard and the triggers.
QStringList schemaStatements();

}  // namespace ChangeHistory
