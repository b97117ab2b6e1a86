#include "Money.h"

#include "TVtUtilities.h"

#include <QRegularExpression>
#include <algorithm>
#include <cmath>

double Money::round(double amount)
{
    if (!std::isfinite(amount))
        return amount;
    const double grosze = amount * 100.0;
    // The binary value of a typed amount lies a few units in the last place
    // beside the decimal one (1.005 is 1.00499999999999989...). A nudge far
    // below a grosz but above that error lets the decimal half round away
    // from zero as it would on paper.
    const double nudge = std::max(std::abs(grosze), 1.0) * 1e-13;
    return std::round(grosze + std::copysign(nudge, grosze)) / 100.0;
}

std::optional<double> Money::parseNumber(const QString &text)
{
    QString plain = text.trimmed();
    plain.remove(QChar(' '));
    plain.remove(QChar(0x00A0));  // no-break space, the Polish digit grouping
    plain.remove(QChar(0x202F));
    static const QRegularExpression form(QStringLiteral(R"(^-?(\d+([.,]\d*)?|[.,]\d+)$)"));
    if (!form.match(plain).hasMatch())
        return std::nullopt;
    plain.replace(',', '.');
    bool ok = false;
    const double value = plain.toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::optional<double> Money::parse(const QString &text)
{
    const std::optional<double> value = parseNumber(text);
    if (!value)
        return std::nullopt;
    return round(*value);
}

QString Money::format(double amount)
{
    QString text = QString::number(round(amount), 'f', 2);
    if (text == QLatin1String("-0.00"))
        text.remove(0, 1);
    const QChar point = TVtUtilities::decimalSeparator();
    if (point != QLatin1Char('.'))
        text.replace(QLatin1Char('.'), point);
    return text;
}

bool Money::equal(double a, double b) { return round(a) == round(b); }
