#include "AddonInstaller.h"

#include "ui/FileChooser.h"
#include "ui/PlatformServices.h"
#include "ui/uMessageBoxes.h"
#include "data/AppPaths.h"
#include "data/IniFile.h"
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

const QString SectionConfig = QStringLiteral("CONFIG");
// Far beyond any add-on program or document.
constexpr qint64 kMaxAddonFileBytes = qint64(1) << 30;

// A name from the package must stay inside the folder it is joined to.
bool staysInside(const QString &relative)
{
    QString path = relative;
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (QDir::isAbsolutePath(path))
        return false;
    const QString clean = QDir::cleanPath(path);
    return clean != QLatin1String("..") && !clean.startsWith(QLatin1String("../"));
}

QString joined(const QString &folder, const QString &relative)
{
    QString path = relative;
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return QDir::cleanPath(folder + QLatin1Char('/') + path);
}

// The entries "<word>1" .. "<word>count" of a section. The count comes
// from the package: one larger than the keys the section holds (or below
// zero) is a broken package, refused before anything is made of it, so a
// count of two thousand million costs nothing.
bool entries(const IniFile &ini, const QString &section, const QString &word, QStringList *result, QString *why)
{
    result->clear();
    const QString countText = ini.readString(section, QStringLiteral("count")).trimmed();
    bool ok = true;
    const qlonglong count = countText.isEmpty() ? 0 : countText.toLongLong(&ok);
    // The keys include "count" itself.
    const qsizetype held = ini.keys(section).size();
    if (!ok || count < 0 || (count > 0 && count >= held)) {
        *why = QStringLiteral("Pakiet jest uszkodzony: sekcja [%1] podaje liczbę pozycji %2, a zawiera ich %3.")
                   .arg(section, countText)
                   .arg(qMax<qsizetype>(0, held - 1));
        return false;
    }
    result->reserve(qsizetype(count));
    for (qlonglong k = 1; k <= count; ++k)
        result->append(ini.readString(section, word + QString::number(k)));
    return true;
}

bool copyOne(const QString &source, const QString &destination, QString *why)
{
    const QFileInfo from(source);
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

QString quotedCommand(const QString &program, const QString &arguments)
{
    QString command = program;
    if (command.contains(QLatin1Char(' ')) || command.contains(QLatin1Char('"')))
        command = QLatin1Char('"') + command.replace(QLatin1Char('"'), QStringLiteral("\"\"\"")) + QLatin1Char('"');
    return arguments.isEmpty() ? command : command + QLatin1Char(' ') + arguments;
}

bool FileCopyList::execute(QWidget *parent, QString *error) const
{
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
        progress.setValue(i);
        QString why;
        if (!copyOne(source, destination, &why)) {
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
    const IniFile package(packageFile);
    const int slot = package.readInteger(SectionConfig, QStringLiteral("menuid"), -1);
    if (slot < 0 || slot >= TSettings::ToolCount)
        return;
    const TToolEntry stored = TSettings::storedTool(slot);
    const QString version = package.readString(SectionConfig, QStringLiteral("ver"));
    if (version == stored.ver) {
        TinfoForm::showInformation(QStringLiteral("Błąd"), QStringLiteral("Trenova zawiera już instalowany dodatek"));
        return;
    }
    const QString name = package.readString(SectionConfig, QStringLiteral("name"));
    const QString dir = package.readString(SectionConfig, QStringLiteral("dir"));
    const QString rez = package.readString(SectionConfig, QStringLiteral("rez"));
    const QString run = package.readString(SectionConfig, QStringLiteral("run"));
    const QString mainFile = package.readString(SectionConfig, QStringLiteral("mainfile"));
    const QString comment = package.readString(SectionConfig, QStringLiteral("comment"));

    const QString packageFolder = QFileInfo(packageFile).absolutePath();
    const QString target = joined(AppPaths::programDirectory(), dir);
    QStringList makeDirs, files, specialFiles;
    QString broken;
    if (!entries(package, QStringLiteral("MAKEDIR"), QStringLiteral("dir"), &makeDirs, &broken)
        || !entries(package, QStringLiteral("FILE"), QStringLiteral("file"), &files, &broken)
        || !entries(package, QStringLiteral("SPECFILE"), QStringLiteral("file"), &specialFiles, &broken)) {
        TinfoForm::showInformation(QStringLiteral("Błąd"), kInstallFailed + QStringLiteral("\n\nPrzyczyna: ") + broken);
        return;
    }
    if (stored.ver.isEmpty())
        files += specialFiles;

    // A package whose names lead out of its folders is not installed at all.
    bool safe = staysInside(dir) && staysInside(mainFile) && (run.isEmpty() || staysInside(run));
    for (const QString &entry : makeDirs + files)
        safe = safe && staysInside(entry);
    if (!safe) {
        TinfoForm::showInformation(QStringLiteral("Błąd"),
                                   kInstallFailed + QStringLiteral("\n\nPakiet wskazuje pliki poza folderem dodatku."));
        return;
    }

    // Folders that exist already or cannot be made are passed over: the
    // copy says what is missing.
    QDir().mkpath(target);
    for (const QString &sub : makeDirs)
        QDir().mkpath(joined(target, sub));
    for (const QString &entry : std::as_const(files))
        m_files.add(joined(packageFolder, entry), joined(target, entry));

    QString why;
    if (!m_files.execute(parent, &why)) {
        TinfoForm::showInformation(QStringLiteral("Błąd"), kInstallFailed + QStringLiteral("\n\nPrzyczyna: ") + why);
        return;
    }

    TToolEntry entry;
    entry.name = name;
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
        settings.tools[size_t(slot)] = stored;
        if (slot == TSettings::ArchiveToolIndex)
            settings.tools[size_t(slot)] = TSettings::archiveTool();
        return;
    }
    // The last slot always stays the archiving tool in the running program.
    if (slot == TSettings::ArchiveToolIndex)
        settings.tools[size_t(slot)] = TSettings::archiveTool();
    if (!run.isEmpty())
        PlatformServices::startDetached(quotedCommand(joined(packageFolder, run)));
    if (toolsChanged)
        toolsChanged();
    TinfoForm::showInformation(QStringLiteral("Instalacja powiodła się"), comment);
}
