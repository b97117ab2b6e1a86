/*
 * Helpers that turn plain line edits into number, amount and date fields and read their values
 * back. makeNumberField swaps either decimal mark for the local one as the user types and installs
 * a NumberFormatter that rewrites the value into its shown form when focus leaves. takeAmount
 * checks an amount against a rule, either refusing with the rule's message or rewriting and
 * returning it. Date fields hold text under an input mask; their value is a number whose last two
 * digits are the day, the two before them the month and the rest the year, and zero stands for no
 * date.
 */
#include "FormFields.h"

#include "app/FormParts.h"
#include "data/Money.h"
#include "data/TVtUtilities.h"
#include "data/TypedDate.h"

#include <QDateEdit>
#include <QEvent>
#include <QFocusEvent>
#include <QLineEdit>
#include <QSignalBlocker>
#include <algorithm>
#include <cmath>

namespace {

// The largest whole number kept; a larger value is treated as not a number.
constexpr double kLargestWhole = double(std::numeric_limits<qint32>::max());

// Shows the number in its form when the field is left.
class NumberFormatter : public QObject {
public:
    NumberFormatter(QLineEdit *edit, FormFields::NumberKind kind, FormFields::NonNumber nonNumber, double largest)
        : QObject(edit), m_edit(edit), m_kind(kind), m_nonNumber(nonNumber), m_largest(largest)
    {
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // A read-only field is never rewritten, and focus lost to another window or a popup leaves
        // the text alone, so a half-typed number survives a window switch.
        if (event->type() == QEvent::FocusOut && !m_edit->isReadOnly()) {
            const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
            if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
                leave();
        }
        return QObject::eventFilter(watched, event);
    }

private:
    void leave()
    {
        if (m_kind == FormFields::NumberKind::Amount)
            return leaveAmount();
        // Example with largest 100: a text read as 12.6 rounds to 13 and shows "13"; one read as
        // 150 stays as typed for saving to refuse; a non-number becomes "0" only under
        // BecomesZero.
        std::optional<double> value = Money::parseNumber(m_edit->text());
        if (value)
            value = std::round(*value);
        if (value && std::abs(*value) > m_largest)
            return;
        if (value && std::abs(*value) > kLargestWhole)
            value.reset();
        if (!value && m_nonNumber == FormFields::NonNumber::StaysAsTyped)
            return;
        m_edit->setText(QString::number(qint64(value.value_or(0.0))));
    }

    // An amount is shown in its form only when that is the same number:
    // one too large or with a part of a grosz stays as typed, for saving to
    // refuse, never rounded into another number.
    void leaveAmount()
    {
        const Money::Typed typed = Money::read(m_edit->text());
        if (typed.status == Money::Typed::Amount) {
            // Above the smaller of the field's limit and Money's, the text stays as typed.
            if (std::abs(typed.grosze) > Money::toGrosze(std::min(m_largest, Money::kLargest)))
                return;
            m_edit->setText(Money::formatGrosze(typed.grosze));
        } else if (typed.status == Money::Typed::NotNumber
                   && m_nonNumber == FormFields::NonNumber::BecomesZero) {
            m_edit->setText(Money::formatGrosze(0));
        }
    }

    QLineEdit *m_edit;
    FormFields::NumberKind m_kind;
    FormFields::NonNumber m_nonNumber;
    double m_largest;
};

}  // namespace

void FormFields::makeNumberField(QLineEdit *edit, NumberKind kind, NonNumber nonNumber, double largest)
{
    // Example where the local mark is a comma: typing "3.5" becomes "3,5". The cursor is restored
    // because setText moves it to the end; textEdited fires only for user edits, so this setText
    // does not re-enter.
    QObject::connect(edit, &QLineEdit::textEdited, edit, [edit](const QString &text) {
        const QChar point = TVtUtilities::decimalSeparator();
        QString changed = text;
        for (QChar &c : changed)
            if ((c == '.' || c == ',') && c != point)
                c = point;
        if (changed != text) {
            const int cursor = edit->cursorPosition();
            edit->setText(changed);
            edit->setCursorPosition(cursor);
        }
    });
    // The formatter is parented to the edit, so it is destroyed together with it.
    edit->installEventFilter(new NumberFormatter(edit, kind, nonNumber, largest));
}

void FormFields::makeAmountField(QLineEdit *edit) { makeNumberField(edit, NumberKind::Amount, NonNumber::StaysAsTyped); }

