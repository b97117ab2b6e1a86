// Attachments of a participation, as the user handles them on the
// participants tab of an organised training: added from a file, counted in
// the grid, saved as and opened byte for byte, deleted, refused above the
// limit, closed to a user who may only read, gone with their participant,
// made at login in a database from before they existed, and recorded in
// the change history under their participant.

#include "access/Rights.h"
#include "ui/BrowseModules.h"
#include "ui/PlatformServices.h"
#include "app/uMain.h"
#include "ui/uMessageBoxes.h"
#include "data/ParticipantFiles.h"
#include "data/TSettings.h"
#include "data/TmyDataBase.h"
#include "modules/OrganisedModule.h"
#include "modules/uHarmonogram.h"
#include "modules/uSzkoleniaPrompt.h"
#include "modules/uUczestnik.h"
#include "modules/uZalaczniki.h"
#include "reports/uDMRaporty.h"
#include "reports/uHistoriaZmian.h"
#include "support/MessageBoxTestSupport.h"
#include "support/ModuleFixture.h"
#include "support/TestEnvironment.h"
#include "support/UserSteps.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QRandomGenerator>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <sys/stat.h>

namespace {

// Object names that UserSteps::on compares with the active modal widget's objectName to recognise
// the training form and the attachments window.
const QString kForm = QStringLiteral("fHarmonogram");
const QString kFiles = QStringLiteral("fZalaczniki");

// Random content makes a copy that matches only by chance, or by a repeating pattern, very
// unlikely; the global generator fills the buffer as 32-bit words.
QByteArray randomBytes(qsizetype size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    auto *words = reinterpret_cast<quint32 *>(bytes.data());
    QRandomGenerator::global()->fillRange(words, size / 4);
    return bytes;
}

// True only if the file opens truncated, every byte is written in one call and the flush succeeds,
// so the test's QVERIFY fails before the program reads a short file.
bool writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size() && f.flush();
}

// A file that cannot be opened reads as a marker text rather than an empty array, so comparing it
// with any expected content fails and shows why.
QByteArray readBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(unreadable)");
}

// Answers yes to the question box once it is on screen; the file dialog
// stays the modal window for a moment before its question comes.
void answerYesToQuestion(int triesLeft)
{
    // Each try acts on the next modal window. If that window is not a message box with a Yes
    // button, it tries again after 10 ms with one try fewer. For example, answerYesToQuestion(100)
    // looks at most 101 times.
    onNextModalWindow([triesLeft](QWidget *modal) {
        auto *box = qobject_cast<QMessageBox *>(modal);
        if (box && box->button(QMessageBox::Yes))
            QTest::mouseClick(box->button(QMessageBox::Yes), Qt::LeftButton);
        else if (triesLeft > 0)
            QTimer::singleShot(10, [triesLeft] { answerYesToQuestion(triesLeft - 1); });
    });
}

// Answers the file dialog of that name with the path, typed as the user
// types it; a question whether to replace a file is answered yes.
void chooseFile(const QString &dialogName, const QString &path)
{
    // The step is registered before the click that opens the dialog, because the dialog runs its
    // own event loop and that click returns only once the dialog is closed.
    UserSteps::on(dialogName, [path](QWidget *modal) {
        auto *dialog = qobject_cast<QFileDialog *>(modal);
        // The name field is found by its object name inside the Qt file dialog. If the modal
        // window is not a QFileDialog, or has no such field, it is closed so the test goes on and
        // its checks fail rather than hang.
        auto *name = dialog ? dialog->findChild<QLineEdit *>("fileNameEdit") : nullptr;
        if (!name) {
            modal->close();
            return;
        }
        // The user types once the dialog is up, its name field has the
        // focus and its folder is read: the dialog selects the proposed
        // file when the folder's list arrives, which would replace a name
        // typed before.
        QTest::qWaitForWindowActive(dialog);
        // Waits up to 2 s for the name field to take the focus, then 300 ms more so the folder's
        // list has arrived before typing.
        QTest::qWaitFor([name] { return QApplication::focusWidget() == name; }, 2000);
        QTest::qWait(300);
        // Ctrl+A selects whatever name the dialog proposed, so the typed path replaces it instead
        // of being added to it.
        QTest::keyClick(name, Qt::Key_A, Qt::ControlModifier);
        // An absolute path keeps the dialog from resolving the name against the folder it has
        // open.
        typeText(name, QFileInfo(path).absoluteFilePath());
        // Only a save asks; its question comes while accept() runs.
        if (dialog->acceptMode() == QFileDialog::AcceptSave && (QFileInfo::exists(path) || QFileInfo(path).isSymLink()))
            answerYesToQuestion(100);
        // accept is invoked by name as the dialog's slot. The replace question opens inside it,
        // which is why the yes answer was armed on the line before.
        QMetaObject::invokeMethod(dialog, "accept");
    });
}

}  // namespace

