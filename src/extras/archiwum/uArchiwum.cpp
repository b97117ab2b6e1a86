/*
 * Builds the archiving dialog around one Archiver made from the connection it was given: a folder
 * field, the list of backups found there, and buttons to back up and to restore the selected
 * backup. The folder is read from the settings file at start and written back after each
 * successful backup. Every folder change rebuilds the list. While gbak runs, busy() disables the
 * buttons and shows a wait cursor, and whileRunning lets the window repaint without taking user
 * input. askNewDatabase holds the file dialog that picks a restore target and can be replaced.
 */
#include "uArchiwum.h"

#include "ui/FormParts.h"
#include "ui/uMessageBoxes.h"
#include "data/IniFile.h"
#include "data/TSettings.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {
// The section and key under which the last working backup folder is kept in the settings file.
const QString kSection = QStringLiteral("ARCHIWUM");
const QString kFolderKey = QStringLiteral("folder");
}  // namespace

TfArchiwum::TfArchiwum(const QString &location, const QString &user, const QString &password, QWidget *parent)
    : QDialog(parent), m_archiver(location, user, password), m_location(location)
{
    setObjectName(QStringLiteral("fArchiwum"));
    setWindowTitle(QStringLiteral("Archiwizacja bazy danych"));

    auto *tytul = FormParts::titleLabel(this, QStringLiteral("Archiwizacja bazy danych"));
    baza = new QLabel(QStringLiteral("Baza danych: ") + QDir::toNativeSeparators(location), this);
    baza->setObjectName(QStringLiteral("baza"));
    baza->setWordWrap(true);
    folderKopii = FormParts::edit(this, QStringLiteral("folderKopii"), 0, QStringLiteral("Folder, w którym zapisywane są kopie"));
    wybierzFolder = FormParts::dialogButton(this, QStringLiteral("wybierzFolder"), QStringLiteral("[...]"),
                                            QStringLiteral("Wskaż folder na kopie bazy danych"));
    utworzKopie = FormParts::dialogButton(this, QStringLiteral("utworzKopie"), QStringLiteral("&Utwórz kopię"));
    kopie = new QTreeWidget(this);
    kopie->setObjectName(QStringLiteral("kopie"));
    kopie->setHeaderLabels({QStringLiteral("Kopia"), QStringLiteral("Wykonana"), QStringLiteral("Wielkość")});
    kopie->setRootIsDecorated(false);
    // The date and size are always shown whole; the name takes the rest.
    kopie->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    kopie->header()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    kopie->header()->setSectionResizeMode(2, QHeaderView::ResizeToContents);
    odtworz = FormParts::dialogButton(this, QStringLiteral("odtworz"), QStringLiteral("&Odtwórz..."),
                                      QStringLiteral("Odtwarza zaznaczoną kopię do nowego pliku bazy danych"));
    zamknij = FormParts::dialogButton(this, QStringLiteral("zamknij"), QStringLiteral("&Zamknij"));
    stan = new QLabel(this);
    stan->setObjectName(QStringLiteral("stan"));
    stan->setWordWrap(true);

    auto *folderRow = new QHBoxLayout;
    folderRow->addWidget(new QLabel(QStringLiteral("Folder kopii:"), this));
    folderRow->addWidget(folderKopii, 1);
    folderRow->addWidget(wybierzFolder);
    folderRow->addWidget(utworzKopie);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(odtworz);
    buttons->addStretch();
    buttons->addWidget(zamknij);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(tytul);
    layout->addWidget(baza);
    layout->addLayout(folderRow);
    layout->addWidget(new QLabel(QStringLiteral("Wcześniejsze kopie w tym folderze:"), this));
    layout->addWidget(kopie, 1);
    layout->addWidget(stan);
    layout->addLayout(buttons);
    resize(620, 420);

    // Overwrite confirmation is turned off because Archiver::restore refuses an existing local
    // file with its own message anyway.
    askNewDatabase = [](QWidget *parent, const QString &suggestion) {
        return QFileDialog::getSaveFileName(parent, QStringLiteral("Nowy plik bazy danych"), suggestion,
                                            QStringLiteral("Bazy danych Firebird (*.fdb)"), nullptr,
                                            QFileDialog::DontConfirmOverwrite);
    };
    connect(wybierzFolder, &QPushButton::clicked, this, [this] {
        const QString chosen = QFileDialog::getExistingDirectory(this, QStringLiteral("Folder na kopie bazy danych"),
                                                                 folder());
        if (!chosen.isEmpty())
            setFolder(chosen);
    });
    // A typed folder refreshes the list when editing ends. It is stored only after a backup into
    // it succeeds.
    connect(folderKopii, &QLineEdit::editingFinished, this, &TfArchiwum::refreshList);
    connect(utworzKopie, &QPushButton::clicked, this, &TfArchiwum::utworzKopieClick);
    connect(odtworz, &QPushButton::clicked, this, &TfArchiwum::odtworzClick);
    connect(zamknij, &QPushButton::clicked, this, &QDialog::accept);
    // Excluding user input keeps clicks and keys from acting on the window during a run, while
    // painting still goes on.
    m_archiver.whileRunning = [] { QApplication::processEvents(QEventLoop::ExcludeUserInputEvents); };

    const IniFile ini(TSettings::fileName());
    // The home folder is the default when nothing is stored. setFolder also fills the list.
    setFolder(ini.readString(kSection, kFolderKey, QDir::homePath()));
}

