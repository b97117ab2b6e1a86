#pragma once

#include <QString>
#include <QStringList>

// An add-on package ("*.ppi"): an INI file whose [CONFIG] names the add-on
// and its menu slot, and whose [MAKEDIR], [FILE] and [SPECFILE] list the
// folders to make and the files to copy ("count", then "dir1".., "file1"..).
// Read here without any window; the installer acts on what it gives.
struct AddonPackage {
    int slot = -1;  // menu slot; -1 when the package names none
    QString version, name, dir, rez, run, mainFile, comment;
    QStringList makeDirs, files, specialFiles;

    // Reads the package. False when it is not a usable package: a file that
    // cannot be read, no menu slot in 0..slotCount-1, a list whose count does
    // not match its entries, or a name that leads out of the add-on's folder
    // or the package's folder; *why says which, in Polish.
    static bool read(const QString &path, int slotCount, AddonPackage *package, QString *why);

    // Whether a name from the package stays inside the folder it is joined to.
    static bool staysInside(const QString &relative);
};
