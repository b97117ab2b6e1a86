#include "uNews.h"

#include "ui/FormParts.h"
#include "ui/uMessageBoxes.h"
#include "data/AppPaths.h"
#include "data/ErrorLog.h"
#include "data/IniFile.h"
#include "data/SafeFile.h"
#include "data/TSettings.h"
#include "data/TmyDataBase.h"
#include "extras/HttpFetch.h"
#include "extras/UpdateInfo.h"

#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QShowEvent>
#include <QTimer>
#include <QVBoxLayout>
#include <map>

namespace {

constexpr int kFileErrorCode = 60;
constexpr int kDownloadErrorCode = 59;
const QString kWaitText = QStringLiteral("proszę czekać...");
const QString kNetworkErrorTitle = QStringLiteral("Błąd połączenia z Internetem");
const QString kFileErrorTitle = QStringLiteral("Błąd zapisu pliku");

// Lines of a fetched text file, in either encoding the server may use.
bool readLines(const QString &path, QStringList *lines)
{
    QString why;
    if (UpdateInfo::readLines(path, HttpFetch::MaxBytes, lines, &why))
        return true;
    ErrorLog::append(ErrorLog::codedLine(kFileErrorCode, why));
    return false;
}

}  // namespace

TfNews::TfNews(TmyDataBase &db, QWidget *parent)
    : TfNews(db, parent, QStringLiteral("Wiadomości"), QStringLiteral("Co nowego ..."))
{
    setObjectName(QStringLiteral("fNews"));
}

TfNews::TfNews(TmyDataBase &db, QWidget *parent, const QString &caption, const QString &title)
    : QDialog(parent), m_db(db), m_fetch(new HttpFetch(this))
{
    setWindowTitle(caption);
    setModal(true);

    tytul = FormParts::titleLabel(this, title);
    uwagi = new QLabel(this);
    uwagi->setObjectName(QStringLiteral("uwagi"));
    uwagi->setWordWrap(true);
    news = new QPlainTextEdit(this);
    news->setObjectName(QStringLiteral("news"));
    news->setReadOnly(true);
    news->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    news->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    FormParts::setHint(news, QStringLiteral("Wiadomości"));
    postep = new QProgressBar(this);
    postep->setObjectName(QStringLiteral("postep"));
    postep->setVisible(false);
    przerwij = FormParts::dialogButton(this, QStringLiteral("przerwij"), QStringLiteral("&Przerwij"),
                                       QStringLiteral("Przerywa pobieranie pliku z serwera"));
    przerwij->setVisible(false);
    ok1 = FormParts::dialogButton(this, QStringLiteral("ok1"), QStringLiteral("&OK"));

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(postep, 1);
    buttons->addWidget(przerwij);
    buttons->addStretch();
    buttons->addWidget(ok1);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(tytul);
    layout->addWidget(uwagi);
    layout->addWidget(news, 1);
    layout->addLayout(buttons);
    resize(520, 380);

    connect(ok1, &QPushButton::clicked, this, &QDialog::accept);
    connect(przerwij, &QPushButton::clicked, m_fetch, &HttpFetch::cancel);
    connect(m_fetch, &HttpFetch::progress, this, [this](qint64 received, qint64 total) {
        // Without a known size the bar just shows that something happens.
        postep->setRange(0, total > 0 ? 1000 : 0);
        if (total > 0)
            postep->setValue(int(received * 1000 / total));
    });
}

TfNews::~TfNews() = default;

QStringList TfNews::lines() const
{
    QStringList result = news->toPlainText().split(QLatin1Char('\n'));
    if (news->document()->isEmpty())
        result.clear();
    return result;
}

void TfNews::reject()
{
    // Escape or the frame while a file is on its way stop the transfer; the
    // window closes once the work has ended.
    if (m_working) {
        m_fetch->cancel();
        return;
    }
    QDialog::reject();
}

void TfNews::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!m_started) {
        m_started = true;
        QTimer::singleShot(0, this, &TfNews::runWork);
    }
}

void TfNews::hideEvent(QHideEvent *event)
{
    QDialog::hideEvent(event);
    if (!event->spontaneous())
        m_started = false;
}

void TfNews::runWork()
{
    if (m_working || !isVisible())
        return;
    m_working = true;
    ok1->setEnabled(false);
    uwagi->setText(kWaitText);
    // What an earlier opening showed is not this fetch's answer, neither
    // while it runs nor after it failed.
    clearLines();
    work();
    postep->setVisible(false);
    przerwij->setVisible(false);
    ok1->setEnabled(true);
    m_working = false;
    emit workFinished();
}

void TfNews::addLine(const QString &line) { news->appendPlainText(line); }

void TfNews::clearLines() { news->clear(); }

