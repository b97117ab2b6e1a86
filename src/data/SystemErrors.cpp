/*
 * Turns system error numbers and Qt file errors into Polish messages for the user, while the
 * system's own English text goes with its number to the error log. polishText is a plain lookup
 * with no side effects. meaning(int) logs first and then translates. meaning(QFileDevice) has no
 * number to start from, so it recovers one by matching Qt's error string against the system text
 * of each known number; when nothing matches, it logs Qt's error category and answers from that.
 * Logging passes through keepSystemText, whose static flag stops an entry from being logged again
 * while it is being written.
 */
#include "SystemErrors.h"

#include "ErrorLog.h"

#include <QFileDevice>

#include <cerrno>
#include <cstring>

namespace {

// The errors a file operation of this program can run into.
constexpr int kKnown[] = {ENOENT, ENOTDIR, EACCES, EPERM, ENOSPC, EDQUOT, EROFS, EBUSY, ETXTBSY,
                          EAGAIN, EISDIR, EEXIST, ENAMETOOLONG, EFBIG, EIO, EMFILE, ENFILE, ELOOP,
                          EXDEV, ENXIO, ENODEV, EINVAL, ENOMEM};

// strerror gives the C library's text for the number, and meaning(QFileDevice) compares exactly
// this text with Qt's message, so both must come from the same source and encoding.
QString systemText(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

void keepSystemText(int error, const QString &text)
{
    // Writing the log may fail for the very reason being logged; that
    // failure is not logged again.
    static bool logging = false;
    // A call that arrives while an entry is being appended, for instance from a failure inside
    // ErrorLog::append, returns here without logging, so a failing log cannot recurse.
    if (logging)
        return;
    logging = true;
    ErrorLog::append(QStringLiteral("Błąd systemu nr %1: %2").arg(error).arg(text));
    logging = false;
}

}  // namespace

QString SystemErrors::polishText(int error)
{
    // Several numbers share one text (EACCES and EPERM, EBUSY and ETXTBSY, EMFILE and ENFILE,
    // ENXIO and ENODEV). Any other number falls to the default, so 99 gives "błąd systemu nr 99".
    switch (error) {
    case ENOENT:
        return QStringLiteral("plik lub folder nie istnieje");
    case ENOTDIR:
        return QStringLiteral("część ścieżki nie jest folderem");
    case EACCES:
    case EPERM:
        return QStringLiteral("brak uprawnień do pliku lub folderu");
    case ENOSPC:
        return QStringLiteral("brak miejsca na dysku");
    case EDQUOT:
        return QStringLiteral("wyczerpany przydział miejsca na dysku");
    case EROFS:
        return QStringLiteral("dysk jest tylko do odczytu");
    case EBUSY:
    case ETXTBSY:
        return QStringLiteral("plik jest używany przez inny program");
    case EAGAIN:
        return QStringLiteral("plik jest chwilowo zajęty przez inny program");
    case EISDIR:
        return QStringLiteral("to jest folder, a nie plik");
    case EEXIST:
        return QStringLiteral("plik już istnieje");
    case ENAMETOOLONG:
        return QStringLiteral("nazwa pliku jest za długa");
    case EFBIG:
        return QStringLiteral("plik jest za duży");
    case EIO:
        return QStringLiteral("błąd odczytu lub zapisu na dysku");
    case EMFILE:
    case ENFILE:
        return QStringLiteral("otwartych jest za dużo plików");
    case ELOOP:
        return QStringLiteral("ścieżka prowadzi przez dowiązanie symboliczne");
    case EXDEV:
        return QStringLiteral("nie można przenieść pliku na inny dysk");
    case ENXIO:
    case ENODEV:
        return QStringLiteral("urządzenie jest niedostępne");
    case EINVAL:
        return QStringLiteral("niepoprawna nazwa lub operacja na pliku");
    case ENOMEM:
        return QStringLiteral("brak pamięci");
    default:
        return QStringLiteral("błąd systemu nr %1").arg(error);
    }
}

QString SystemErrors::meaning(int error)
{
    // The log receives the system text with the number; the caller receives only the Polish text.
    keepSystemText(error, systemText(error));
    return polishText(error);
}

QString SystemErrors::meaning(const QFileDevice &file)
{
    // Qt gives the system's text of the failed call, not its number; the
    // number is the one whose text that is.
    const QString text = file.errorString();
    // Only the numbers in kKnown are tried, in their listed order, and the first equal text wins.
    // For example, if errorString is the ENOSPC text, that number is logged and "brak miejsca na
    // dysku" is returned.
    for (int error : kKnown) {
        if (text == systemText(error)) {
            keepSystemText(error, text);
            return polishText(error);
        }
    }
    // No system text matched, so the QFileDevice::FileError value is logged in place of a system
    // number, and the message comes from Qt's broad category.
    ErrorLog::append(QStringLiteral("Błąd pliku %1: %2").arg(file.error()).arg(text));
    switch (file.error()) {
    case QFileDevice::ReadError:
        return QStringLiteral("błąd odczytu pliku");
    case QFileDevice::WriteError:
        return QStringLiteral("błąd zapisu pliku");
    case QFileDevice::ResourceError:
        return QStringLiteral("brak miejsca na dysku lub innych zasobów systemu");
    case QFileDevice::PermissionsError:
        // The permissions case reuses the EACCES wording, so the user reads the same text
        // whichever path found it.
        return polishText(EACCES);
    case QFileDevice::OpenError:
        return QStringLiteral("nie można otworzyć pliku");
    case QFileDevice::RenameError:
        return QStringLiteral("nie można zmienić nazwy pliku");
    case QFileDevice::RemoveError:
        return QStringLiteral("nie można usunąć pliku");
    case QFileDevice::CopyError:
        return QStringLiteral("nie można skopiować pliku");
    default:
        return QStringLiteral("błąd pliku");
    }
}
