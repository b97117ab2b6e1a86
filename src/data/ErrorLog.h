#pragma once

#include <QString>

// The error log "debug/error.log" under the data directory: one line per
// event, "yyyy.mm.dd hh:nn:ss  " and the text, its line breaks turned into
// " | ". The file is created (mode 0660) when missing, its folder is not; a
// link, FIFO or other non-regular file there is left alone; a failed write is
// ignored.
namespace ErrorLog {

QString filePath();
void append(const QString &text);
// A call-site code as the log writes it: ten digits with leading zeros.
QString codeText(qint64 code);
// "[" ten-digit code "]  " message.
QString codedLine(qint64 code, const QString &message);

}  // namespace ErrorLog
