/*
 * Tests the program-options dialog TfOpcjeProgramu against the shared TSettings::current() object
 * and the settings file it writes. Each test first calls startFrom to put one known set of options
 * both in memory and on disk, then builds the dialog over settings(). The dialog is driven from a
 * callback registered with onNextModalWindow, which runs when exec() shows the window modally. The
 * outcome is checked in memory and, through fromFile, by reading the file back into a separate
 * TSettings. The TestEnvironment is created once in initTestCase and kept for every test.
 */
#include "support/TestEnvironment.h"
#include "support/MessageBoxTestSupport.h"
#include "support/UserSteps.h"

#include "app/uOpcjeProgramu.h"
#include "data/TSettings.h"

#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTabBar>
#include <QTabWidget>
#include <QtTest>
#include <memory>

namespace {

// Returns the whole file, or an empty array when it cannot be opened for reading;
// cancelChangesNothing uses the empty result to catch a missing file.
QByteArray readBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace

class TstOptions : public QObject {
    Q_OBJECT

private:
    // Created once in initTestCase and held until the test object goes, so all tests share one
    // environment.
    std::unique_ptr<TestEnvironment> m_env;
    // Every test reads and changes this one shared object, which startFrom resets.
    TSettings &settings() { return TSettings::current(); }

    // Known options on disk and in memory before each test.
    void startFrom(bool flags, int before, int after)
    {
        // Removing the file and assigning a default TSettings drops whatever an earlier test left,
        // so writeFull stores only the values set here.
        QFile::remove(TSettings::fileName());
        settings() = TSettings();
        settings().pokazujPoradeDnia = flags;
        settings().pytajPrzedKasowaniem = flags;
        settings().pytajPrzedZamknieciem = flags;
        settings().sprawdzajNotatki = flags;
        settings().dataWsteczna = before;
        settings().dataWstecznaMin = after;
        // Fixed at 21 for every test: rows that leave the warnings field alone, or whose typing is
        // refused, expect 21 back.
        settings().ostrzegajDni = 21;
        settings().writeFull();
    }

    // Reads a fresh TSettings from the file, apart from the shared object, so a test can tell what
    // was stored from what the dialog changed in memory.
    TSettings fromFile()
    {
        TSettings read;
        read.readAll();
        return read;
    }

private slots:
    void initTestCase() { m_env = std::make_unique<TestEnvironment>(); }

    void showsTheCaptionsAndTheCurrentOptions()
    {
        startFrom(true, 12, 3);
        // One box differs from the other three, so the shown states prove each box is filled from
        // its own option rather than all from one.
        settings().pytajPrzedZamknieciem = false;
        TfOpcjeProgramu window(settings());
        QCOMPARE(window.windowTitle(), QStringLiteral("Opcje programu"));
        auto *pages = child<QTabWidget>(&window, "PageControl1");
        // The tab caption keeps its padding spaces exactly.
        QCOMPARE(pages->tabText(pages->indexOf(child<QWidget>(&window, "ogolne"))),
                 QStringLiteral("    Opcje globalne    "));
        QCOMPARE(pages->tabText(pages->indexOf(child<QWidget>(&window, "SprawdzanieTerminy"))),
                 QStringLiteral("Sprawdzanie terminów"));

        // Object name paired with its caption; the list is reused in the modal callback to read
        // the box states in this same order.
        const QList<std::pair<const char *, QString>> boxes{
            {"PokazujPoradeDnia", QStringLiteral("Pokazuj poradę dnia podczas uruchomienia programu")},
            {"pytajPrzedKasowaniem", QStringLiteral("Pytaj przed kasowaniem danych w tabelach")},
            {"pytajPrzedZamknieciem", QStringLiteral("Pytaj przed zamknięciem programu")},
            {"sprawdzajNotatki", QStringLiteral("Sprawdzaj notatki")}};
        for (const auto &[name, caption] : boxes)
            QCOMPARE(child<QCheckBox>(&window, name)->text(), caption);
        QCOMPARE(child<QLineEdit>(&window, "dataPrzed")->toolTip(), QStringLiteral("Ile dni przed terminem informować "));
        QCOMPARE(child<QLineEdit>(&window, "dataPo")->toolTip(),
                 QStringLiteral("Ile dni po terminie informować. Wartość 0 oznacza bezterminowo."));
        QCOMPARE(child<QPushButton>(&window, "SpeedButton1")->text(), QStringLiteral("  &Zapisz   "));
        QCOMPARE(child<QPushButton>(&window, "SpeedButton2")->text(), QStringLiteral("  &Anuluj   "));
        // Only membership is checked below, so the order of the labels and any extra labels do not
        // matter.
        QStringList labels;
        for (auto *label : window.findChildren<QLabel *>())
            labels << label->text();
        for (const QString &text :
             {QStringLiteral("Ustawienia programu:"), QStringLiteral("Które elementy sprawdzać podczas startu programu?"),
              QStringLiteral("Ile dni przed terminem informować "), QStringLiteral("Ile dni po terminie informować "),
              QStringLiteral(" Wartość 0 oznacza bezterminowo"),
              QStringLiteral("Ostrzegaj o końcu ważności szkoleń i zobowiązań na"), QStringLiteral("dni przed")})
            QVERIFY2(labels.contains(text), qPrintable(text));

        QStringList shown;
        // Runs once exec() shows the dialog: it reads what each box and field shows, then Escape
        // closes the dialog as rejected.
        onNextModalWindow([&](QWidget *w) {
            for (const auto &[name, caption] : boxes)
                shown << QString::number(child<QCheckBox>(w, name)->isChecked());
            shown << child<QLineEdit>(w, "dataPrzed")->text() << child<QLineEdit>(w, "dataPo")->text()
                  << child<QLineEdit>(w, "ostrzegajDni")->text();
            QTest::keyClick(w, Qt::Key_Escape);
        });
        QCOMPARE(window.exec(), int(QDialog::Rejected));
        // Four box states, with pytajPrzedZamknieciem 0 as set above, then 12 and 3 from startFrom
        // and 21 for the warnings field.
        QCOMPARE(shown, (QStringList{"1", "1", "0", "1", "12", "3", "21"}));
    }

