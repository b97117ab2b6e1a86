/*
 * Makes line edits behave as number fields. install attaches a filter object parented to the edit,
 * so the filter lives as long as the edit. The filter turns a typed '.' or ',' into the
 * workstation's decimal separator. On focus loss it rewrites the text through rewriteWhole or
 * rewriteAmount. parseWhole accepts an optional sign with digits and one separator. Both rewrite
 * functions fall back to 0 for text they cannot read.
 */
#include "NumberFields.h"

#include "data/Money.h"
#include "data/TVtUtilities.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRegularExpression>
#include <cmath>
#include <limits>

namespace {

class NumberFieldFilter : public QObject {
public:
    NumberFieldFilter(QLineEdit *edit, NumberFields::Kind kind) : QObject(edit), m_edit(edit), m_kind(kind) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Read-only fields are left alone, both for keys and for focus loss.
        if (event->type() == QEvent::KeyPress && !m_edit->isReadOnly()) {
            const QString text = static_cast<QKeyEvent *>(event)->text();
            if (text == QLatin1String(".") || text == QLatin1String(",")) {
                m_edit->insert(QString(TVtUtilities::decimalSeparator()));
                // Returning true swallows the original key, so only the separator is inserted.
                return true;
            }
        } else if (event->type() == QEvent::FocusOut && !m_edit->isReadOnly()) {
            if (m_kind == NumberFields::Kind::Whole)
                NumberFields::rewriteWhole(m_edit);
            else
                NumberFields::rewriteAmount(m_edit);
        }
        // The event is always passed on, so the edit still handles its own focus loss and other
        // keys.
        return QObject::eventFilter(watched, event);
    }

private:
    QLineEdit *m_edit;
    NumberFields::Kind m_kind;
};

}  // namespace

void NumberFields::install(QLineEdit *edit, Kind kind) { edit->installEventFilter(new NumberFieldFilter(edit, kind)); }

std::optional<qint64> NumberFields::parseWhole(const QString &text)
{
    // Spaces and no-break spaces are removed, so "1 234,5" is read as 1234.5.
    QString plain = text.trimmed();
    plain.remove(QChar(' '));
    plain.remove(QChar(0x00A0));
    // This accepts "-12", "12,", "12.5" and ",5". It refuses "", "-", "1e3" and "1,2,3".
    static const QRegularExpression form(QStringLiteral(R"(^-?(\d+([.,]\d*)?|[.,]\d+)$)"));
    if (!form.match(plain).hasMatch())
        return std::nullopt;
    plain.replace(',', '.');
    bool ok = false;
    const double value = plain.toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    // std::round rounds halves away from zero: 2011.5 gives 2012 and -2.5 gives -3.
    const double whole = std::round(value);
    // The check comes after rounding against the qint32 maximum 2147483647: 2147483647.4 passes,
    // but 2147483647.5 rounds to 2147483648 and gives nothing.
    if (std::abs(whole) > double(std::numeric_limits<qint32>::max()))
        return std::nullopt;
    return qint64(whole);
}

qint64 NumberFields::rewriteWhole(QLineEdit *edit)
{
    // Malformed or out-of-range text becomes 0, and the field then shows "0".
    const qint64 value = parseWhole(edit->text()).value_or(0);
    edit->setText(QString::number(value));
    return value;
}

double NumberFields::rewriteAmount(QLineEdit *edit)
{
    // Text Money::parse cannot read becomes 0.0, and the field shows Money::format of the value.
    const double value = Money::parse(edit->text()).value_or(0.0);
    edit->setText(Money::format(value));
    return value;
}
