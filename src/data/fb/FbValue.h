#pragma once

#include <QString>
#include <QVariant>
#include <variant>

namespace fb {

// A typed parameter or column value; monostate is SQL NULL.
class Value {
public:
    Value() = default;
    Value(int v) : m_v(qint64(v)) {}
    Value(qint64 v) : m_v(v) {}
    Value(double v) : m_v(v) {}
    Value(const QString &v) : m_v(v) {}
    Value(const char *v) : m_v(QString::fromUtf8(v)) {}
    static Value null() { return {}; }

    bool isNull() const { return std::holds_alternative<std::monostate>(m_v); }
    bool isInteger() const { return std::holds_alternative<qint64>(m_v); }
    bool isFloat() const { return std::holds_alternative<double>(m_v); }
    bool isText() const { return std::holds_alternative<QString>(m_v); }

    qint64 toInteger() const;  // text is parsed, floats rounded; NULL is 0
    double toFloat() const;
    QString toText() const;    // NULL is an empty text
    QVariant toVariant() const;

private:
    std::variant<std::monostate, qint64, double, QString> m_v;
};

}  // namespace fb
