/*
 * Converts a Value to the integer, float, text or QVariant a caller asks for, whatever it holds;
 * NULL gives 0, 0.0, an empty text or an invalid QVariant.
 */
#include "FbValue.h"

#include <cmath>

qint64 fb::Value::toInteger() const
{
    if (auto i = std::get_if<qint64>(&m_v))
        return *i;
    if (auto d = std::get_if<double>(&m_v))
        return qint64(std::llround(*d));
    if (auto s = std::get_if<QString>(&m_v))
        return s->trimmed().toLongLong();
    return 0;
}

double fb::Value::toFloat() const
{
    if (auto i = std::get_if<qint64>(&m_v))
        return double(*i);
    if (auto d = std::get_if<double>(&m_v))
        return *d;
    if (auto s = std::get_if<QString>(&m_v))
        return s->trimmed().toDouble();
    return 0.0;
}

QString fb::Value::toText() const
{
    if (auto i = std::get_if<qint64>(&m_v))
        return QString::number(*i);
    if (auto d = std::get_if<double>(&m_v))
        return QString::number(*d, 'g', 15);
    if (auto s = std::get_if<QString>(&m_v))
        return *s;
    return {};
}

QVariant fb::Value::toVariant() const
{
    if (auto i = std::get_if<qint64>(&m_v))
        return QVariant::fromValue(*i);
    if (auto d = std::get_if<double>(&m_v))
        return *d;
    if (auto s = std::get_if<QString>(&m_v))
        return *s;
    return {};
}