    // The same dialog object is shown twice, to prove each opening resets the page rather than
    // keeping the last one.
    void alwaysOpensOnTheGeneralPage()
    {
        startFrom(true, 7, 0);
        TfOpcjeProgramu window(settings());
        QList<QWidget *> pageOnOpening, pageAfterClick;
        // Round 0 closes with SpeedButton2 and round 1 with SpeedButton1, so the reset is seen
        // after both a cancel and a save.
        for (int round = 0; round < 2; ++round) {
            onNextModalWindow([&](QWidget *w) {
                auto *pages = child<QTabWidget>(w, "PageControl1");
                pageOnOpening << pages->currentWidget();
                openPage(w, 1);
                pageAfterClick << pages->currentWidget();
                QTest::mouseClick(child<QPushButton>(w, round == 0 ? "SpeedButton2" : "SpeedButton1"), Qt::LeftButton);
            });
            window.exec();
        }
        // Both openings start on ogolne although each earlier round left the second page open.
        QCOMPARE(pageOnOpening, (QList<QWidget *>{window.ogolne, window.ogolne}));
        QCOMPARE(pageAfterClick, (QList<QWidget *>{window.SprawdzanieTerminy, window.SprawdzanieTerminy}));
    }

    void saveWritesEveryOption()
    {
        // All boxes start ticked, so each tick below clears one and every box is expected false
        // afterwards.
        startFrom(true, 7, 0);
        TfOpcjeProgramu window(settings());
        onNextModalWindow([&](QWidget *w) {
            for (const char *name : {"PokazujPoradeDnia", "pytajPrzedKasowaniem", "pytajPrzedZamknieciem"})
                tick(w, name);
            // The sprawdzajNotatki box is ticked only after the second page is opened.
            openPage(w, 1);
            tick(w, "sprawdzajNotatki");
            typeInto(child<QLineEdit>(w, "dataPrzed"), QStringLiteral("14"));
            typeInto(child<QLineEdit>(w, "dataPo"), QStringLiteral("5"));
            typeInto(child<QLineEdit>(w, "ostrzegajDni"), QStringLiteral("45"));
            QTest::mouseClick(child<QPushButton>(w, "SpeedButton1"), Qt::LeftButton);
        });
        QCOMPARE(window.exec(), int(QDialog::Accepted));

        // Each check runs twice: once on the in-memory options and once on what was read back from
        // the file.
        for (const TSettings &s : {settings(), fromFile()}) {
            QCOMPARE(s.pokazujPoradeDnia, false);
            QCOMPARE(s.pytajPrzedKasowaniem, false);
            QCOMPARE(s.pytajPrzedZamknieciem, false);
            QCOMPARE(s.sprawdzajNotatki, false);
            QCOMPARE(s.dataWsteczna, 14);
            QCOMPARE(s.dataWstecznaMin, 5);
            QCOMPARE(s.ostrzegajDni, 45);
        }
    }

