#pragma once

#include <QByteArray>
#include <QObject>

// The scrambler of the login hand-over to additional report programs. It
// works on 8-bit character codes (the hand-over travels as Windows-1250
// bytes): every code gets the code of the matching key character added,
// modulo 256, the key repeating as often as needed. There is deliberately
// no reverse here: the receiving program subtracts the key itself.
class TVtCrypt : public QObject {
    Q_OBJECT
    Q_PROPERTY(QByteArray Key READ key WRITE setKey)
    Q_PROPERTY(QByteArray Cryptogram READ cryptogram WRITE setCryptogram)
public:
    explicit TVtCrypt(QObject *parent = nullptr) : QObject(parent) {}

    QByteArray key() const { return m_key; }
    void setKey(const QByteArray &key) { m_key = key; }
    QByteArray cryptogram() const { return m_cryptogram; }
    void setCryptogram(const QByteArray &text) { m_cryptogram = text; }

    // Replaces Cryptogram by its scrambled form; an empty key leaves it as it is.
    Q_INVOKABLE void Scramble();

    static QByteArray scrambled(const QByteArray &text, const QByteArray &key);

private:
    QByteArray m_key;
    QByteArray m_cryptogram;
};