// Trimmed, so spaces typed around the path do not reach the Archiver or the settings file.
QString TfArchiwum::folder() const { return folderKopii->text().trimmed(); }

void TfArchiwum::setFolder(const QString &path)
{
    folderKopii->setText(QDir::toNativeSeparators(path));
    refreshList();
}

void TfArchiwum::rememberFolder() const
{
    IniFile ini(TSettings::fileName());
    // When the settings file cannot be read, nothing is written at all.
    if (!ini.errorString().isEmpty())
        return;
    ini.writeString(kSection, kFolderKey, folder());
    ini.save();  // only a convenience: the next opening starts elsewhere
}

void TfArchiwum::refreshList()
{
    // The list is rebuilt from disk each time. An empty or missing folder simply leaves it empty.
    kopie->clear();
    const QLocale polish(QLocale::Polish, QLocale::Poland);
    for (const Archiver::Backup &b : Archiver::backups(folder())) {
        auto *item = new QTreeWidgetItem(kopie);
        item->setText(0, QFileInfo(b.path).fileName());
        item->setText(1, b.made.toString(QStringLiteral("dd.MM.yyyy HH:mm:ss")));
        // Uses Polish number format, so 1536 bytes shows as 1,50 KiB.
        item->setText(2, polish.formattedDataSize(b.size));
        // The full path is kept in the item's data, because column 0 shows only the file name.
        item->setData(0, Qt::UserRole, b.path);
    }
    if (kopie->topLevelItemCount() > 0)
        kopie->setCurrentItem(kopie->topLevelItem(0));
}

void TfArchiwum::busy(bool on)
{
    // Closing is disabled too, so the dialog cannot be dismissed through its button while gbak
    // runs.
    for (QWidget *w : {static_cast<QWidget *>(utworzKopie), static_cast<QWidget *>(odtworz),
                       static_cast<QWidget *>(zamknij), static_cast<QWidget *>(wybierzFolder)})
        w->setEnabled(!on);
    // Each busy(true) must be followed by busy(false): the override cursor works as a stack.
    if (on)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}

void TfArchiwum::utworzKopieClick()
{
    busy(true);
    stan->setText(QStringLiteral("Trwa wykonywanie kopii bazy danych..."));
    // The folder is passed as typed; backup() checks that it exists and can be written to.
    const Archiver::Result result = m_archiver.backup(folder());
    busy(false);
    // On failure the status line is cleared and the message goes to a dialog instead.
    stan->setText(result.ok ? result.message : QString());
    if (result.ok) {
        // Only a folder where a backup succeeded is remembered.
        rememberFolder();
        refreshList();
    } else {
        TinfoForm::showInformation(QStringLiteral("Błąd"), result.message);
    }
}

void TfArchiwum::odtworzClick()
{
    QTreeWidgetItem *item = kopie->currentItem();
    if (!item) {
        TinfoForm::showInformation(QStringLiteral("Uwaga"), QStringLiteral("Zaznacz na liście kopię do odtworzenia."));
        return;
    }
    const QString backupFile = item->data(0, Qt::UserRole).toString();
    // Suggests a .fdb named after the backup, next to the live database. Backup trenova-A.fbk with
    // database /db/main.fdb gives /db/trenova-A.fdb.
    QString suggestion = QFileInfo(m_location).absolutePath() + QLatin1Char('/')
        + QFileInfo(backupFile).completeBaseName() + QStringLiteral(".fdb");
    // With askNewDatabase cleared, the target is empty and the click does nothing.
    const QString target = askNewDatabase ? askNewDatabase(this, suggestion) : QString();
    if (target.isEmpty())
        return;
    if (!TquestionForm::ask(QStringLiteral("Pytanie"),
                            QStringLiteral("Odtworzyć kopię %1 do nowego pliku bazy danych %2?")
                                .arg(item->text(0), QDir::toNativeSeparators(target))))
        return;
    busy(true);
    stan->setText(QStringLiteral("Trwa odtwarzanie kopii..."));
    const Archiver::Result result = m_archiver.restore(backupFile, target);
    busy(false);
    // The result is shown in a dialog on success and on failure alike, so the status line only
    // needs clearing.
    stan->clear();
    TinfoForm::showInformation(result.ok ? QStringLiteral("Informacja") : QStringLiteral("Błąd"), result.message);
}
