/*
 * Installs an add-on package: run asks the user to confirm and choose a .ppi file, then install
 * reads the package, copies its files into a folder of the program directory and records the
 * add-on in its settings slot. Copies go through a FileCopyList that install refills on each call
 * and that stops at the first failing file; each file is written beside its place and renamed over
 * it. Settings are written only after every copy succeeded. quotedCommand builds the command lines
 * stored for the add-on and used to start its run program.
 */
#include "AddonInstaller.h"

#include "AddonPackage.h"

#include "ui/FileChooser.h"
#include "ui/PlatformServices.h"
#include "ui/uMessageBoxes.h"
#include "data/AppPaths.h"
#include "data/ErrorLog.h"
#include "data/SafeFile.h"
#include "data/TSettings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QProgressDialog>

const QString AddonInstaller::kQuestion = QStringLiteral(
    "Jeśli w tle uruchomiony jest jakikolwiek dodatek, przerwij instalację, następnie zamknij dodatek i ponownie "
    "wykonaj tą operację. Czy kontynuować instalację?");
const QString AddonInstaller::kInstallFailed = QStringLiteral(
    "Podczas instalacji wystąpił błąd. Dodatek nie został zainstalowany. Spróbuj zamknąć wszystkie programy, "
    "zrestartować komputer i spróbować ponownie");

namespace {

// Far beyond any add-on program or document.
constexpr qint64 kMaxAddonFileBytes = qint64(1) << 30;

// Package paths may use backslashes; they are turned into slashes and the result cleaned, e.g.
// "/p" and "sub\a.txt" give "/p/sub/a.txt".
QString joined(const QString &folder, const QString &relative)
{
    QString path = relative;
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return QDir::cleanPath(folder + QLatin1Char('/') + path);
}

bool copyOne(const QString &source, const QString &destination, QString *why)
{
    const QFileInfo from(source);
    // A dangling link does not count as a missing source; it is passed on to copyFile.
    if (!from.exists() && !from.isSymLink()) {
        *why = QStringLiteral("brak pliku %1").arg(QDir::toNativeSeparators(source));
        return false;
    }
    if (!QDir().mkpath(QFileInfo(destination).absolutePath())) {
        *why = QStringLiteral("nie można utworzyć folderu %1")
                   .arg(QDir::toNativeSeparators(QFileInfo(destination).absolutePath()));
        return false;
    }
    // Written beside its place and renamed over it when whole: a file cut
    // short never takes the place of a working one, and a link or a FIFO
    // at the name is refused rather than written through. Programs keep
    // their execute bits.
    QString error;
    if (!SafeFile::copyFile(source, destination, kMaxAddonFileBytes, {0, true, true}, &error)) {
        *why = error;
        return false;
    }
    return true;
}

}  // namespace

// A program containing a space or a quote is wrapped in quotes with each inner quote tripled, so
// a"b becomes "a"""b"; arguments follow after one space, unchanged.
QString quotedCommand(const QString &program, const QString &arguments)
{
    QString command = program;
    if (command.contains(QLatin1Char(' ')) || command.contains(QLatin1Char('"')))
        command = QLatin1Char('"') + command.replace(QLatin1Char('"'), QStringLiteral("\"\"\"")) + QLatin1Char('"');
    return arguments.isEmpty() ? command : command + QLatin1Char(' ') + arguments;
}

bool FileCopyList::execute(QWidget *parent, QString *error) const
{
    // The window has no cancel button and shows at once; being window-modal, it blocks its parent
    // while files are copied.
    QProgressDialog progress(parent);
    progress.setObjectName(QStringLiteral("kopiowaniePlikow"));
    progress.setWindowTitle(QStringLiteral("Kopiowanie plików"));
    progress.setCancelButton(nullptr);
    progress.setRange(0, int(m_pairs.size()));
    progress.setMinimumDuration(0);
    progress.setWindowModality(Qt::WindowModal);
    for (int i = 0; i < m_pairs.size(); ++i) {
        const auto &[source, destination] = m_pairs.at(i);
        progress.setLabelText(QFileInfo(destination).fileName());
        // The value is set before each copy, so the bar counts files already done; an empty list
        // only shows the full range 0..0 and returns true.
        progress.setValue(i);
        QString why;
        if (!copyOne(source, destination, &why)) {
            // error may be null when the caller only needs the result.
            if (error)
                *error = why;
            return false;
        }
    }
    progress.setValue(int(m_pairs.size()));
    return true;
}

