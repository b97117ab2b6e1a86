/*
 * Lists, adds, opens, saves and deletes the files attached to one participant, shown in a grid
 * over one dataset that is created once and read again after each change. showFor checks the read
 * right, limits changes to the write right, runs the dialog, closes the list and returns whether
 * anything was added or deleted. Adding goes through ParticipantFiles::add. Opening writes a copy
 * into a temporary directory held by the dialog and hands it to the system, and "save as" writes
 * to a chosen path; both use writeCurrentTo. Database failures go to reportFailure with a code for
 * each action, while refusals are shown as warnings. ensureParticipantFiles adds the attachment
 * table at login.
 */
#include "uZalaczniki.h"

#include "access/LoginState.h"
#include "access/Rights.h"
#include "ui/FileChooser.h"
#include "ui/FormParts.h"
#include "ui/GridBinder.h"
#include "ui/PlatformServices.h"
#include "ui/uMessageBoxes.h"
#include "data/Dataset.h"
#include "data/ErrorLog.h"
#include "data/ParticipantFiles.h"
#include "data/SafeFile.h"
#include "data/TSettings.h"
#include "data/TmyDataBase.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Each action passes its own code to reportFailure, so the list, add, read and delete failures can
// be told apart.
constexpr int kListCode = 202311;
constexpr int kAddCode = 202312;
constexpr int kReadCode = 202313;
constexpr int kDeleteCode = 202314;

const QString kWarning = QStringLiteral("Uwaga");

}  // namespace

TfZalaczniki::TfZalaczniki(TmyDataBase &db, QWidget *parent)
    : QDialog(parent), m_db(db), m_list(db.makeReadTogether(QStringLiteral("DBFZalaczniki"), ParticipantFiles::kListSql))
{
    setObjectName("fZalaczniki");
    setWindowTitle("Załączniki uczestnika");
    resize(640, 360);
    auto *layout = new QVBoxLayout(this);
    tytul = FormParts::titleLabel(this, "Załączniki uczestnika");
    layout->addWidget(tytul);
    zalacznikiGrid = new QTableView(this);
    zalacznikiGrid->setObjectName("zalacznikiGrid");
    layout->addWidget(zalacznikiGrid, 1);
    auto *buttons = new QHBoxLayout;
    SBZalDodaj = FormParts::flatButton(this, "SBZalDodaj", "&Dodaj", "Dołącz plik (do 20 MB)");
    SBZalOtworz = FormParts::flatButton(this, "SBZalOtworz", "&Otwórz", "Otwórz załącznik programem systemu");
    SBZalZapiszJako = FormParts::flatButton(this, "SBZalZapiszJako", "&Zapisz jako...", "Zapisz załącznik do pliku");
    SBZalUsun = FormParts::flatButton(this, "SBZalUsun", "&Usuń", "Usuń wskazany załącznik");
    SBZalZamknij = FormParts::flatButton(this, "SBZalZamknij", "Zam&knij", "Zamknij okno");
    for (QToolButton *b : {SBZalDodaj, SBZalOtworz, SBZalZapiszJako, SBZalUsun}) {
        b->setFocusPolicy(Qt::NoFocus);
        buttons->addWidget(b);
    }
    buttons->addStretch(1);
    SBZalZamknij->setFocusPolicy(Qt::NoFocus);
    buttons->addWidget(SBZalZamknij);
    layout->addLayout(buttons);

    // Each column is given as field, heading and width.
    m_binder = new GridBinder(zalacznikiGrid, m_list,
                              {{"NAZWA", "Nazwa pliku", 30},
                               {"TYP", "Typ", 18},
                               {"ROZMIAR", "Rozmiar (bajty)", 10},
                               {"DODANO", "Dodano", 10},
                               {"LOGIN", "Dodał", 10}});
    connect(SBZalDodaj, &QToolButton::clicked, this, &TfZalaczniki::SBZalDodajClick);
    connect(SBZalOtworz, &QToolButton::clicked, this, &TfZalaczniki::SBZalOtworzClick);
    connect(SBZalZapiszJako, &QToolButton::clicked, this, &TfZalaczniki::SBZalZapiszJakoClick);
    connect(SBZalUsun, &QToolButton::clicked, this, &TfZalaczniki::SBZalUsunClick);
    connect(SBZalZamknij, &QToolButton::clicked, this, &QDialog::reject);
    // Activating a row opens it exactly as the Otwórz button does.
    connect(m_binder, &GridBinder::rowActivated, this, &TfZalaczniki::SBZalOtworzClick);
}

