#pragma once

#include <QString>

// The error log "debug/error.log" under the data directory: one line per
// event, "yyyy.mm.dd hh:nn:ss  " and the text. The file is created when
// missing, its folder is not; a failed write is ignored.
namespace ErrorLog {

QString filePath();
void append(const QString &text);
// A call-site code as the log writes it: ten digits with leading zeros.
QString codeText(qint64 code);
// "[" ten-digit code "]  " message.
QString codedLine(qint64 code, const QString &message);

}  // namespace ErrorLog