std::optional<double> FormFields::takeAmount(QLineEdit *edit, const AmountRule &rule, QString &refusal)
{
    Money::Typed typed = Money::read(edit->text());
    // With nonNumberIsZero a non-number counts as 0 and then passes the checks below.
    if (typed.status == Money::Typed::NotNumber && rule.nonNumberIsZero) {
        typed.status = Money::Typed::Amount;
        typed.grosze = 0;
    }
    const qint64 largest = Money::toGrosze(std::min(rule.largest, Money::kLargest));
    // The first check that applies gives the refusal: too large, then not a number, then negative
    // when forbidden, then below minus the limit, then a part of a whole unit when forbidden.
    if (typed.status == Money::Typed::TooLarge || (typed.status == Money::Typed::Amount && typed.grosze > largest))
        refusal = rule.tooLarge;
    else if (typed.status != Money::Typed::Amount)
        refusal = rule.notNumber;
    else if (typed.grosze < 0 && !rule.negative.isEmpty())
        refusal = rule.negative;
    else if (typed.grosze < -largest)
        refusal = rule.tooLarge;
    else if (typed.grosze % 100 != 0 && !rule.notWhole.isEmpty())
        refusal = rule.notWhole;
    else
        refusal.clear();
    if (!refusal.isEmpty())
        return std::nullopt;
    // Only an accepted amount is rewritten in its shown form; a refused one stays as typed.
    edit->setText(Money::formatGrosze(typed.grosze));
    return Money::fromGrosze(typed.grosze);
}

std::optional<qint64> FormFields::parseWhole(const QString &text)
{
    const std::optional<double> value = Money::parseNumber(text);
    if (!value)
        return std::nullopt;
    // Rounding comes before the range check and goes half away from zero, so 2.5 gives 3 and -2.5
    // gives -3.
    const double whole = std::round(*value);
    if (std::abs(whole) > kLargestWhole)
        return std::nullopt;
    return qint64(whole);
}

qint64 FormFields::rewriteWhole(QLineEdit *edit)
{
    // Anything unreadable or out of range becomes 0, and the field then shows that 0.
    const qint64 value = parseWhole(edit->text()).value_or(0);
    edit->setText(QString::number(value));
    return value;
}

QString FormFields::dateMask()
{
    // Built by joining: in "00%100%10000" arg() would read "%10" as its
    // marker and drop digits of the mask. The digits are optional, so an
    // empty or half-typed field still passes Enter on to its handlers,
    // which judge the date themselves.
    const QString separator = TVtUtilities::dateSeparator();
    return QStringLiteral("00") + separator + QStringLiteral("00") + separator + QStringLiteral("0000");
}

QLineEdit *FormFields::dateField(QWidget *parent, const QString &name, const QString &hint)
{
    QLineEdit *e = FormParts::edit(parent, name, 0, hint);
    e->setInputMask(dateMask());
    FormParts::fitWidth(e, QStringLiteral("00.00.00000"));
    e->setText(TVtUtilities::emptyDateText());
    return e;
}

bool FormFields::isEmptyDate(const QLineEdit *edit)
{
    QString digits = edit->text();
    // A field holding only separators and blanks counts as empty.
    digits.remove(TVtUtilities::dateSeparator());
    return digits.trimmed().isEmpty();
}

bool FormFields::isRealDate(const QString &text)
{
    const std::optional<int> number = TypedDate::number(text);
    // Only a positive date number counts as a real date.
    return number && *number > 0;
}

std::optional<int> FormFields::takeDate(const QLineEdit *edit, const QString &caption, QString &refusal)
{
    const std::optional<int> number = TypedDate::number(edit->text());
    // refusal is cleared on success, so one string can be reused across several fields.
    if (number)
        refusal.clear();
    else
        refusal = TypedDate::refusal(caption, edit->text());
    return number;
}

int FormFields::dateNumber(const QLineEdit *edit)
{
    return TypedDate::number(edit->text()).value_or(0);
}

void FormFields::setDateNumber(QLineEdit *edit, int dateNumber)
{
    const QString text = TVtUtilities::dateTextOfNumber(dateNumber, true);
    // A number with no date text falls back to the empty date text, so the field keeps its mask
    // layout.
    edit->setText(text.isEmpty() ? TVtUtilities::emptyDateText() : text);
}

void FormFields::linkCalendar(QDateEdit *calendar, QLineEdit *field, const std::function<void()> &picked)
{
    QObject::connect(calendar, &QDateEdit::dateChanged, field, [field, picked](const QDate &date) {
        field->setText(TVtUtilities::dateTextOfDateTime(QDateTime(date, QTime())));
        // picked runs after the field already shows the chosen date.
        if (picked)
            picked();
    });
    // A typed date shows on the calendar as soon as it is a real one, so
    // the calendar never opens on a date the field no longer holds.
    QObject::connect(field, &QLineEdit::textChanged, calendar, [calendar, field] {
        // A text that gives 0 (incomplete or not a date) leaves the calendar on its current date.
        if (const int number = dateNumber(field))
            showOnCalendar(calendar, QDate(number / 10000, number / 100 % 100, number % 100));
    });
    // Tab follows what the user sees: the calendar right after its field.
    QWidget::setTabOrder(field, calendar);
}

void FormFields::syncCalendar(QDateEdit *calendar, const QLineEdit *field)
{
    const int number = dateNumber(field);
    // An empty or invalid field shows today's date on the calendar instead.
    showOnCalendar(calendar, number ? QDate(number / 10000, number / 100 % 100, number % 100) : QDate::currentDate());
}

void FormFields::showOnCalendar(QDateEdit *calendar, const QDate &date)
{
    // With signals blocked, setting the date does not fire dateChanged, which would write back
    // into the field and set off textChanged again.
    const QSignalBlocker blocker(calendar);
    calendar->setDate(date);
}
