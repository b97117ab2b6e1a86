/*
 * Converts between Unicode text and Windows-1250 bytes through two lookup tables, filled once on
 * first use from Qt's windows-1250 decoder. decode and encodeInto then map one UTF-16 unit to one
 * byte, and holds uses the same table to tell whether encoding would turn any character into '?'.
 */
#include "Win1250.h"

#include <QStringDecoder>
#include <array>

namespace {

struct Tables {
    std::array<char16_t, 256> toUnicode{};
    // The byte of each character from U+0080 up, 0 for none: a plain index,
    // as every character of every text sent passes through it.
    std::array<unsigned char, 0x10000> fromUnicode{};

    Tables()
    {
        QStringDecoder decoder("windows-1250");
        for (int i = 0; i < 256; ++i) {
            const char byte = char(i);
            const QString ch = decoder.decode(QByteArrayView(&byte, 1));
            // A byte the decoder gives nothing for reads as '?'.
            toUnicode[i] = ch.isEmpty() ? u'?' : ch.at(0).unicode();
            // Only the upper half is entered: encodeInto and holds handle characters below 128 as
            // their own byte, without the table.
            if (i >= 128 && toUnicode[i] >= 128)
                fromUnicode[toUnicode[i]] = static_cast<unsigned char>(i);
        }
    }
};

const Tables &tables()
{
    // A function-local static is built once, even when threads race to the first call.
    static const Tables t;
    return t;
}

}  // namespace

QString fb::win1250::decode(const char *data, qsizetype length)
{
    const auto &map = tables().toUnicode;
    QString out(length, Qt::Uninitialized);
    QChar *dst = out.data();
    for (qsizetype i = 0; i < length; ++i)
        dst[i] = QChar(map[static_cast<unsigned char>(data[i])]);
    return out;
}

QByteArray fb::win1250::encode(const QString &text)
{
    QByteArray out(text.size(), Qt::Uninitialized);
    encodeInto(text, out.data());
    return out;
}

void fb::win1250::encodeInto(QStringView text, char *out)
{
    const auto &map = tables().fromUnicode;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text.at(i).unicode();
        // A character with no table entry (0) becomes '?', so the output always has exactly
        // text.size() bytes.
        out[i] = c < 128 ? char(c) : map[c] ? char(map[c]) : '?';
    }
}

bool fb::win1250::holds(const QString &text)
{
    const auto &map = tables().fromUnicode;
    for (const QChar c : text)
        if (c.unicode() >= 128 && !map[c.unicode()])
            return false;
    return true;
}
