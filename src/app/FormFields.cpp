#include "FormFields.h"

#include "app/FormParts.h"
#include "data/Money.h"
#include "data/TVtUtilities.h"

#include <QDateEdit>
#include <QEvent>
#include <QLineEdit>
#include <QSignalBlocker>

namespace {

// Formats the amount when the field loses the focus.
class AmountFormatter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::FocusOut) {
            auto *edit = static_cast<QLineEdit *>(watched);
            if (const auto value = FormFields::amount(edit); value && !edit->isReadOnly())
                edit->setText(Money::format(*value));
        }
        return QObject::eventFilter(watched, event);
    }
};

}  // namespace

void FormFields::makeAmountField(QLineEdit *edit)
{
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
    edit->installEventFilter(new AmountFormatter(edit));
}

std::optional<double> FormFields::amount(const QLineEdit *edit) { return Money::parse(edit->text()); }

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
    digits.remove(TVtUtilities::dateSeparator());
    return digits.trimmed().isEmpty();
}

bool FormFields::isRealDate(const QString &text)
{
    if (!TVtUtilities::isValidDateText(text))
        return false;
    const int number = TVtUtilities::dateNumberOfText(text, true);
    return QDate(number / 10000, number / 100 % 100, number % 100).isValid();
}

int FormFields::dateNumber(const QLineEdit *edit)
{
    return isRealDate(edit->text()) ? TVtUtilities::dateNumberOfText(edit->text(), true) : 0;
}

void FormFields::setDateNumber(QLineEdit *edit, int dateNumber)
{
    const QString text = TVtUtilities::dateTextOfNumber(dateNumber, true);
    edit->setText(text.isEmpty() ? TVtUtilities::emptyDateText() : text);
}

void FormFields::linkCalendar(QDateEdit *calendar, QLineEdit *field, const std::function<void()> &picked)
{
    QObject::connect(calendar, &QDateEdit::dateChanged, field, [field, picked](const QDate &date) {
        field->setText(TVtUtilities::dateTextOfDateTime(QDateTime(date, QTime())));
        if (picked)
            picked();
    });
}

void FormFields::syncCalendar(QDateEdit *calendar, const QLineEdit *field)
{
    const int number = dateNumber(field);
    showOnCalendar(calendar, number ? QDate(number / 10000, number / 100 % 100, number % 100) : QDate::currentDate());
}

void FormFields::showOnCalendar(QDateEdit *calendar, const QDate &date)
{
    const QSignalBlocker blocker(calendar);
    calendar->setDate(date);
}