TfZalaczniki::~TfZalaczniki() = default;

bool TfZalaczniki::showFor(qint64 participant, const QString &who, bool canChange)
{
    // The window is a door of its own: reading needs the right to read
    // organised trainings, changing the right to write them.
    const LoginState &login = LoginState::current();
    if (!login.hasRight(Rights::OrganizacjaOdczyt))
        return false;
    m_participant = participant;
    // The caller's permission is narrowed further by the write right, and the add and delete
    // buttons follow the result.
    m_canChange = canChange && login.hasRight(Rights::OrganizacjaZapis);
    // The flag is reset, so the return value covers this showing only.
    m_changed = false;
    tytul->setText(QStringLiteral("Załączniki: %1").arg(who));
    SBZalDodaj->setEnabled(m_canChange);
    SBZalUsun->setEnabled(m_canChange);
    readList();
    zalacznikiGrid->setFocus(Qt::OtherFocusReason);
    exec();
    // The list is closed once the dialog ends, so each showFor reads it anew.
    m_list->close();
    return m_changed;
}

void TfZalaczniki::readList(qint64 goTo)
{
    m_list->setParam("IDUCZESTNICY", m_participant);
    // When the read fails, the failure is reported and the cursor is not moved.
    if (auto error = m_db.readTogether({m_list})) {
        m_db.reportFailure(*error, kListCode);
        return;
    }
    // A key above 0 puts the cursor on that row, as after an add.
    if (goTo > 0)
        m_db.gotoRow(m_list, "IDZALACZNIKI", goTo);
}

// An inactive, empty or past-the-end list has no attachment to act on.
bool TfZalaczniki::hasCurrent() const { return m_list->isActive() && !m_list->isEmpty() && !m_list->eof(); }

void TfZalaczniki::SBZalDodajClick()
{
    if (!m_canChange)
        return;
    QFileDialog chooser(this, QStringLiteral("Dołącz plik"));
    chooser.setObjectName("OpenDialog1");
    // Qt's own dialog is used instead of the system's.
    chooser.setOption(QFileDialog::DontUseNativeDialog);
    chooser.setAcceptMode(QFileDialog::AcceptOpen);
    chooser.setFileMode(QFileDialog::ExistingFile);
    chooser.setNameFilters({QStringLiteral("Wszystkie pliki (*)"), QStringLiteral("Dokumenty PDF (*.pdf)"),
                            QStringLiteral("Obrazy (*.jpg *.jpeg *.png *.tif *.tiff)")});
    if (execFileChooser(chooser) != QDialog::Accepted || chooser.selectedFiles().isEmpty())
        return;
    const QString path = chooser.selectedFiles().constFirst();
    const ParticipantFiles::AddResult result =
        ParticipantFiles::add(m_db, m_participant, path, LoginState::current().login);
    // A refusal is checked before a database failure, and either of them leaves the list unread.
    if (!result.refusal.isEmpty()) {
        TinfoForm::showInformation(kWarning, result.refusal);
        return;
    }
    if (result.failure) {
        m_db.reportFailure(*result.failure, kAddCode);
        return;
    }
    m_changed = true;
    // The list is read again and the new attachment becomes current.
    readList(result.key);
}

bool TfZalaczniki::writeCurrentTo(const QString &path, unsigned mode, bool forced, QString *error)
{
    // The key is read before the file is opened, so it names the attachment that was current when
    // the write began.
    const qint64 key = m_list->integer("IDZALACZNIKI");
    SafeFile::Replacement file(path, {mode, forced});
    if (!file.open()) {
        *error = file.errorString();
        return false;
    }
    bool stopped = false;
    const auto failure = ParticipantFiles::read(
        m_db, key, [&file](const char *data, qsizetype size) { return file.write(QByteArray::fromRawData(data, size)); },
        &stopped);
    if (failure) {
        m_db.reportFailure(*failure, kReadCode);
        // The failure has already been reported, so error is emptied and the caller adds no second
        // message.
        error->clear();
        return false;
    }
    // The replacement is committed only after every chunk has been written.
    if (stopped || !file.commit()) {
        *error = file.errorString();
        return false;
    }
    return true;
}

