#pragma once

#include <QByteArray>
#include <QString>
#include <string_view>

// Texts travel to and from the database as Windows-1250 bytes. The two
// tables are built once; decoding a cell is then a plain loop, cheap enough
// to do lazily for whatever a grid paints.
namespace fb::win1250 {

QString decode(const char *data, qsizetype length);
inline QString decode(std::string_view bytes) { return decode(bytes.data(), qsizetype(bytes.size())); }
// Characters without a Windows-1250 form become '?'.
QByteArray encode(const QString &text);
// The same into `out`, which has room for text.size() bytes (one a
// character).
void encodeInto(QStringView text, char *out);
// Whether every character of the text has a Windows-1250 form, so that it
// is stored as it stands.
bool holds(const QString &text);

}  // namespace fb::win1250
