#include "Money.h"

#include "TVtUtilities.h"

#include <QLocale>
#include <QRegularExpression>
#include <cmath>
#include <limits>

namespace {

// A decimal number as its digits: the sign, the digits before the decimal
// mark without leading zeros, and those after it.
struct Digits {
    bool negative = false;
    QString whole;
    QString fraction;
};

// Whole digits qint64 grosze always hold (10^16 złoty is 10^18 grosze).
constexpr int kMostWholeDigits = 16;
// Grosze of thirteen whole digits and two decimals: what a double holds.
constexpr qint64 kBeyondValueGrosze = Q_INT64_C(1000000000000000);

std::optional<Digits> digitsOf(const QString &text)
{
    QString plain = text.trimmed();
    plain.remove(QChar(' '));
    plain.remove(QChar(0x00A0));  // no-break space, the Polish digit grouping
    plain.remove(QChar(0x202F));
    static const QRegularExpression form(QStringLiteral(R"(^(-?)(?:(\d+)(?:[.,](\d*))?|[.,](\d+))$)"));
    const QRegularExpressionMatch m = form.match(plain);
    if (!m.hasMatch())
        return std::nullopt;
    Digits d;
    d.negative = !m.captured(1).isEmpty();
    d.whole = m.captured(2);
    d.fraction = m.hasCaptured(4) ? m.captured(4) : m.captured(3);
    qsizetype zeros = 0;
    while (zeros < d.whole.size() && d.whole[zeros] == QLatin1Char('0'))
        ++zeros;
    d.whole.remove(0, zeros);
    return d;
}

qint64 number(const QString &digits)
{
    qint64 n = 0;
    for (QChar c : digits)
        n = n * 10 + (c.unicode() - '0');
    return n;
}

// The grosze of the digits, a half grosz away from zero; nothing when they
// are more than qint64 grosze hold.
std::optional<qint64> roundedGrosze(const Digits &d)
{
    if (d.whole.size() > kMostWholeDigits)
        return std::nullopt;
    const QString fraction = (d.fraction + QStringLiteral("000")).left(3);
    qint64 grosze = number(d.whole) * 100 + number(fraction.left(2));
    if (fraction[2] >= QLatin1Char('5'))
        ++grosze;
    return d.negative ? -grosze : grosze;
}

}  // namespace

qint64 Money::toGrosze(double amount)
{
    if (std::isnan(amount))
        return 0;
    // Beyond 10^16 złoty no value has grosze of its own; the nearest
    // whole number of grosze, cut to what qint64 holds.
    constexpr double kBeyond = 1e16;
    if (std::abs(amount) >= kBeyond) {
        const double grosze = amount * 100.0;
        if (grosze >= 9.2e18)
            return std::numeric_limits<qint64>::max();
        if (grosze <= -9.2e18)
            return std::numeric_limits<qint64>::min();
        return qint64(grosze);
    }
    // The shortest decimal that reads back as the value is the amount it
    // stands for: 1.005 and not 1.00499999999999989...
    const QString text = QString::number(amount, 'f', QLocale::FloatingPointShortest);
    const std::optional<Digits> d = digitsOf(text);
    const std::optional<qint64> grosze = d ? roundedGrosze(*d) : std::nullopt;
    return grosze.value_or(0);
}

double Money::fromGrosze(qint64 grosze)
{
    // Both are whole numbers a double holds exactly (up to 2^53), and the
    // division is rounded once: the nearest double to the decimal amount.
    return double(grosze) / 100.0;
}

double Money::round(double amount)
{
    if (!std::isfinite(amount))
        return amount;
    return fromGrosze(toGrosze(amount));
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

Money::Typed Money::read(const QString &text)
{
    Typed typed;
    const std::optional<Digits> d = digitsOf(text);
    if (!d)
        return typed;
    if (d->whole.size() > 12) {
        typed.status = Typed::TooLarge;
        return typed;
    }
    for (qsizetype i = 2; i < d->fraction.size(); ++i)
        if (d->fraction[i] != QLatin1Char('0')) {
            typed.status = Typed::BeyondGrosze;
            return typed;
        }
    // Twelve digits and two decimals are at most kLargest.
    typed.grosze = *roundedGrosze(*d);
    typed.status = Typed::Amount;
    return typed;
}

std::optional<double> Money::parse(const QString &text)
{
    const std::optional<Digits> d = digitsOf(text);
    if (!d)
        return std::nullopt;
    const std::optional<qint64> grosze = roundedGrosze(*d);
    // A double gives back fifteen significant digits: thirteen before the
    // grosze and the two of them, counted after rounding (9999999999999,999
    // is 10000000000000,00). A longer amount would come back from the
    // column as another one (200000000000000,35 as ...,38).
    if (!grosze || qAbs(*grosze) >= kBeyondValueGrosze)
        return std::nullopt;
    return fromGrosze(*grosze);
}

QString Money::formatGrosze(qint64 grosze)
{
    // Built from the digits, so no amount passes through binary fractions.
    const quint64 magnitude = grosze < 0 ? quint64(0) - quint64(grosze) : quint64(grosze);
    QString text = QString::number(magnitude / 100) + TVtUtilities::decimalSeparator()
        + QStringLiteral("%1").arg(magnitude % 100, 2, 10, QLatin1Char('0'));
    if (grosze < 0)
        text.prepend(QLatin1Char('-'));
    return text;
}

QString Money::format(double amount) { return formatGrosze(toGrosze(amount)); }

bool Money::equal(double a, double b) { return toGrosze(a) == toGrosze(b); }
