#pragma once

#include <QList>
#include <QString>
#include <array>

class TmyDataBase;
class TSettings;
struct LoginState;

// One slot of the notebook. The date is kept as the text the user sees in
// the masked field (the blank mask text when the note has no date), so a
// note round-trips through the table exactly as it was typed.
struct NoteSlot {
    QString text;      // the note; blank means the slot is free
    QString date;      // date text, or the blank mask text
    QString reserved;  // RESERVED, carried through unchanged

    bool isFree() const;
};

// The shared notebook: 30 dated notes held in memory for the whole run and
// written back to NOTATKI as a whole. All users share it, so the table has
// no user column; the reminder check runs over it after each login.
class NoteBook {
public:
    static constexpr int SlotCount = 30;
    static constexpr int MaxTextLength = 254;  // NOTATKI.OPIS
    static constexpr int LoadErrorCode = 23;
    static constexpr int SaveErrorCode = 22;
    static constexpr int NotesRight = 12;

    static const QString kLoadSql;
    static const QString kDeleteSql;
    static QString insertSql(int slotNumber);

    // The notebook of this run.
    static NoteBook &current();

    // Slots are numbered 1 to 30; other numbers are clamped.
    const NoteSlot &slot(int number) const;
    NoteSlot &slot(int number);
    // Frees the slot (date and text); the reserved text stays.
    void clearSlot(int number);
    void clearAll();

    // Fills the slots from the table in key order. On a database error the
    // error is reported with code 23 and the slots keep what they had.
    bool load(TmyDataBase &db);
    // Replaces the table's content by the 30 slots, empty ones included, in
    // one transaction. On an error the table keeps its previous content,
    // the slots keep the edits and the error is reported with code 22.
    bool save(TmyDataBase &db);

    // Blank after trimming blanks and control characters.
    static bool isBlank(const QString &text);

    // The window of dates a reminder is shown for, as date numbers:
    // lower < date <= upper. A lower bound of 0 means "no limit backwards".
    struct ReminderBounds {
        int lower = 0;
        int upper = 0;
    };
    static ReminderBounds reminderBounds(int today, int dataWsteczna, int dataWstecznaMin);

    // The slots to remind of at login, in slot order: none unless the user
    // holds the notes right and the check is switched on; then every slot
    // with text whose date lies within the bounds. A note without a
    // readable date is never due.
    QList<int> dueSlots(int today, const TSettings &settings, const LoginState &login) const;

private:
    std::array<NoteSlot, SlotCount> m_slots;
};