bool TfNews::fetch(const QString &fileName)
{
    postep->setRange(0, 0);
    postep->setVisible(true);
    przerwij->setVisible(true);
    const HttpFetch::Result result = m_fetch->fetch(TSettings::current().newsURL, fileName);
    postep->setVisible(false);
    przerwij->setVisible(false);
    if (result.ok())
        return true;
    uwagi->setText(result.message);
    // The user's own "Przerwij" is said in the window only: nothing failed.
    if (result.outcome == HttpFetch::Outcome::Cancelled)
        return false;
    const bool fileError = result.outcome == HttpFetch::Outcome::FileError;
    QString logged = result.message;
    logged.replace(QLatin1Char('\n'), QLatin1Char(' '));
    ErrorLog::append(ErrorLog::codedLine(fileError ? kFileErrorCode : kDownloadErrorCode, logged));
    TinfoForm::showInformation(fileError ? kFileErrorTitle : kNetworkErrorTitle, result.message);
    return false;
}

void TfNews::work()
{
    const QString fileName = TSettings::current().newsFileName;
    if (fileName.trimmed().isEmpty()) {
        // Not a failure: this workstation has not been given a news file.
        uwagi->setText(kNoNewsFile);
        return;
    }
    if (!fetch(fileName))
        return;
    clearLines();
    QStringList content;
    if (readLines(HttpFetch::downloadPath(fileName), &content))
        for (const QString &line : std::as_const(content))
            addLine(line);
    uwagi->clear();
}

const QString TfNews::kNoNewsFile = QStringLiteral(
    "Nie ustawiono pliku wiadomości: w ustawieniach programu (Trenova.ini, sekcja OPTIONS, klucz newsFileName) "
    "brak nazwy pliku, który należy pobrać z serwera.");

// ---------------------------------------------------------------------------

const QString TfAktualizacja::kUpdateInfoFile = QStringLiteral("upgradeinfo.ini");
const QString TfAktualizacja::kNoUpdates = QStringLiteral("Brak aktualizacji. Posiadasz najnowszą wersję programu");
const QString TfAktualizacja::kUnreadableUpdateInfo = QStringLiteral(
    "Nie udało się odczytać informacji o aktualizacjach: plik upgradeinfo.ini pobrany z serwera jest uszkodzony "
    "lub niepełny. Niczego nie zmieniono. Spróbuj ponownie później.");

namespace {
const QString SectionVersion = QStringLiteral("VERSION");
const QString SectionTools = QStringLiteral("TOOLS");
const QString SectionIni = QStringLiteral("INI");

// Update information this program can compare with: a text file (no NUL
// bytes: a binary or cut answer is not) naming the program's version. An
// error page or a truncated file fails here, so no check reads an empty
// server value as news.
bool isReadableUpdateInfo(const QString &path)
{
    const SafeFile::Content file = SafeFile::readRegular(path, SafeFile::SettingsLimit);
    if (!file.ok() || file.bytes.contains('\0'))
        return false;
    const IniFile info(path);
    return info.errorString().isEmpty() && !info.readString(SectionVersion, QStringLiteral("main")).trimmed().isEmpty();
}

// Stores one marker of what this workstation has taken from the server.
bool writeLocalMarker(const QString &section, const QString &key, const QString &value)
{
    IniFile ini(TSettings::fileName());
    if (!ini.errorString().isEmpty())
        return false;
    ini.writeString(section, key, value);
    return ini.save();
}
}  // namespace

TfAktualizacja::TfAktualizacja(TmyDataBase &db, QWidget *parent)
    : TfNews(db, parent, QStringLiteral("Sprawdzenie aktualizacji"), QStringLiteral("Sprawdzenie aktualizacji ..."))
{
    setObjectName(QStringLiteral("fAktualizacja"));
}

void TfAktualizacja::work()
{
    m_found = false;
    if (!fetch(kUpdateInfoFile))
        return;
    clearLines();
    if (!isReadableUpdateInfo(HttpFetch::downloadPath(kUpdateInfoFile))) {
        uwagi->setText(kUnreadableUpdateInfo);
        ErrorLog::append(ErrorLog::codedLine(kDownloadErrorCode, kUnreadableUpdateInfo));
        return;
    }
    UpdateInfo::Information server;
    QString why;
    if (!UpdateInfo::read(HttpFetch::downloadPath(kUpdateInfoFile), TSettings::ToolCount, &server, &why)) {
        ErrorLog::append(ErrorLog::codedLine(kFileErrorCode, why));
        uwagi->setText(why);
        return;
    }
    const IniFile local(TSettings::fileName());
    checkProgram(server, local);
    checkTips(server);
    checkTools(server, local);
    checkConfiguration(server);
    if (!lines().isEmpty() && m_found) {
        addLine(QString());
        addLine(server.comment);
    } else {
        addLine(kNoUpdates);
    }
    uwagi->clear();
}

