#pragma once

#include <QByteArray>
#include <QString>

// The machine-wide store of the database connection: location, user and
// password, each scrambled and kept as a length ("param1s") and the
// scrambled bytes ("param1", base64) in the group "DataBase" of the
// configuration file.
namespace ConnectionStore {

struct Parameters {
    QString location;
    QString user;
    QString password;
};

enum class ReadResult { Missing, Read };

// Whether the store holds a "DataBase" group at all.
bool exists();
// Why a store file that is there cannot serve as one: it cannot be read (a
// link, FIFO, folder, too large, unreadable) or holds no "DataBase" group.
// Empty when the file is missing (the first start) or holds the group.
QString damage();
// Reads the three parameters in order into `params`; a parameter that cannot
// be read stops the reading, keeps what was read so far and returns the
// reason in `error`.
bool read(Parameters &params, QString *error);
bool write(const Parameters &params);

// The symmetric scrambling of the stored texts (bytes of the text in UTF-8).
QByteArray scramble(const QByteArray &plain);
QByteArray unscramble(const QByteArray &scrambled);

}  // namespace ConnectionStore
