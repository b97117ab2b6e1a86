/*
 * Shows dictionary references and the employee list as drop-down boxes whose item data is the key.
 * A dictionary box also keeps its key in a dynamic property, so a key with no matching item still
 * comes back from key() and saving an untouched box writes what was read. fill empties the box and
 * sets the key to 0; refill reads the key first and restores it after filling.
 * rereadEmployeeGroups reopens its three datasets before refilling their boxes. Employee boxes are
 * keyed by the NREW text and have no held key.
 */
#include "LookupCombo.h"

#include "app/FormParts.h"
#include "data/Dataset.h"
#include "data/TmyDataBase.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QSignalBlocker>

namespace {

// The key a combo box holds when no item shows it.
const char *const kHeldKey = "lookupKey";

}  // namespace

void LookupCombo::fill(QComboBox *combo, const Dataset *list)
{
    // With signals blocked, clearing and adding items sends no index changes to listeners; the
    // blocker lets them through again on return.
    const QSignalBlocker blocker(combo);
    combo->clear();
    if (list && list->isActive()) {
        const fb::ResultSet &rows = list->rows();
        const int keyCol = list->columnIndex("IDSLOWNIKI");
        const int textCol = list->columnIndex("OPIS");
        for (qsizetype r = 0; r < rows.rowCount(); ++r)
            combo->addItem(rows.text(r, textCol), rows.integer(r, keyCol));
    }
    // No item is shown and the held key is reset, so key() gives 0 until setKey runs.
    combo->setCurrentIndex(-1);
    combo->setProperty(kHeldKey, qint64(0));
}

void LookupCombo::rereadEmployeeGroups(TmyDataBase &db, QComboBox *ck, QComboBox *position, QComboBox *category)
{
    // All three datasets are reopened before any box is refilled, so each refill reads fresh rows.
    db.reopen(db.DBFCK);
    db.reopen(db.DBFStanowiska);
    db.reopen(db.DBFKatZaszereg);
    refill(ck, db.DBFCK);
    refill(position, db.DBFStanowiska);
    refill(category, db.DBFKatZaszereg);
}

void LookupCombo::refill(QComboBox *combo, const Dataset *list)
{
    // The key is read before fill, because fill zeroes the held key. Example: key 7 held, and 7
    // now missing from the list: setKey stores 7, findData gives -1, the box shows empty and key()
    // still returns 7.
    const qint64 current = key(combo);
    fill(combo, list);
    setKey(combo, current);
}

void LookupCombo::setKey(QComboBox *combo, qint64 keyValue)
{
    // The property is set first, so it holds keyValue even when findData finds no item and the
    // index becomes -1.
    combo->setProperty(kHeldKey, keyValue);
    combo->setCurrentIndex(keyValue == 0 ? -1 : combo->findData(keyValue));
}

qint64 LookupCombo::key(const QComboBox *combo)
{
    // A shown item wins over the held property, which may be stale after the user picks an item.
    if (combo->currentIndex() >= 0)
        return combo->currentData().toLongLong();
    return combo->property(kHeldKey).toLongLong();
}

void LookupCombo::clear(QComboBox *combo) { setKey(combo, 0); }

void LookupCombo::fillEmployees(QComboBox *combo, const Dataset *list)
{
    // Unlike fill, signals are not blocked here, so listeners see the clearing and the refilled
    // choice.
    const QString current = employee(combo);
    combo->clear();
    if (list && list->isActive()) {
        const int nrew = list->columnIndex("NREW");
        const int name = list->columnIndex("PRACOWNIK");
        for (qsizetype r = 0; r < list->rowCount(); ++r)
            combo->addItem(list->displayText(r, name), list->rows().text(r, nrew));
    }
    combo->setCurrentIndex(current.isEmpty() ? -1 : combo->findData(current));
}

QString LookupCombo::employee(const QComboBox *combo)
{
    return combo->currentIndex() >= 0 ? combo->currentData().toString() : QString();
}

void LookupCombo::bindClearButton(QAbstractButton *button, QComboBox *combo)
{
    FormParts::setHint(button, QStringLiteral("Nie wskazuj żadnego elementu"));
    QObject::connect(button, &QAbstractButton::clicked, combo, [combo] { clear(combo); });
}
