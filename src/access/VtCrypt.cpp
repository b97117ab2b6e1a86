#include "VtCrypt.h"

QByteArray TVtCrypt::scrambled(const QByteArray &text, const QByteArray &key)
{
    if (key.isEmpty())
        return text;
    QByteArray out(text.size(), Qt::Uninitialized);
    // Every call starts again at the first key character, so the receiver
    // can unscramble each text on its own.
    qsizetype k = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const unsigned sum = unsigned(quint8(text[i])) + unsigned(quint8(key[k]));
        out[i] = char(quint8(sum % 256));
        if (++k == key.size())
            k = 0;
    }
    return out;
}

void TVtCrypt::Scramble() { m_cryptogram = scrambled(m_cryptogram, m_key); }