void TfZalaczniki::SBZalOtworzClick()
{
    if (!hasCurrent())
        return;
    const QString name = m_list->text("NAZWA");
    // The directory is made on first use, or made again if it is no longer valid, and the member
    // keeps it alive after the dialog closes.
    if (!m_viewed || !m_viewed->isValid())
        m_viewed = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/trenova-zalaczniki-XXXXXX"));
    QString error;
    if (!m_viewed->isValid()) {
        TinfoForm::showInformation(kWarning, QStringLiteral("Nie można przygotować załącznika %1 do otwarcia: %2.")
                                                 .arg(name, m_viewed->errorString()));
        return;
    }
    // A folder per attachment keeps its own name, which the viewer shows.
    const QString folder = m_viewed->filePath(QString::number(m_list->integer("IDZALACZNIKI")));
    const QString path = folder + QDir::separator() + name;
    // Mode 0600 leaves the copy readable and writable by its owner alone.
    if (!QDir().mkpath(folder) || !writeCurrentTo(path, 0600, true, &error)) {
        // An empty error means the failure was already reported from the database.
        if (!error.isEmpty())
            TinfoForm::showInformation(kWarning, QStringLiteral("Nie można przygotować załącznika %1 do otwarcia. %2")
                                                     .arg(name, error));
        return;
    }
    if (!PlatformServices::openFile(path))
        TinfoForm::showInformation(
            kWarning, QStringLiteral("Nie udało się otworzyć załącznika %1 (typ %2): w systemie nie ma programu do "
                                     "plików tego typu albo nie dał się uruchomić. Zapisz załącznik poleceniem "
                                     "\"Zapisz jako...\" i otwórz go innym programem.")
                          .arg(name, m_list->text("TYP")));
}

void TfZalaczniki::SBZalZapiszJakoClick()
{
    if (!hasCurrent())
        return;
    const QString name = m_list->text("NAZWA");
    QFileDialog chooser(this, QStringLiteral("Zapisz załącznik jako"));
    chooser.setObjectName("SaveDialog1");
    chooser.setOption(QFileDialog::DontUseNativeDialog);
    chooser.setAcceptMode(QFileDialog::AcceptSave);
    chooser.setFileMode(QFileDialog::AnyFile);
    // The stored name is offered as the file name.
    chooser.selectFile(name);
    if (execFileChooser(chooser) != QDialog::Accepted || chooser.selectedFiles().isEmpty())
        return;
    const QString path = chooser.selectedFiles().constFirst();
    QString error;
    // Nothing is shown when error is empty, because a database failure was already reported.
    if (!writeCurrentTo(path, SafeFile::documentMode(), false, &error) && !error.isEmpty())
        TinfoForm::showInformation(kWarning, QStringLiteral("Nie udało się zapisać załącznika. %1").arg(error));
}

void TfZalaczniki::SBZalUsunClick()
{
    if (!m_canChange || !hasCurrent())
        return;
    // A confirmation is asked only when the setting asks for one.
    if (TSettings::current().pytajPrzedKasowaniem
        && !TquestionForm::ask("Pytanie", "Czy na pewno usunąć zaznaczoną pozycję?"))
        return;
    if (auto error = ParticipantFiles::remove(m_db, m_list->integer("IDZALACZNIKI"))) {
        m_db.reportFailure(*error, kDeleteCode);
        // One deleted elsewhere leaves the list as well.
        if (!DbMessages::isRowGone(*error))
            return;
    }
    // A row already deleted elsewhere still counts as a change, so the list is read again.
    m_changed = true;
    readList();
}

// Nothing is returned: a failure is written to the log with its code and shown to the user, and
// login continues.
void ensureParticipantFiles(TmyDataBase &db)
{
    const auto error = SchemaUpgrade::ensureParticipantFiles(db);
    if (!error)
        return;
    TmyDataBase::appendLog(ErrorLog::codedLine(121906, error->message()));
    TinfoForm::showInformation(kWarning, QStringLiteral("Nie udało się dodać do bazy danych tabeli załączników "
                                                        "uczestników (%1). Listy uczestników szkoleń nie będą "
                                                        "dostępne, dopóki tabela nie powstanie; program spróbuje "
                                                        "ponownie przy następnym logowaniu.")
                                             .arg(error->message()));
}
