#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <functional>

class QWidget;

// The add-on installer's file list: (source, destination) pairs copied in
// order, each replacing what is there, missing folders created. The copy
// stops at the first pair that fails, under a progress window titled
// "Kopiowanie plików".
class FileCopyList {
public:
    void clear() { m_pairs.clear(); }
    void add(const QString &source, const QString &destination) { m_pairs.append({source, destination}); }
    const QList<QPair<QString, QString>> &pairs() const { return m_pairs; }

    // True when every file was copied; otherwise `error` names the file
    // that failed and why, and the files after it were not touched.
    bool execute(QWidget *parent, QString *error) const;

private:
    QList<QPair<QString, QString>> m_pairs;
};

// "Zainstaluj dodatek": reads an add-on package ("*.ppi"), copies its files
// into a subfolder of the program folder and registers the add-on in its
// slot of the "Dodatki" menu. Settings are written only after every file
// was copied.
class AddonInstaller {
public:
    static const QString kQuestion;
    static const QString kInstallFailed;

    // Called after a successful installation, so the menu shows the slot.
    std::function<void()> toolsChanged;

    // The whole dialogue with the user, from the question to the result.
    void run(QWidget *parent);
    // From a chosen package on; public for the windows that already know it.
    void install(QWidget *parent, const QString &packageFile);

    const FileCopyList &fileList() const { return m_files; }

private:
    FileCopyList m_files;
};

// The command line that starts `program` (quoted when it must be).
QString quotedCommand(const QString &program, const QString &arguments = {});