// Every test calls start() to build the main window and the organised module. init and cleanup
// around each test set the rights and hooks, then fail the test if a modal step is still waiting
// or timed out.
class TestAttachments : public QObject, ModuleFixture {
    Q_OBJECT

    std::unique_ptr<TfHarmonogram> form;
    // The participant card, like the form and picker, is passed by reference to
    // installOrganisedModule; cleanup therefore resets the module before these three.
    std::unique_ptr<TfUczestnik> card;
    std::unique_ptr<TfSzkoleniaPrompt> picker;
    std::shared_ptr<OrganisedModule> module;
    // Local paths that the program asked the platform to open, collected by the hook set in init.
    QStringList opened;

    // Order matters: the database is opened, then the main window, the forms are created on that
    // database, the module is installed on the browse host, and only then is the window shown and
    // SBOrganizacja clicked to reach the trainings grid.
    void start()
    {
        QVERIFY(openDatabase());
        openMainWindow();
        form = std::make_unique<TfHarmonogram>(db(), *biblioteka);
        card = std::make_unique<TfUczestnik>(db(), *biblioteka);
        picker = std::make_unique<TfSzkoleniaPrompt>(db());
        module = installOrganisedModule(*browse, main->host(), db(), *form, *card, *picker);
        QVERIFY(showMainWindow());
        QTest::mouseClick(child<QToolButton>(main.get(), "SBOrganizacja"), Qt::LeftButton);
    }

    // Returns the first cell of the first row. It returns -1 when the query gives nothing, so a
    // failed query never passes for a count of 0.
    qint64 count(const QString &sql)
    {
        const auto rows = db().helperQuery(sql, {}, 1);
        return rows && rows->rowCount() ? rows->integer(0, 0) : -1;
    }

    // Each message box caught by the hook becomes "title: text"; an empty list means no box
    // appeared.
    QStringList messages()
    {
        QStringList list;
        for (const auto &r : MessageBoxTestHook::records())
            list << r.title + ": " + r.text;
        return list;
    }

