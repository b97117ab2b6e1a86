#include "uPodzialBudzetu.h"

#include "app/FormParts.h"
#include "app/LookupCombo.h"
#include "app/NumberFields.h"
#include "app/uMessageBoxes.h"
#include "data/Money.h"
#include "data/TmyDataBase.h"
#include "uBiblioteka.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const QString kTitle = QStringLiteral("Podział budżetu w danym roku");
// Amounts are kept to the grosz in double precision; beyond this one the
// grosze would no longer be exact.
constexpr double kLargestAmount = 999999999999.99;

}  // namespace

TfPodzialBudzetu::TfPodzialBudzetu(TmyDataBase &db, TfBiblioteka &biblioteka, QWidget *parent)
    : QDialog(parent), m_db(db)
{
    setObjectName("fPodzialBudzetu");
    setWindowTitle(kTitle);
    setModal(true);

    auto *layout = new QVBoxLayout(this);
    tytul = FormParts::titleLabel(this, kTitle);
    layout->addWidget(tytul);

    // Room for a year typed with a fraction, which leaving the field rounds.
    fROK = FormParts::edit(this, "fROK", 9, "Rok kalendarzowy budżetu");
    FormParts::fitWidth(fROK, "00000000");
    NumberFields::install(fROK, NumberFields::Kind::Whole);
    fCK = new QComboBox(this);
    fCK->setObjectName("fCK");
    FormParts::setHint(fCK, "Grupa kosztów");
    fCK->setMinimumWidth(260);
    fKWOTA = FormParts::edit(this, "fKWOTA", 20, "Kwota budżetu");
    NumberFields::install(fKWOTA, NumberFields::Kind::Amount);
    fINNE = FormParts::edit(this, "fINNE", 255, "Pozostałe informacje");

    OpenSlowniki1 = FormParts::flatButton(this, "OpenSlowniki1", "[...]");
    clearCK = FormParts::flatButton(this, "clearCK", "X");
    biblioteka.bindDictionaryButton(OpenSlowniki1, "CKNUM", db.DBFCK, fCK);
    LookupCombo::bindClearButton(clearCK, fCK);
    for (QToolButton *b : {OpenSlowniki1, clearCK})
        b->setFocusPolicy(Qt::NoFocus);

    auto *grid = new QGridLayout;
    auto addRow = [&](int row, const QString &label, QWidget *field) {
        auto *l = new QLabel(label, this);
        l->setBuddy(field);
        grid->addWidget(l, row, 0);
        grid->addWidget(field, row, 1, 1, field == fCK ? 1 : 3, field == fROK ? Qt::AlignLeft : Qt::Alignment());
    };
    addRow(0, "Rok", fROK);
    addRow(1, "Grupa kosztów", fCK);
    grid->addWidget(OpenSlowniki1, 1, 2);
    grid->addWidget(clearCK, 1, 3);
    addRow(2, "Kwota budżetu", fKWOTA);
    addRow(3, "Inne", fINNE);
    layout->addLayout(grid);

    Label1 = FormParts::noteLabel(this, "Label1", "Jeśli brakuje grupy kosztów dopisz ją w słowniku");
    layout->addWidget(Label1);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    SBZapisz = FormParts::flatButton(this, "SBZapisz", "&Zapisz", "Zapisz zmiany", 90);
    SBAnuluj = FormParts::flatButton(this, "SBAnuluj", "&Anuluj", "Anuluj zmiany", 90);
    buttons->addWidget(SBZapisz);
    buttons->addWidget(SBAnuluj);
    layout->addLayout(buttons);

    setTabOrder(fROK, fCK);
    setTabOrder(fCK, fKWOTA);
    setTabOrder(fKWOTA, fINNE);

    connect(SBZapisz, &QToolButton::clicked, this, &TfPodzialBudzetu::SBZapiszClick);
    connect(SBAnuluj, &QToolButton::clicked, this, &TfPodzialBudzetu::SBAnulujClick);
    for (QWidget *w : std::initializer_list<QWidget *>{fROK, fCK, fKWOTA, fINNE})
        w->installEventFilter(this);
}

void TfPodzialBudzetu::rereadLookups()
{
    m_db.reopen(m_db.DBFCK);
    LookupCombo::fill(fCK, m_db.DBFCK);
}

void TfPodzialBudzetu::setAllocation(const BudgetAllocation &a)
{
    fROK->setText(QString::number(a.rok));
    LookupCombo::setKey(fCK, a.ck);
    fKWOTA->setText(Money::format(a.kwota));
    fINNE->setText(a.inne);
}

BudgetAllocation TfPodzialBudzetu::allocation() const
{
    BudgetAllocation a;
    a.rok = NumberFields::parseWhole(fROK->text()).value_or(0);
    a.ck = LookupCombo::key(fCK);
    a.kwota = Money::parse(fKWOTA->text()).value_or(0.0);
    a.inne = fINNE->text();
    return a;
}

void TfPodzialBudzetu::setYearAndGroupLocked(bool locked)
{
    fROK->setEnabled(!locked);
    fCK->setEnabled(!locked);
    OpenSlowniki1->setVisible(!locked);
    clearCK->setVisible(!locked);
}

bool TfPodzialBudzetu::execute()
{
    exec();
    return m_saved;
}

void TfPodzialBudzetu::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    m_saved = false;
    QLineEdit *first = fROK->isEnabled() ? fROK : fKWOTA;
    first->setFocus();
    first->selectAll();
}

bool TfPodzialBudzetu::eventFilter(QObject *watched, QEvent *event)
{
    // Enter saves from any field and from the list while it is closed (an
    // open list takes its keys itself); the read-only preview has no saving.
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && !SBZapisz->isHidden()) {
            SBZapiszClick();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TfPodzialBudzetu::warn(const QString &text, QWidget *field)
{
    TinfoForm::showInformation("Uwaga", text);
    field->setFocus();
}

void TfPodzialBudzetu::SBZapiszClick()
{
    const qint64 year = NumberFields::rewriteWhole(fROK);
    if (year == 0)
        return warn("Nie podano roku. Popraw pole", fROK);
    if (year < 1 || year > 9999)
        return warn("Rok musi być liczbą od 1 do 9999. Popraw pole", fROK);
    const double amount = NumberFields::rewriteAmount(fKWOTA);
    if (Money::equal(amount, 0.0))
        return warn("Nie podano kwoty budżetu. Popraw pole", fKWOTA);
    if (amount < 0)
        return warn("Kwota budżetu nie może być ujemna. Popraw pole", fKWOTA);
    if (amount > kLargestAmount)
        return warn("Kwota budżetu jest zbyt duża. Popraw pole", fKWOTA);
    if (fCK->currentText().trimmed().isEmpty())
        return warn("Nie wskazano Centrum Kosztów. Popraw pole.", fCK);
    m_saved = true;
    accept();
}

void TfPodzialBudzetu::SBAnulujClick() { reject(); }