    // A settings file that cannot be written: the options still hold for
    // this run, and the user is told they are not kept.
    void saveThatCannotBeWrittenIsReported()
    {
        startFrom(true, 7, 0);
        QFile::remove(TSettings::fileName());
        // A directory in place of the settings file makes the write fail.
        QVERIFY(QDir().mkpath(TSettings::fileName()));
        // Records the message boxes shown while this scope lives; they are read below.
        MessageBoxHookScope boxes;
        TfOpcjeProgramu window(settings());
        onNextModalWindow([&](QWidget *w) {
            tick(w, "PokazujPoradeDnia");
            QTest::mouseClick(child<QPushButton>(w, "SpeedButton1"), Qt::LeftButton);
        });
        // The dialog still closes as accepted although nothing could be written.
        QCOMPARE(window.exec(), int(QDialog::Accepted));
        // The directory is removed before the checks, so a failing QCOMPARE, which leaves the test
        // at once, does not leave it behind for later tests.
        QVERIFY(QDir().rmdir(TSettings::fileName()));
        QCOMPARE(settings().pokazujPoradeDnia, false);
        QCOMPARE(boxes.records().size(), 1);
        QCOMPARE(boxes.records().first().title, QStringLiteral("Uwaga"));
        // The warning names the file with the platform's native separators.
        QVERIFY(boxes.records().first().text.contains(QDir::toNativeSeparators(TSettings::fileName())));
    }

    // Both day counts show four digits whole, without scrolling them.
    void dayFieldsHoldFourDigits()
    {
        startFrom(true, 9, 4);
        TfOpcjeProgramu window(settings());
        onNextModalWindow([&](QWidget *w) {
            // Clicks SpeedButton2 whenever the callback leaves, also when a failed QVERIFY2
            // returns early, so exec() always ends.
            auto close = qScopeGuard([w] { QTest::mouseClick(child<QPushButton>(w, "SpeedButton2"), Qt::LeftButton); });
            openPage(w, 1);
            for (const char *name : {"dataPrzed", "dataPo", "ostrzegajDni"}) {
                auto *field = child<QLineEdit>(w, name);
                typeInto(field, QStringLiteral("9999"));
                // Cursor position read through the input-method query, in field coordinates.
                auto cursor = [field] { return field->inputMethodQuery(Qt::ImCursorRectangle).toRect(); };
                QTest::keyClick(field, Qt::Key_Home);
                // From Home to End the cursor moves exactly the width of "9999" only when the text
                // fits without scrolling.
                const int start = cursor().center().x();
                QTest::keyClick(field, Qt::Key_End);
                // Text too long for the field scrolls at End, so the cursor
                // would travel less than the text's width.
                QVERIFY2(cursor().center().x() - start == field->fontMetrics().horizontalAdvance("9999"), name);
            }
        });
        // The result is not checked; the scope guard above closes the dialog.
        window.exec();
    }

    // Each row names a field and the text typed into it, then the three day counts expected after
    // saving, starting from 9, 4 and 21.
    void numberFieldsTakeOnlyWholeNumbers_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("before");
        QTest::addColumn<int>("after");
        QTest::addColumn<int>("warn");
        // An emptied field stores nothing new: the option keeps its earlier 9.
        QTest::newRow("dataPrzed emptied") << QStringLiteral("dataPrzed") << QString() << 9 << 4 << 21;
        QTest::newRow("dataPo emptied") << QStringLiteral("dataPo") << QString() << 9 << 4 << 21;
        // The fields take four digits; the keys after them do nothing.
        QTest::newRow("dataPrzed, eleven digits typed") << QStringLiteral("dataPrzed")
                                                        << QStringLiteral("99999999999") << 9999 << 4 << 21;
        // Only the first four digits are taken, so ostrzegajDni becomes 1234.
        QTest::newRow("warnings, eleven digits typed") << QStringLiteral("ostrzegajDni")
                                                       << QStringLiteral("12345678901") << 9 << 4 << 1234;
        // "x" is refused and "2" accepted, so dataWstecznaMin becomes 2.
        QTest::newRow("letters cannot be typed") << QStringLiteral("dataPo") << QStringLiteral("x2") << 9 << 2 << 21;
        QTest::newRow("warnings emptied") << QStringLiteral("ostrzegajDni") << QString() << 9 << 4 << 21;
        // Zero is a valid entry and is stored as 0.
        QTest::newRow("warnings switched off") << QStringLiteral("ostrzegajDni") << QStringLiteral("0") << 9 << 4 << 0;
        // The minus is refused and only "7" remains.
        QTest::newRow("warnings, no minus") << QStringLiteral("ostrzegajDni") << QStringLiteral("-7") << 9 << 4 << 7;
    }