    // Opens training 1 with `command` (edit or preview), its participants
    // tab, and runs `steps` there.
    void onParticipants(QToolButton *command, const std::function<void()> &steps)
    {
        // Clicks the grid row whose dataset row has IDHARMONOGRAM 1, assuming grid rows follow
        // dataset rows. The QCOMPARE then checks that the click made training 1 current.
        const Dataset *ds = db().DBFHarmonogram;
        QVERIFY(db().DBFHarmonogram->rowCount() > 0);
        QTableView *grid = child<QTableView>(main.get(), "organizacjaGrid");
        for (int r = 0; r < ds->rowCount(); ++r)
            if (ds->rows().integer(r, ds->columnIndex("IDHARMONOGRAM")) == 1) {
                const QModelIndex index = grid->model()->index(r, 1);
                grid->scrollTo(index);
                QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(index).center());
            }
        QCOMPARE(db().DBFHarmonogram->integer("IDHARMONOGRAM"), qint64(1));
        // The form opens modally, so its step is registered first and runs inside the click on
        // command below. The by-reference capture of steps is therefore still valid while it runs.
        // After steps the step clicks SpeedButton8 on the form.
        UserSteps::on(kForm, [&](QWidget *) {
            openPage(form.get(), 1);
            steps();
            QTest::mouseClick(form->SpeedButton8, Qt::LeftButton);
        });
        QTest::mouseClick(command, Qt::LeftButton);
    }

    // The attachments window of the current participant, opened with its
    // button; `steps` run in it, then it is closed.
    void onFiles(const std::function<void(TfZalaczniki *)> &steps)
    {
        // Same pattern as onParticipants: the step is armed, then the attachments button is
        // clicked and returns only when the window's loop ends.
        UserSteps::on(kFiles, [&](QWidget *w) {
            // static_cast relies on the window named fZalaczniki being a TfZalaczniki.
            auto *files = static_cast<TfZalaczniki *>(w);
            steps(files);
            QTest::mouseClick(files->SBZalZamknij, Qt::LeftButton);
        });
        QTest::mouseClick(form->SBPozZalaczniki, Qt::LeftButton);
    }

    // The grid's "Załączniki" cell of the current participant.
    QString countShown()
    {
        // Finds the column by its header text and reads the cell in DBFUczestnicy's current row.
        // If there is no such column, it returns every header joined with '|' so the failed
        // comparison shows what the grid has.
        QTableView *grid = form->uczestnicyGrid;
        for (int c = 0; c < grid->model()->columnCount(); ++c)
            if (grid->model()->headerData(c, Qt::Horizontal).toString() == QStringLiteral("Załączniki"))
                return grid->model()->index(int(db().DBFUczestnicy->currentRow()), c).data().toString();
        QStringList titles;
        for (int c = 0; c < grid->model()->columnCount(); ++c)
            titles << grid->model()->headerData(c, Qt::Horizontal).toString();
        return QStringLiteral("(no column) ") + titles.join('|');
    }

    void addFile(TfZalaczniki *files, const QString &path)
    {
        // The open dialog's step must be armed before SBZalDodaj is clicked, for the same
        // modal-loop reason as in chooseFile.
        chooseFile("OpenDialog1", path);
        QTest::mouseClick(files->SBZalDodaj, Qt::LeftButton);
    }

