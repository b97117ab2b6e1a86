#pragma once

#include <QString>

class QFileDevice;

// The Polish meaning of the system errors a user meets with files: a message
// says "brak miejsca na dysku", never the system's English "No space left on
// device". The system's own text is not lost: each call writes it, with its
// number, to the error log, where whoever looks into a failure needs it.
namespace SystemErrors {

// The meaning of an errno value; an error without a Polish text of its own
// is named by its number.
QString meaning(int error);
// The meaning of a Qt file's last error, found through the system error
// behind it; the system's text goes to the error log as above.
QString meaning(const QFileDevice &file);
// The Polish text alone, without writing anything to the log.
QString polishText(int error);

}  // namespace SystemErrors
