/*
 * Keeps the 30 note slots in memory and moves them to and from the NOTATKI table. load reads the
 * rows in key order into a fresh array and swaps it in only after the query succeeds. save deletes
 * every row and then inserts one row per slot as a single batch of write steps. dueSlots combines
 * the blank test, the reminder bounds and the user's right to pick which slots to remind of.
 */
#include "NoteBook.h"

#include "access/LoginState.h"
#include "data/TSettings.h"
#include "data/TVtUtilities.h"
#include "data/TmyDataBase.h"

#include <algorithm>

const QString NoteBook::kLoadSql = QStringLiteral("SELECT * FROM NOTATKI ORDER BY IDNOTATKI");
const QString NoteBook::kDeleteSql = QStringLiteral("DELETE FROM NOTATKI");

QString NoteBook::insertSql(int slotNumber)
{
    // The slot number is written into the statement text and the three values are bound as PARAM0
    // to PARAM2, so slot 5 gives VALUES(5,:PARAM0,:PARAM1,:PARAM2).
    return QStringLiteral("INSERT INTO NOTATKI (IDNOTATKI,DATA,OPIS,RESERVED) VALUES(") + QString::number(slotNumber)
        + QStringLiteral(",:PARAM0,:PARAM1,:PARAM2)");
}

bool NoteSlot::isFree() const { return NoteBook::isBlank(text); }

NoteBook &NoteBook::current()
{
    static NoteBook notes;
    return notes;
}

const NoteSlot &NoteBook::slot(int number) const
{
    // Out-of-range numbers are clamped, not rejected: 0 or a negative number reaches slot 1, and
    // 31 or more reaches slot 30.
    return m_slots[size_t(std::clamp(number, 1, SlotCount) - 1)];
}

NoteSlot &NoteBook::slot(int number)
{
    return m_slots[size_t(std::clamp(number, 1, SlotCount) - 1)];
}

void NoteBook::clearSlot(int number)
{
    NoteSlot &s = slot(number);
    s.text.clear();
    s.date.clear();
}

void NoteBook::clearAll()
{
    for (NoteSlot &s : m_slots)
        s = NoteSlot{};
}

bool NoteBook::load(TmyDataBase &db)
{
    const auto rows = db.helperQuery(kLoadSql, {}, LoadErrorCode);
    if (!rows)
        return false;
    const int dateCol = rows->columnIndex(QStringLiteral("DATA"));
    const int textCol = rows->columnIndex(QStringLiteral("OPIS"));
    const int reservedCol = rows->columnIndex(QStringLiteral("RESERVED"));
    std::array<NoteSlot, SlotCount> loaded;
    // Rows past the thirtieth are ignored, and missing rows leave default empty slots; rows fill
    // slots by position, not by their IDNOTATKI value.
    const qsizetype count = std::min<qsizetype>(rows->rowCount(), SlotCount);
    for (qsizetype k = 0; k < count; ++k) {
        NoteSlot &s = loaded[size_t(k)];
        // Only the first 10 characters of the date column are kept.
        s.date = rows->text(k, dateCol).left(10);
        s.text = rows->text(k, textCol);
        s.reserved = rows->text(k, reservedCol);
    }
    // Assigned only here, so a failed query above leaves the previous slots untouched.
    m_slots = loaded;
    return true;
}

bool NoteBook::save(TmyDataBase &db)
{
    QList<WriteStep> statements;
    statements.append({kDeleteSql, {}});
    for (int i = 1; i <= SlotCount; ++i) {
        const NoteSlot &s = slot(i);
        statements.append({insertSql(i),
                           {{QStringLiteral("PARAM0"), s.date},
                            {QStringLiteral("PARAM1"), s.text},
                            {QStringLiteral("PARAM2"), s.reserved}}});
    }
    // tryWriteAll yields an error value when a step fails; the slots are not touched, so the edits
    // survive a failed save.
    if (const auto error = db.tryWriteAll(statements)) {
        db.reportFailure(*error, SaveErrorCode);
        return false;
    }
    return true;
}

bool NoteBook::isBlank(const QString &text)
{
    // Every character at or below code 32 (space and control characters) counts as blank, so an
    // empty text is blank too.
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() <= 32; });
}

NoteBook::ReminderBounds NoteBook::reminderBounds(int today, int dataWsteczna, int dataWstecznaMin)
{
    ReminderBounds bounds;
    // Example: with dataWstecznaMin 7 and dataWsteczna 3, lower is addDays(today, -8) and upper is
    // addDays(today, 3); the strict < in dueSlots keeps the lower day itself out. A minimum of 0
    // sets lower to 0.
    bounds.lower = dataWstecznaMin == 0 ? 0 : TVtUtilities::addDays(today, -(dataWstecznaMin + 1));
    bounds.upper = TVtUtilities::addDays(today, dataWsteczna);
    return bounds;
}

QList<int> NoteBook::dueSlots(int today, const TSettings &settings, const LoginState &login) const
{
    QList<int> due;
    // Without the notes right, or with the check switched off, the list is empty and no dates are
    // read.
    if (!login.hasRight(NotesRight) || !settings.sprawdzajNotatki)
        return due;
    const ReminderBounds bounds = reminderBounds(today, settings.dataWsteczna, settings.dataWstecznaMin);
    for (int i = 1; i <= SlotCount; ++i) {
        const NoteSlot &s = slot(i);
        if (s.isFree())
            continue;
        const int dateNumber = TVtUtilities::dateNumberOfText(s.date, true);
        if (bounds.lower < dateNumber && dateNumber <= bounds.upper)
            due.append(i);
    }
    return due;
}
