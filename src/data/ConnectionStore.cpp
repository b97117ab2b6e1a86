/*
 * Keeps the database connection's three parameters in the configuration file's "DataBase" group,
 * and tells a missing file from a damaged one. write scrambles each parameter's UTF-8 bytes, then
 * stores the scrambled length and the bytes in base64. read undoes this in the same order
 * (location, user, password) and checks each length and data key before unscrambling. exists and
 * damage look only at the file and its group, never at the parameters.
 */
#include "ConnectionStore.h"

#include "AppPaths.h"
#include "IniFile.h"

#include <QDir>
#include <QFileInfo>

namespace {

const QString kGroup = QStringLiteral("DataBase");

// A 16-bit running value seeded with 26183; each output byte is the input
// XOR its high byte, and the value then moves on with the scrambled byte.
QByteArray transform(const QByteArray &in, bool scrambling)
{
    // Both directions start from the same seed, so a text unscrambles only from its first byte on;
    // a slice taken from the middle of a text comes out wrong.
    quint16 running = 26183;
    QByteArray out(in.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < in.size(); ++i) {
        const quint8 inByte = quint8(in.at(i));
        const quint8 outByte = inByte ^ quint8(running >> 8);
        out[i] = char(outByte);
        // Scrambling feeds its output and unscrambling its input, and in both cases that is the
        // scrambled byte, so the running value moves alike both ways and the XOR undoes itself.
        const quint8 scrambled = scrambling ? outByte : inByte;
        running = quint16((quint32(scrambled) + running) * 74176u + 17253u);
    }
    return out;
}

}  // namespace

QByteArray ConnectionStore::scramble(const QByteArray &plain) { return transform(plain, true); }

QByteArray ConnectionStore::unscramble(const QByteArray &scrambled) { return transform(scrambled, false); }

bool ConnectionStore::exists()
{
    if (!QFileInfo::exists(AppPaths::configFile()))
        return false;
    IniFile ini(AppPaths::configFile());
    return ini.hasSection(kGroup);
}

QString ConnectionStore::damage()
{
    const QString path = AppPaths::configFile();
    const QFileInfo file(path);
    // A dangling link is not taken for a missing file, so it goes on to the reading below instead
    // of passing as a first start.
    if (!file.exists() && !file.isSymLink())
        return {};
    const IniFile ini(path);
    if (!ini.errorString().isEmpty())
        return QStringLiteral("Zapisane połączenie z bazą danych (plik %1) nie zostało odczytane: %2")
            .arg(QDir::toNativeSeparators(path), ini.errorString());
    if (!ini.hasSection(kGroup))
        return QStringLiteral("Zapisane połączenie z bazą danych (plik %1) jest uszkodzone: brak grupy [%2].")
            .arg(QDir::toNativeSeparators(path), kGroup);
    return {};
}

bool ConnectionStore::read(Parameters &params, QString *error)
{
    IniFile ini(AppPaths::configFile());
    // This order makes param1 the location, param2 the user and param3 the password, the same as
    // in write.
    QString *targets[] = {&params.location, &params.user, &params.password};
    for (int i = 0; i < 3; ++i) {
        const QString lengthKey = QStringLiteral("param%1s").arg(i + 1);
        const QString dataKey = QStringLiteral("param%1").arg(i + 1);
        bool ok = false;
        // A missing, non-numeric or negative length fails; a length of 0 is accepted and reads an
        // empty text.
        const int length = ini.readString(kGroup, lengthKey).trimmed().toInt(&ok);
        if (!ini.hasKey(kGroup, lengthKey) || !ok || length < 0) {
            if (error)
                *error = QStringLiteral("Invalid data type for '%1'").arg(lengthKey);
            return false;
        }
        // Bytes past the stored length are ignored, but fewer bytes than it is a failure. Example:
        // a 5-byte text is stored as param1s=5 and a param1 of 8 base64 characters.
        const QByteArray data = QByteArray::fromBase64(ini.readString(kGroup, dataKey).toLatin1());
        if (!ini.hasKey(kGroup, dataKey) || data.size() < length) {
            if (error)
                *error = QStringLiteral("Invalid data type for '%1'").arg(dataKey);
            return false;
        }
        *targets[i] = QString::fromUtf8(unscramble(data.left(length)));
    }
    return true;
}

bool ConnectionStore::write(const Parameters &params)
{
    const QString path = AppPaths::configFile();
    // The folder is made first so that the save can create the file where no configuration folder
    // exists yet.
    QDir().mkpath(QFileInfo(path).absolutePath());
    IniFile ini(path);
    // The password is in it, scrambled only: the file is for root and the
    // trenova group, from the first byte on.
    ini.setFileMode(0640, true);
    const QString *sources[] = {&params.location, &params.user, &params.password};
    for (int i = 0; i < 3; ++i) {
        const QByteArray scrambled = scramble(sources[i]->toUtf8());
        ini.writeInteger(kGroup, QStringLiteral("param%1s").arg(i + 1), int(scrambled.size()));
        ini.writeString(kGroup, QStringLiteral("param%1").arg(i + 1), QString::fromLatin1(scrambled.toBase64()));
    }
    return ini.save();
}