private slots:
    void init()
    {
        // Each test starts with rights {7, 8}. The read-only test later narrows them to {7}.
        setRights({7, 8});
        // Set to false before each test; the tests below click delete buttons and expect no
        // message box at all.
        TSettings::current().pytajPrzedKasowaniem = false;
        // Reset so that cleanup's check counts only the time-outs of this test.
        UserSteps::timeouts() = 0;
        MessageBoxTestHook::enable();
        opened.clear();
        // The open hook records the local path and reports success.
        PlatformServices::setHooksForTests({[this](const QUrl &url) {
                                                opened << url.toLocalFile();
                                                return true;
                                            },
                                            {}});
    }

    // Removes the hooks, destroys the module before the forms it refers to, and closes the main
    // window. It then requires that no UserSteps step is still pending and none timed out, so a
    // window that never came fails the test.
    void cleanup()
    {
        PlatformServices::setHooksForTests({});
        MessageBoxTestHook::disable();
        module.reset();
        picker.reset();
        card.reset();
        form.reset();
        closeMainWindow();
        QCOMPARE(UserSteps::cancelPending(), 0);
        QCOMPARE(UserSteps::timeouts(), 0);
    }

    void addedFileIsCountedSavedOpenedAndDeleted()
    {
        start();
        // Larger than a segment and than a read chunk, and not a multiple
        // of either.
        const QByteArray content = randomBytes(3 * 1024 * 1024 + 4001);
        const QString source = t->env().path("zaświadczenie BHP.pdf");
        QVERIFY(writeBytes(source, content));
        const QString copy = t->env().path("kopia.pdf");
        qint64 participant = 0;
        QString countAfterAdd, countAfterDelete, listedName, listedSize;
        bool stillListed = true;
        onParticipants(main->SBEdytuj, [&] {
            // The participant's key is taken while he is current, so the database can be checked
            // after the window is gone.
            participant = db().DBFUczestnicy->integer("IDUCZESTNICY");
            onFiles([&](TfZalaczniki *files) {
                QVERIFY(files->SBZalDodaj->isEnabled() && files->SBZalUsun->isEnabled());
                addFile(files, source);
                QCOMPARE(files->zalacznikiGrid->model()->rowCount(), 1);
                listedName = files->zalacznikiGrid->model()->index(0, 0).data().toString();
                // Column 2 holds the size as a plain number of bytes, compared with content.size()
                // below.
                listedSize = files->zalacznikiGrid->model()->index(0, 2).data().toString();
            });
            countAfterAdd = countShown();
            onFiles([&](TfZalaczniki *files) {
                // Save as, open and delete act in turn on the one attachment; the save dialog's
                // step is armed before its button is clicked.
                chooseFile("SaveDialog1", copy);
                QTest::mouseClick(files->SBZalZapiszJako, Qt::LeftButton);
                // Opening goes through the PlatformServices hook, so it only adds a path to
                // opened. The test later reads that path back and checks it is byte for byte
                // equal.
                QTest::mouseClick(files->SBZalOtworz, Qt::LeftButton);
                QTest::mouseClick(files->SBZalUsun, Qt::LeftButton);
                stillListed = files->zalacznikiGrid->model()->rowCount() > 0;
            });
            countAfterDelete = countShown();
        });
        // The whole add, save, open and delete run raises no message box.
        QCOMPARE(messages(), QStringList());
        QCOMPARE(listedName, QString("zaświadczenie BHP.pdf"));
        QCOMPARE(listedSize, QString::number(content.size()));
        QCOMPARE(countAfterAdd, QString("1"));
        QVERIFY(readBytes(copy) == content);
        QCOMPARE(opened.size(), 1);
        QCOMPARE(QFileInfo(opened.value(0)).fileName(), QString("zaświadczenie BHP.pdf"));
        QVERIFY(readBytes(opened.value(0)) == content);
        QVERIFY(!stillListed);
        QCOMPARE(countAfterDelete, QString("0"));
        // The database row is gone as well, not only the grid line.
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM ZALACZNIKI WHERE IDUCZESTNICY=%1").arg(participant)), 0);
    }

    // Three cases: exactly kMaxBytes is stored as one row, one byte more is refused with a
    // message, and a FIFO is refused. The %1 in the FIFO text is filled with the path at run time.
    void fileThatCannotBeTakenIsRefused_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("told");
        QTest::addColumn<int>("stored");
        QTest::newRow("20 MB") << "limit" << QString() << 1;
        QTest::newRow("a byte more") << "above"
                                     << "Uwaga: Plik duzy.bin ma 20,0 MB. Można dołączyć plik o wielkości najwyżej 20 MB."
                                     << 0;
        QTest::newRow("FIFO") << "fifo" << "Uwaga: %1 nie jest zwykłym plikiem. Można dołączyć tylko zwykły plik." << 0;
    }
    void fileThatCannotBeTakenIsRefused()
    {
        QFETCH(QString, kind);
        QFETCH(QString, told);
        QFETCH(int, stored);
        start();
        const QString path = t->env().path(kind == "fifo" ? "kolejka" : "duzy.bin");
        if (kind == "fifo") {
            // mkfifo creates a named pipe with mode 0600 and returns 0 on success.
            QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
            told = told.arg(path);
        } else {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            // resize sets the exact length without writing content: kMaxBytes for "limit",
            // kMaxBytes + 1 for "above".
            QVERIFY(f.resize(ParticipantFiles::kMaxBytes + (kind == "above" ? 1 : 0)));
        }
        onParticipants(main->SBEdytuj, [&] { onFiles([&](TfZalaczniki *files) { addFile(files, path); }); });
        // A row with an empty told expects no box; the others expect exactly that one text.
        QCOMPARE(messages(), told.isEmpty() ? QStringList() : QStringList{told});
        QCOMPARE(count("SELECT COUNT(*) FROM ZALACZNIKI"), qint64(stored));
        // When stored, the largest ROZMIAR equals kMaxBytes, so the full size was recorded.
        if (stored)
            QCOMPARE(count("SELECT MAX(ROZMIAR) FROM ZALACZNIKI"), ParticipantFiles::kMaxBytes);
    }

    // Saving over a file replaces it whole; a save that fails halfway (the
    // attachment was deleted at another workstation meanwhile) leaves the
    // earlier file as it was.
    void saveAsReplacesAFileOrLeavesItAsItWas_data()
    {
        QTest::addColumn<bool>("deletedElsewhere");
        QTest::newRow("over a file") << false;
        QTest::newRow("deleted elsewhere") << true;
    }
    void saveAsReplacesAFileOrLeavesItAsItWas()
    {
        QFETCH(bool, deletedElsewhere);
        start();
        const QString source = t->env().path("prawo jazdy.png");
        // 70000 random bytes, far longer than the 7-byte earlier file, so a partial replace would
        // show.
        const QByteArray content = randomBytes(70000);
        QVERIFY(writeBytes(source, content));
        const QString earlier = t->env().path("earlier.png");
        QVERIFY(writeBytes(earlier, "earlier"));
        onParticipants(main->SBEdytuj, [&] {
            onFiles([&](TfZalaczniki *files) {
                addFile(files, source);
                if (deletedElsewhere) {
                    // OtherWorkstation deletes the attachment while the window still lists it;
                    // exactly one row must go.
                    OtherWorkstation office(*t);
                    QCOMPARE(office.run("DELETE FROM ZALACZNIKI"), qint64(1));
                }
                chooseFile("SaveDialog1", earlier);
                QTest::mouseClick(files->SBZalZapiszJako, Qt::LeftButton);
            });
        });
        if (deletedElsewhere) {
            QCOMPARE(messages().size(), 1);
            QVERIFY2(messages().value(0).contains("Załącznik został usunięty na innym stanowisku."),
                     qPrintable(messages().value(0)));
            QCOMPARE(readBytes(earlier), QByteArray("earlier"));
            // Only the earlier file and the source may remain. Hidden names are listed too, so any
            // leftover file whose name contains .png would show up here.
            QCOMPARE(QDir(t->env().path(".")).entryList({"*.png*"}, QDir::Files | QDir::Hidden),
                     QStringList({"earlier.png", "prawo jazdy.png"}));
        } else {
            QCOMPARE(messages(), QStringList());
            // The earlier file now holds exactly the attachment's bytes.
            QVERIFY(readBytes(earlier) == content);
        }
    }

    void userWhoMayOnlyReadCannotAddOrDelete()
    {
        start();
        // One attachment stored by someone who may.
        qint64 participant = 0;
        const QString source = t->env().path("umowa.pdf");
        QVERIFY(writeBytes(source, "umowa"));
        onParticipants(main->SBEdytuj, [&] {
            participant = db().DBFUczestnicy->integer("IDUCZESTNICY");
            onFiles([&](TfZalaczniki *files) { addFile(files, source); });
        });
        // The narrower rights take effect on the open main window only after applyUserRights runs.
        setRights({7});
        Rights::applyUserRights(main.get());
        bool addOff = false, deleteOff = false, saveOn = false;
        const QString copy = t->env().path("odczyt.pdf");
        // SBPodglad opens training 1 in preview instead of edit.
        onParticipants(main->SBPodglad, [&] {
            onFiles([&](TfZalaczniki *files) {
                addOff = !files->SBZalDodaj->isEnabled();
                deleteOff = !files->SBZalUsun->isEnabled();
                saveOn = files->SBZalZapiszJako->isEnabled();
                // The key of a disabled button does nothing either.
                files->SBZalUsunClick();
                files->SBZalDodajClick();
                chooseFile("SaveDialog1", copy);
                QTest::mouseClick(files->SBZalZapiszJako, Qt::LeftButton);
            });
        });
        QVERIFY(addOff && deleteOff && saveOn);
        // Save as is still allowed and writes the stored content.
        QCOMPARE(readBytes(copy), QByteArray("umowa"));
        // The attachment added with full rights is still there.
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM ZALACZNIKI WHERE IDUCZESTNICY=%1").arg(participant)), 1);
        QVERIFY(messages().isEmpty());
    }

    // Attachments never outlive their participant: deleting him takes them
    // (a foreign key with cascade), and so does deleting his training,
    // whose participant rows the program leaves (a trigger).
    void deletedParticipantOrTrainingTakesItsAttachments_data()
    {
        // One case deletes the participant inside the form; the other deletes the whole training
        // from the main grid.
        QTest::addColumn<bool>("wholeTraining");
        QTest::newRow("participant") << false;
        QTest::newRow("training") << true;
    }
    void deletedParticipantOrTrainingTakesItsAttachments()
    {
        QFETCH(bool, wholeTraining);
        start();
        const QString source = t->env().path("certyfikat.pdf");
        QVERIFY(writeBytes(source, randomBytes(40000)));
        qint64 participant = 0;
        onParticipants(main->SBEdytuj, [&] {
            participant = db().DBFUczestnicy->integer("IDUCZESTNICY");
            onFiles([&](TfZalaczniki *files) { addFile(files, source); });
            if (!wholeTraining)
                QTest::mouseClick(form->SBPozUsun, Qt::LeftButton);
        });
        if (wholeTraining) {
            // Focus on the trainings grid makes SBUsun act on the current training, which is
            // training 1.
            child<QTableView>(main.get(), "organizacjaGrid")->setFocus();
            QTest::mouseClick(main->SBUsun, Qt::LeftButton);
            QCOMPARE(count("SELECT COUNT(*) FROM HARMONOGRAM WHERE IDHARMONOGRAM=1"), 0);
        } else {
            QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM UCZESTNICY WHERE IDUCZESTNICY=%1").arg(participant)), 0);
        }
        // Ensures the key was read, so the zero counts below are not about participant 0.
        QVERIFY(participant > 0);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM ZALACZNIKI WHERE IDUCZESTNICY=%1").arg(participant)), 0);
        // No attachment is left anywhere in the table.
        QCOMPARE(count("SELECT COUNT(*) FROM ZALACZNIKI"), 0);
        QVERIFY(messages().isEmpty());
    }

    // Adding and deleting an attachment are recorded in their write, by the
    // file's name, size and type under the participation, and Ctrl+H on the
    // participants' grid lists them with the participant's own changes. A
    // write rolled back leaves none; a renamed file is recorded too.
    void addedAndDeletedFilesAreInTheParticipantsHistory()
    {
        start();
        TDMRaporty reports(db());
        TfHistoriaZmian historyWindow(db(), reports, main.get());
        // Set up before the form opens, so that Ctrl+H on the participants grid below opens the
        // history window.
        historyWindow.watchGrids();
        // This login appears as the first shown column of every history row.
        db().setWriterLogin("admin");
        const QString kept = t->env().path("certyfikat.pdf");
        const QString dropped = t->env().path("umowa lojalnościowa.txt");
        QVERIFY(writeBytes(kept, randomBytes(40000)));
        QVERIFY(writeBytes(dropped, "podpisano"));
        qint64 participant = 0;
        QStringList shown;
        QString caption;
        onParticipants(main->SBEdytuj, [&] {
            participant = db().DBFUczestnicy->integer("IDUCZESTNICY");
            onFiles([&](TfZalaczniki *files) {
                addFile(files, kept);
                addFile(files, dropped);
                // The newest is listed first and stands selected.
                QCOMPARE(files->zalacznikiGrid->model()->index(0, 0).data().toString(),
                         QString("umowa lojalnościowa.txt"));
                // Deletes the selected attachment, which is the newest one, the dropped file.
                QTest::mouseClick(files->SBZalUsun, Qt::LeftButton);
            });
            // Ctrl+H lists the history of the grid that has the focus.
            form->uczestnicyGrid->setFocus();
            UserSteps::on("fHistoriaZmian", [&](QWidget *w) {
                caption = child<QLabel>(w, "opis")->text();
                const QAbstractItemModel *m = child<QTableView>(w, "historiaGrid")->model();
                for (int r = 0; r < m->rowCount(); ++r) {
                    QStringList cells;
                    // Columns from index 2 onward are kept and joined with '|'.
                    for (int c = 2; c < m->columnCount(); ++c)
                        cells << m->index(r, c).data().toString();
                    shown << cells.join('|');
                }
                QTest::mouseClick(child<QWidget>(w, "btnZamknij"), Qt::LeftButton);
            });
            QTest::keyClick(form->uczestnicyGrid, Qt::Key_H, Qt::ControlModifier);
        });
        QCOMPARE(messages(), QStringList());
        QVERIFY(participant > 0);
        const auto keys = db().helperQuery("SELECT MIN(IDZALACZNIKI) FROM ZALACZNIKI", {}, 1);
        QVERIFY(keys && keys->rowCount() == 1);
        // Only the kept file remains, so MIN gives its key. The dropped file is taken to be the
        // next key. For example, participant 5 with key 12 gives "5/12" and "5/13".
        const QString keptKey = QStringLiteral("%1/%2").arg(participant).arg(keys->integer(0, 0));
        const QString droppedKey = QStringLiteral("%1/%2").arg(participant).arg(keys->integer(0, 0) + 1);
        QCOMPARE(caption, QStringLiteral("Uczestnicy, klucz %1").arg(participant));
        QCOMPARE(shown, (QStringList{
                            "admin|Załączniki|" + keptKey + "|Dodanie|NAZWA||certyfikat.pdf",
                            "admin|Załączniki|" + keptKey + "|Dodanie|ROZMIAR||40000",
                            "admin|Załączniki|" + keptKey + "|Dodanie|TYP||application/pdf",
                            "admin|Załączniki|" + droppedKey + "|Dodanie|NAZWA||umowa lojalnościowa.txt",
                            "admin|Załączniki|" + droppedKey + "|Dodanie|ROZMIAR||9",
                            "admin|Załączniki|" + droppedKey + "|Dodanie|TYP||text/plain",
                            "admin|Załączniki|" + droppedKey + "|Usunięcie|NAZWA|umowa lojalnościowa.txt|",
                            "admin|Załączniki|" + droppedKey + "|Usunięcie|ROZMIAR|9|",
                            "admin|Załączniki|" + droppedKey + "|Usunięcie|TYP|text/plain|",
                        }));

        // The content never reaches the history, whatever the write.
        const QString recorded = "SELECT COUNT(*) FROM HISTORIA WHERE TABELA='ZALACZNIKI'";
        // 9 rows: three columns (NAME, SIZE, TYPE) for each of the two additions and the one
        // deletion.
        QCOMPARE(count(recorded), 9);
        // After this pair of writes the count must stay at 9, which is the rolled-back case from
        // the comment above.
        QVERIFY(db().tryWriteAll(
            {{"UPDATE ZALACZNIKI SET NAZWA='inna.pdf', DANE=NULL WHERE IDUCZESTNICY=:P", {{"P", participant}}, true},
             {"INSERT INTO ZALACZNIKI (IDZALACZNIKI, IDUCZESTNICY, NAZWA, TYP, ROZMIAR, DODANO) "
              "VALUES (1, -1, 'x', 'x', 1, 0)",
              {}}}));
        QCOMPARE(count(recorded), 9);
        // A rename on its own adds one row, taking the count from 9 to 10.
        QVERIFY(!db().tryWrite("UPDATE ZALACZNIKI SET NAZWA='świadectwo.pdf' WHERE IDUCZESTNICY=:P",
                               {{"P", participant}}, true));
        QCOMPARE(count(recorded), 10);
        // That one row holds the old and new names under the kept file's key.
        QCOMPARE(count("SELECT COUNT(*) FROM HISTORIA WHERE TABELA='ZALACZNIKI' AND OPERACJA='Z' AND "
                       "KOLUMNA='NAZWA' AND STARA='certyfikat.pdf' AND NOWA='świadectwo.pdf' AND KLUCZ='"
                       + keptKey + "'"),
                 1);
    }

    // A database made before attachments: the login adds the table, its
    // generator and trigger, and every row of every table stays.
    void loginAddsTheTableToAnOlderDatabaseKeepingEveryRow()
    {
        // The database is opened without start(), so no windows are involved.
        QVERIFY(openDatabase());
        // User tables only, without views and without ZALACZNIKI, so the same list can be compared
        // before and after the table is added.
        const QString tables = QStringLiteral(
            "SELECT TRIM(RDB$RELATION_NAME) FROM RDB$RELATIONS WHERE COALESCE(RDB$SYSTEM_FLAG, 0)=0 "
            "AND RDB$VIEW_BLR IS NULL AND RDB$RELATION_NAME<>'ZALACZNIKI' ORDER BY 1");
        // Gives "NAME=count" for each table, in name order.
        auto rowCounts = [&] {
            QStringList counts;
            const auto names = db().helperQuery(tables, {}, 1);
            for (qsizetype r = 0; names && r < names->rowCount(); ++r)
                counts << names->text(r, 0) + "="
                              + QString::number(count("SELECT COUNT(*) FROM " + names->text(r, 0)));
            return counts;
        };
        {
            // The scope closes the other connection before the checks below. Each drop is run in
            // turn, the trigger first.
            OtherWorkstation older(*t);
            QCOMPARE(older.run("DROP TRIGGER ZALACZNIKI_HARMONOGRAM_AD"), qint64(0));
            QCOMPARE(older.run("DROP TABLE ZALACZNIKI"), qint64(0));
            QCOMPARE(older.run("DROP GENERATOR G_ZALACZNIKI"), qint64(0));
        }
        // The sum is 0 when none of the table, generator or trigger exists, and 3 when all of them
        // do.
        const QString existing = QStringLiteral(
            "SELECT (SELECT COUNT(*) FROM RDB$RELATIONS WHERE RDB$RELATION_NAME='ZALACZNIKI') + "
            "(SELECT COUNT(*) FROM RDB$GENERATORS WHERE RDB$GENERATOR_NAME='G_ZALACZNIKI') + "
            "(SELECT COUNT(*) FROM RDB$TRIGGERS WHERE RDB$TRIGGER_NAME='ZALACZNIKI_HARMONOGRAM_AD') FROM RDB$DATABASE");
        QCOMPARE(count(existing), 0);
        const QStringList before = rowCounts();
        // More than five tables shows the query found real tables. The UCZESTNICY entry, matched
        // against a direct count, checks the list's format.
        QVERIFY(before.size() > 5);
        QVERIFY(before.contains(QStringLiteral("UCZESTNICY=%1").arg(count("SELECT COUNT(*) FROM UCZESTNICY"))));

        // The login step creates all three objects and changes no row in any other table.
        ensureParticipantFiles(db());
        QCOMPARE(count(existing), 3);
        QCOMPARE(rowCounts(), before);
        // A second login finds everything there.
        ensureParticipantFiles(db());
        // The second run also raises no message box.
        QVERIFY(messages().isEmpty());
        // The participants list reads with its count, and takes a file.
        db().DBFUczestnicy->setParam("KEYIDHARMONOGRAM", 1);
        QVERIFY(db().reopenBrowse(db().DBFUczestnicy, 1));
        QVERIFY(db().DBFUczestnicy->rowCount() > 0);
        QCOMPARE(db().DBFUczestnicy->integer("ZALACZNIKI"), qint64(0));
        const QString source = t->env().path("po aktualizacji.txt");
        QVERIFY(writeBytes(source, "tekst"));
        // Adds a file through ParticipantFiles directly, with no dialogs. The .txt file is stored
        // with type text/plain.
        const auto added = ParticipantFiles::add(db(), db().DBFUczestnicy->integer("IDUCZESTNICY"), source, "admin");
        QVERIFY(added.ok());
        QCOMPARE(count("SELECT COUNT(*) FROM ZALACZNIKI WHERE TYP='text/plain'"), 1);
    }
};

// QTEST_MAIN creates the application and runs each private slot in turn, with init before it and
// cleanup after it.
QTEST_MAIN(TestAttachments)
#include "tst_attachments.moc"
