/*
 * Fills combo boxes from dictionary datasets, keeping each entry's key as item data. A selected
 * key survives in a dynamic property even when no item carries it. A lazy filler, a child of the
 * box found by its object name, runs the fill callback on the first event that opens or walks the
 * list; markStale arms it again and ensureFilled forces it. Employee boxes key their items by the
 * employee's number text instead.
 */
#include "LookupCombo.h"

#include "ui/FormParts.h"
#include "data/Dataset.h"
#include "data/TmyDataBase.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QEvent>
#include <QKeyEvent>
#include <QSignalBlocker>

namespace {

// The key a combo box holds when no item shows it.
const char *const kHeldKey = "lookupKey";

// Watches a box whose list waits for its first opening.
class FillOnOpening : public QObject {
public:
    FillOnOpening(QComboBox *combo, std::function<void()> fill)
        : QObject(combo), m_combo(combo), m_fill(std::move(fill))
    {
        // fillerOf finds the filler by this name; fillWhenOpened deletes the old one first, so a
        // box has at most one.
        setObjectName(QStringLiteral("lookupFillOnOpening"));
        combo->installEventFilter(this);
    }

    bool stale = true;

    void fillNow()
    {
        if (!stale)
            return;
        // Cleared first: a list that fails to read does not read again at
        // every key.
        stale = false;
        m_fill();
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_combo && stale && opens(event))
            fillNow();
        // The event is never consumed, so the click or key still opens the list, now filled.
        return false;
    }

private:
    // What shows or walks the list: a click, the wheel, a key other than
    // those that leave the box or confirm the window.
    static bool opens(QEvent *event)
    {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel: return true;
        case QEvent::KeyPress:
            switch (static_cast<QKeyEvent *>(event)->key()) {
            case Qt::Key_Tab:
            case Qt::Key_Backtab:
            case Qt::Key_Return:
            case Qt::Key_Enter:
            case Qt::Key_Escape:
            case Qt::Key_Shift:
            case Qt::Key_Control:
            case Qt::Key_Alt:
            // Keys that leave the box or confirm the window, and bare modifiers, do not trigger a
            // read.
            case Qt::Key_Meta: return false;
            default: return true;
            }
        default: return false;
        }
    }

    QComboBox *m_combo;
    std::function<void()> m_fill;
};

FillOnOpening *fillerOf(const QComboBox *combo)
{
    // Direct children only, so a filler of a nested widget is never picked up.
    return combo->findChild<FillOnOpening *>(QStringLiteral("lookupFillOnOpening"), Qt::FindDirectChildrenOnly);
}

}  // namespace

void LookupCombo::fillWhenOpened(QComboBox *combo, std::function<void()> fill)
{
    // Deleting a null pointer does nothing, so a first call just installs the filler.
    delete fillerOf(combo);
    new FillOnOpening(combo, std::move(fill));
}

void LookupCombo::markStale(QComboBox *combo)
{
    if (FillOnOpening *filler = fillerOf(combo))
        filler->stale = true;
}

void LookupCombo::ensureFilled(QComboBox *combo)
{
    if (FillOnOpening *filler = fillerOf(combo))
        filler->fillNow();
}

void LookupCombo::fill(QComboBox *combo, const Dataset *list)
{
    // Blocked so that clearing and refilling report no index changes to the window's handlers.
    const QSignalBlocker blocker(combo);
    combo->clear();
    if (list && list->isActive()) {
        const fb::ResultSet &rows = list->rows();
        const int keyCol = list->columnIndex("IDSLOWNIKI");
        const int textCol = list->columnIndex("OPIS");
        for (qsizetype r = 0; r < rows.rowCount(); ++r)
            combo->addItem(rows.text(r, textCol), rows.integer(r, keyCol));
    }
    // After a fill nothing is selected and the held key is 0; refill restores the previous key
    // afterwards.
    combo->setCurrentIndex(-1);
    combo->setProperty(kHeldKey, qint64(0));
}

void LookupCombo::rereadEmployeeGroups(TmyDataBase &db, QComboBox *ck, QComboBox *position, QComboBox *category)
{
    // All three datasets are reopened before any box is refilled.
    db.reopen(db.DBFCK);
    db.reopen(db.DBFStanowiska);
    db.reopen(db.DBFKatZaszereg);
    refill(ck, db.DBFCK);
    refill(position, db.DBFStanowiska);
    refill(category, db.DBFKatZaszereg);
}

void LookupCombo::refill(QComboBox *combo, const Dataset *list)
{
    // Read before the fill clears the box: key() prefers the selected item and falls back to the
    // held key, so a key whose entry was missing survives.
    const qint64 current = key(combo);
    fill(combo, list);
    setKey(combo, current);
}

void LookupCombo::setKey(QComboBox *combo, qint64 keyValue)
{
    combo->setProperty(kHeldKey, keyValue);
    // Key 0 means none. A key with no item makes findData give -1, so the box shows nothing while
    // key() still returns the held value; for example setKey(c, 7) with no item 7 shows blank and
    // key(c) returns 7.
    combo->setCurrentIndex(keyValue == 0 ? -1 : combo->findData(keyValue));
}

qint64 LookupCombo::key(const QComboBox *combo)
{
    if (combo->currentIndex() >= 0)
        return combo->currentData().toLongLong();
    return combo->property(kHeldKey).toLongLong();
}

void LookupCombo::clear(QComboBox *combo) { setKey(combo, 0); }

void LookupCombo::fillEmployees(QComboBox *combo, const Dataset *list)
{
    const QString current = employee(combo);
    combo->clear();
    if (list && list->isActive()) {
        const int nrew = list->columnIndex("NREW");
        const int name = list->columnIndex("PRACOWNIK");
        for (qsizetype r = 0; r < list->rowCount(); ++r)
            combo->addItem(list->displayText(r, name), list->rows().text(r, nrew));
    }
    // The selection is restored by employee number; a number missing from the new list leaves
    // nothing selected.
    combo->setCurrentIndex(current.isEmpty() ? -1 : combo->findData(current));
}

QString LookupCombo::employee(const QComboBox *combo)
{
    // An empty string means no employee is chosen.
    return combo->currentIndex() >= 0 ? combo->currentData().toString() : QString();
}

void LookupCombo::bindClearButton(QAbstractButton *button, QComboBox *combo)
{
    FormParts::setHint(button, QStringLiteral("Nie wskazuj żadnego elementu"));
    // The lambda runs in the combo's context, so the connection ends when the combo is destroyed.
    QObject::connect(button, &QAbstractButton::clicked, combo, [combo] { clear(combo); });
}