    void numberFieldsTakeOnlyWholeNumbers()
    {
        QFETCH(QString, field);
        QFETCH(QString, text);
        QFETCH(int, before);
        QFETCH(int, after);
        QFETCH(int, warn);
        startFrom(true, 9, 4);
        TfOpcjeProgramu window(settings());
        onNextModalWindow([&](QWidget *w) {
            // Unticking this box gives every row a change, and its false value below proves the
            // save happened even when the number stays the same.
            tick(w, "pytajPrzedZamknieciem");
            typeInto(child<QLineEdit>(w, field), text);
            QTest::mouseClick(child<QPushButton>(w, "SpeedButton1"), Qt::LeftButton);
        });
        window.exec();
        const TSettings saved = fromFile();
        QCOMPARE(saved.dataWsteczna, before);
        QCOMPARE(saved.dataWstecznaMin, after);
        QCOMPARE(saved.ostrzegajDni, warn);
        // The in-memory options must match the file, not only the stored copy.
        QCOMPARE(settings().ostrzegajDni, warn);
        QCOMPARE(saved.pytajPrzedZamknieciem, false);
        QCOMPARE(settings().dataWsteczna, before);
    }

    // A number too long for the field, pasted, is refused whole: the field
    // keeps what it showed, and so does the option.
    void longNumberPastedIsRefused()
    {
        startFrom(true, 9, 4);
        TfOpcjeProgramu window(settings());
        QString shown;
        onNextModalWindow([&](QWidget *w) {
            openPage(w, 1);
            auto *field = child<QLineEdit>(w, "ostrzegajDni");
            // The clipboard holds eleven digits, more than the field takes.
            QGuiApplication::clipboard()->setText(QStringLiteral("12345678901"));
            field->setFocus();
            // Select-all first, so the paste would replace the whole text if it were taken.
            QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
            shown = field->text();
            QTest::mouseClick(child<QPushButton>(w, "SpeedButton1"), Qt::LeftButton);
        });
        window.exec();
        // The field kept its 21, and saving stored the same value.
        QCOMPARE(shown, QStringLiteral("21"));
        QCOMPARE(fromFile().ostrzegajDni, 21);
    }

    void cancelChangesNothing_data()
    {
        // Two ways to cancel: the SpeedButton2 button or the Escape key.
        QTest::addColumn<bool>("byEscape");
        QTest::newRow("Anuluj") << false;
        QTest::newRow("Escape") << true;
    }

    void cancelChangesNothing()
    {
        QFETCH(bool, byEscape);
        // Everything starts off with 3 and 1, so each tick and the typed 30 are real changes that
        // cancelling must discard.
        startFrom(false, 3, 1);
        const QByteArray before = readBytes(TSettings::fileName());
        // The file must exist with content, or the byte comparison below would prove nothing.
        QVERIFY(!before.isEmpty());
        // The modification time is compared too, which catches a rewrite with the same bytes.
        const QDateTime modified = QFileInfo(TSettings::fileName()).lastModified();
        TfOpcjeProgramu window(settings());
        onNextModalWindow([&](QWidget *w) {
            tick(w, "PokazujPoradeDnia");
            tick(w, "pytajPrzedKasowaniem");
            openPage(w, 1);
            tick(w, "sprawdzajNotatki");
            typeInto(child<QLineEdit>(w, "dataPrzed"), QStringLiteral("30"));
            // Escape is sent to the line edit, not to the dialog itself.
            if (byEscape)
                QTest::keyClick(child<QLineEdit>(w, "dataPrzed"), Qt::Key_Escape);
            else
                QTest::mouseClick(child<QPushButton>(w, "SpeedButton2"), Qt::LeftButton);
        });
        QCOMPARE(window.exec(), int(QDialog::Rejected));
        QCOMPARE(readBytes(TSettings::fileName()), before);
        QCOMPARE(QFileInfo(TSettings::fileName()).lastModified(), modified);
        QCOMPARE(settings().pokazujPoradeDnia, false);
        QCOMPARE(settings().sprawdzajNotatki, false);
        QCOMPARE(settings().dataWsteczna, 3);
        // The box shows the tick, so the unchanged option comes from the cancel, not from a click
        // that missed.
        QVERIFY(window.sprawdzajNotatki->isChecked());  // the click did reach the box
    }
};

// Generates main() that runs every private slot of TstOptions.
QTEST_MAIN(TstOptions)
#include "tst_options.moc"
