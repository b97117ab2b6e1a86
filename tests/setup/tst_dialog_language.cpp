// Qt's own dialogs speak Polish on a machine whose locale is C: the file
// chooser of the setup window, opened by its button in the program's own
// application object, shows Qt's Polish texts.

#include "app/ExceptionHook.h"
#include "data/TmyDataBase.h"
#include "setup/uManageDB.h"
#include "support/MessageBoxTestSupport.h"
#include "support/TestEnvironment.h"
#include "support/UserSteps.h"

#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QPushButton>
#include <QtTest>

class TestDialogLanguage : public QObject {
    Q_OBJECT
private slots:
    void fileChooserIsPolish();
};

void TestDialogLanguage::fileChooserIsPolish()
{
    // The rest of the test assumes a C system locale, so the Polish texts checked below cannot
    // come from the system locale; on any other locale the test stops here, before a window is
    // built.
    QCOMPARE(QLocale::system().name(), QStringLiteral("C"));
    TestEnvironment env;
    TmyDataBase db;
    MessageBoxHookScope hook;
    TfManageDB window(db);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    openPage(&window, 1);

    // Seen is filled inside the modal handler and read only after click returns, so the handler
    // captures it by reference; every field keeps its default if the chooser never appears.
    struct Seen {
        bool nonNative = false;
        QString lookIn, fileName, fileType, accept, cancel;
    } seen;
    // Any other modal window is closed so the click can return; seen then keeps its defaults and
    // the comparisons below fail instead of the test hanging.
    onNextModalWindow([&seen](QWidget *modal) {
        auto *dialog = qobject_cast<QFileDialog *>(modal);
        if (!dialog) {
            modal->close();
            return;
        }
        // A lookInLabel child exists only in Qt's widget-based file dialog, so finding it shows
        // the dialog whose texts come from Qt's translations was used.
        seen.nonNative = dialog->findChild<QLabel *>("lookInLabel") != nullptr;
        // A missing label yields an empty string, which then fails its comparison rather than
        // crashing on a null pointer.
        auto text = [dialog](const char *name) {
            auto *label = dialog->findChild<QLabel *>(name);
            return label ? label->text() : QString();
        };
        seen.lookIn = text("lookInLabel");
        seen.fileName = text("fileNameLabel");
        seen.fileType = text("fileTypeLabel");
        // Buttons are told apart by their role, not by their text, so the texts themselves are
        // what the comparisons check.
        if (auto *buttons = dialog->findChild<QDialogButtonBox *>("buttonBox")) {
            for (QAbstractButton *button : buttons->buttons()) {
                if (buttons->buttonRole(button) == QDialogButtonBox::AcceptRole)
                    seen.accept = button->text();
                else if (buttons->buttonRole(button) == QDialogButtonBox::RejectRole)
                    seen.cancel = button->text();
            }
        }
        // Rejecting closes the chooser without choosing a file, which ends the modal loop and lets
        // the click return.
        dialog->reject();
    });
    click(&window, "OpenSlowniki1");

    QVERIFY(seen.nonNative);
    QCOMPARE(seen.lookIn, QStringLiteral("Szukaj w:"));
    QCOMPARE(seen.fileName, QStringLiteral("Nazwa &pliku:"));
    QCOMPARE(seen.fileType, QStringLiteral("Pliki rodzaju:"));
    QCOMPARE(seen.accept, QStringLiteral("&Zachowaj"));
    QCOMPARE(seen.cancel, QStringLiteral("Anuluj"));
    // The message-box hook must not have recorded a failure while the window ran.
    QVERIFY(hook.failures().isEmpty());
}

// The program's own application object, which loads the translations as the
// program does at start.
int main(int argc, char **argv)
{
    // The application object is built before the test runs, so its translations are in place
    // before any widget of the window exists.
    TrenovaApplication app(argc, argv);
    TestDialogLanguage test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_dialog_language.moc"