void TfAktualizacja::checkProgram(const UpdateInfo::Information &server, const IniFile &local)
{
    // Compared as text: "2.30" is another version than "2.3".
    const QString &serverVersion = server.mainVersion;
    if (local.readString(SectionVersion, QStringLiteral("main")) == serverVersion)
        return;
    addLine(QStringLiteral("Jest już nowsza wersja programu o numerze ") + serverVersion);
    addLine(QString());
    m_found = true;
}

void TfAktualizacja::checkTips(const UpdateInfo::Information &server)
{
    const QString &serverTips = server.tipsVersion;
    const IniFile local(TSettings::fileName());
    if (local.readString(SectionVersion, QStringLiteral("tips")) == serverTips)
        return;
    const QString name = QStringLiteral("porady.dat");
    if (!fetch(name))
        return;
    const SafeFile::Content tips = SafeFile::readRegular(HttpFetch::downloadPath(name), SafeFile::SettingsLimit);
    if (!tips.ok())
        return;
    const QString target = AppPaths::dataDirectory() + QDir::separator() + name;
    QString refused;
    if (!SafeFile::replaceFile(target, tips.bytes, SafeFile::WriteMode{}, &refused)) {
        // Not silent after all: a name turned into a link or a FIFO is
        // something the administrator must hear of.
        addLine(refused);
        addLine(QString());
        ErrorLog::append(ErrorLog::codedLine(kFileErrorCode, refused));
        return;
    }
    if (!writeLocalMarker(SectionVersion, QStringLiteral("tips"), serverTips))
        return;
    addLine(QStringLiteral("Pobrano nowy komplet porad dnia"));
    addLine(QString());
}

void TfAktualizacja::checkTools(const UpdateInfo::Information &server, const IniFile &local)
{
    for (int n = 0; n < TSettings::ToolCount; ++n) {
        const QString number = QString::number(n);
        const QString &serverVersion = server.tools.at(n).version;
        const QString localVersion = local.readString(SectionTools, QStringLiteral("ver") + number);
        if (serverVersion == localVersion)
            continue;
        addLine((localVersion.isEmpty() ? QStringLiteral("Ukazał się nowy dodatek ")
                                        : QStringLiteral("Jest już nowsza wersja dodatku "))
                + server.tools.at(n).name + QStringLiteral(" o numerze ") + serverVersion);
        const QString &comment = server.tools.at(n).comment;
        if (!comment.isEmpty())
            addLine(comment);
        addLine(QString());
        m_found = true;
    }
}

void TfAktualizacja::checkConfiguration(const UpdateInfo::Information &server)
{
    const QString &changes = server.changesFile;
    const IniFile local(TSettings::fileName());
    if (changes.isEmpty() || changes == local.readString(SectionIni, QStringLiteral("file")))
        return;
    if (!fetch(changes))
        return;
    // The running program goes on with what the change writes into its own
    // settings file (the options window shows it, a later save keeps it),
    // also when a later group of the change failed.
    const TSettings before = TSettings::fromFile();
    const bool applied = applyConfigurationChanges(HttpFetch::downloadPath(changes));
    TSettings::current().takeFileChanges(before, TSettings::fromFile());
    emit settingsChanged();
    if (!applied)
        return;
    if (!writeLocalMarker(SectionIni, QStringLiteral("file"), changes))
        return;
    addLine(QStringLiteral("Zaktualizowano pliki konfiguracyjne"));
    addLine(QString());
}

bool TfAktualizacja::applyConfigurationChanges(const QString &changesFile)
{
    QStringList content;
    if (!readLines(changesFile, &content))
        return false;
    // Every group is checked before the first is written: a file that leads
    // out of the data directory, or a group cut short, changes nothing.
    std::map<QString, QList<UpdateInfo::Change>> byFile;
    QString why;
    if (!UpdateInfo::parseChanges(content, AppPaths::dataDirectory(), &byFile, &why)) {
        // The user asked for the check: the refusal is in the window as well.
        addLine(why);
        addLine(QString());
        ErrorLog::append(
            ErrorLog::codedLine(kFileErrorCode, QDir::toNativeSeparators(changesFile) + QStringLiteral(": ") + why));
        return false;
    }
    for (const auto &[path, changes] : byFile) {
        IniFile ini(path);
        if (ini.errorString().isEmpty()) {
            for (const UpdateInfo::Change &change : changes)
                ini.writeString(change.section, change.key, change.value);
            if (ini.save())
                continue;
        }
        addLine(ini.errorString());
        addLine(QString());
        ErrorLog::append(ErrorLog::codedLine(kFileErrorCode, ini.errorString()));
        return false;
    }
    return true;
}