void AddonInstaller::run(QWidget *parent)
{
    // Cleared first, so fileList() is empty when the user backs out at the question or the file
    // dialog.
    m_files.clear();
    if (!TquestionForm::ask(QStringLiteral("Instalacja dodatku"), kQuestion))
        return;
    QFileDialog dialog(parent, QStringLiteral("Wskaż plik instalacyjny"));
    dialog.setObjectName(QStringLiteral("OpenDialog1"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setNameFilter(QStringLiteral("Pliki instalacyjne (*.ppi)"));
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.selectFile(QStringLiteral("instaluj.ppi"));
    if (execFileChooser(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    install(parent, dialog.selectedFiles().first());
}

void AddonInstaller::install(QWidget *parent, const QString &packageFile)
{
    m_files.clear();
    AddonPackage package;
    QString broken;
    if (!AddonPackage::read(packageFile, TSettings::ToolCount, &package, &broken)) {
        // A damaged package is named in the log as well as to the user.
        ErrorLog::append(QStringLiteral("Pakiet dodatku %1 nie został zainstalowany: %2")
                             .arg(QDir::toNativeSeparators(packageFile), broken));
        TinfoForm::showInformation(QStringLiteral("Błąd"), kInstallFailed + QStringLiteral("\n\nPrzyczyna: ") + broken);
        return;
    }
    const int slot = package.slot;
    const TToolEntry stored = TSettings::storedTool(slot);
    const QString &version = package.version;
    // The same version already in the slot is refused before any file is touched.
    if (version == stored.ver) {
        TinfoForm::showInformation(QStringLiteral("Błąd"), QStringLiteral("Trenova zawiera już instalowany dodatek"));
        return;
    }
    const QString &name = package.name;
    const QString &rez = package.rez;
    const QString &run = package.run;
    const QString &mainFile = package.mainFile;
    const QString &comment = package.comment;

    const QString packageFolder = QFileInfo(packageFile).absolutePath();
    const QString target = joined(AppPaths::programDirectory(), package.dir);
    const QStringList &makeDirs = package.makeDirs;
    QStringList files = package.files;
    // Special files are copied only when the slot holds no version yet, i.e. on a first
    // installation; an update leaves those already there alone.
    if (stored.ver.isEmpty())
        files += package.specialFiles;

    // Folders that exist already or cannot be made are passed over: the
    // copy says what is missing.
    QDir().mkpath(target);
    for (const QString &sub : makeDirs)
        QDir().mkpath(joined(target, sub));
    // Each entry goes from the package's folder to the same relative path under the target folder.
    for (const QString &entry : std::as_const(files))
        m_files.add(joined(packageFolder, entry), joined(target, entry));

    QString why;
    if (!m_files.execute(parent, &why)) {
        TinfoForm::showInformation(QStringLiteral("Błąd"), kInstallFailed + QStringLiteral("\n\nPrzyczyna: ") + why);
        return;
    }

    TToolEntry entry;
    entry.name = name;
    // The stored entry is a command line for the main file, quoted when its path needs it.
    entry.dir = quotedCommand(joined(target, mainFile));
    entry.ver = version;
    entry.rez = rez;
    TSettings &settings = TSettings::current();
    if (!settings.writeTool(slot, entry)) {
        TinfoForm::showInformation(
            QStringLiteral("Błąd"),
            QStringLiteral("Pliki dodatku zostały skopiowane, ale nie udało się zapisać ustawień w pliku %1. "
                           "Dodatek nie został zarejestrowany; sprawdź prawa do tego pliku i zainstaluj go ponownie.")
                .arg(QDir::toNativeSeparators(TSettings::fileName())));
        // The files stay copied, but the slot in memory is set back to the entry read before
        // installing (the archiving tool for its own slot).
        settings.tools[size_t(slot)] = stored;
        if (slot == TSettings::ArchiveToolIndex)
            settings.tools[size_t(slot)] = TSettings::archiveTool();
        return;
    }
    // The last slot always stays the archiving tool in the running program.
    if (slot == TSettings::ArchiveToolIndex)
        settings.tools[size_t(slot)] = TSettings::archiveTool();
    // The package's run program starts from the package folder, not the target, and only after the
    // settings were written.
    if (!run.isEmpty())
        PlatformServices::startDetached(quotedCommand(joined(packageFolder, run)));
    // The callback may be unset, so it is tested before the call.
    if (toolsChanged)
        toolsChanged();
    // On success the user sees the package's own comment.
    TinfoForm::showInformation(QStringLiteral("Instalacja powiodła się"), comment);
}
