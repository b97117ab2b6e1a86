/*
 * Tests the tip window TfPoradaDnia with Qt Test. Each slot writes or plants a tips file at
 * porady.dat in the test environment's data directory, builds a window, and then checks the parsed
 * tips(), the label after each press of SpeedButton1, and the option pokazujPoradeDnia. Before
 * each slot, init() deletes that path and resets TSettings::current(), so every case starts with
 * no tips file and default settings. A modal window is driven by a callback registered with
 * onNextModalWindow before showFromMenu or showAtStart is called. The callback must close the
 * window itself for that call to return.
 */
#include "support/HostileFiles.h"
#include "support/TestEnvironment.h"
#include "support/MessageBoxTestSupport.h"
#include "support/UserSteps.h"

#include "data/TSettings.h"
#include "extras/uPoradaDnia.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QtTest>
#include <memory>

namespace {

// Reads the label named "porada", which holds the tip currently on screen. It works on an open
// modal window and on a window that was never shown.
QString tipText(QWidget *window) { return child<QLabel>(window, "porada")->text(); }

}  // namespace

class TstTips : public QObject {
    Q_OBJECT

private:
    // Created once in initTestCase and shared by every slot. It supplies the data directory, other
    // paths and the error log.
    std::unique_ptr<TestEnvironment> m_env;

    // The one place where the window looks for tips. init() clears it before each slot.
    QString tipsFile() const { return m_env->dataDir() + QStringLiteral("/porady.dat"); }

    void writeTips(const QByteArray &content)
    {
        QFile file(tipsFile());
        // If the open fails, the test is marked failed, but QVERIFY returns only from this helper,
        // so the caller goes on without a file.
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(content);
    }

    // Opens the window from the menu and presses "&Następna porada >>"
    // `presses` times; returns the label after opening and after each press.
    QStringList browse(TfPoradaDnia &window, int presses)
    {
        QStringList texts;
        // The callback runs while the window is open. It must end by pressing SpeedButton51, or
        // showFromMenu would not return.
        onNextModalWindow([&](QWidget *w) {
            texts << tipText(w);
            for (int i = 0; i < presses; ++i) {
                QTest::mouseClick(child<QPushButton>(w, "SpeedButton1"), Qt::LeftButton);
                texts << tipText(w);
            }
            QTest::mouseClick(child<QPushButton>(w, "SpeedButton51"), Qt::LeftButton);
        });
        window.showFromMenu(TSettings::current());
        // Holds presses + 1 texts, for example 3 for browse(window, 2).
        return texts;
    }

private slots:
    void initTestCase() { m_env = std::make_unique<TestEnvironment>(); }

    void init()
    {
        // Both a plain file and a directory of that name are removed, because a hostile-file row
        // may plant an entry that QFile::remove cannot delete.
        QFile::remove(tipsFile());
        QDir(tipsFile()).removeRecursively();
        TSettings::current() = TSettings();
    }

    // Checks the controls on a window that was never shown, including the built-in tip the label
    // holds before any file tip.
    void windowHasItsControls()
    {
        TfPoradaDnia window;
        QCOMPARE(window.windowTitle(), QStringLiteral("Porada dnia"));
        QCOMPARE(child<QLabel>(&window, "heading")->text(), QStringLiteral("Czy wiesz, że..."));
        QCOMPARE(tipText(&window),
                 QStringLiteral("Możesz przewidzieć przyszłe wydatki wykorzystując do tego celu funkcję 'Prognoza'. "
                                "Dzięki niej dowiesz się ile pieniędzy wydasz na poszczególne grupy wydatków"));
        QCOMPARE(child<QCheckBox>(&window, "niePokazuj")->text(), QStringLiteral("Nie pokazuj tego więcej"));
        QCOMPARE(child<QPushButton>(&window, "SpeedButton1")->text(), QStringLiteral("&Następna porada >>"));
        QCOMPARE(child<QPushButton>(&window, "SpeedButton51")->text(), QStringLiteral("&OK"));
    }

    void fewerThanTwoTipsKeepTheInitialText_data()
    {
        QTest::addColumn<bool>("withFile");
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("no file") << false << QByteArray();
        QTest::newRow("empty file") << true << QByteArray();
        QTest::newRow("one tip") << true << QByteArray("Jedyna porada\n");
    }

    void fewerThanTwoTipsKeepTheInitialText()
    {
        QFETCH(bool, withFile);
        QFETCH(QByteArray, content);
        if (withFile)
            writeTips(content);
        TfPoradaDnia window;
        // Expects 0 tips for a missing or empty file, and 1 for the single line "Jedyna porada\n".
        QCOMPARE(window.tips().size(), qsizetype(content.isEmpty() ? 0 : 1));
        const QStringList texts = browse(window, 2);
        // With fewer than two tips, neither press changes the label, so all three texts equal
        // kInitialText.
        QCOMPARE(texts, QStringList(3, TfPoradaDnia::kInitialText));
    }

    void twoTipsAlternate()
    {
        // Uses CR LF endings and non-ASCII letters. The comparison below shows that the CRs are
        // dropped and the letters survive.
        writeTips("Pierwsza porada\r\nDruga porada – ąęłńóśźż\r\n");
        TfPoradaDnia window;
        const QStringList texts = browse(window, 4);
        QCOMPARE(texts.size(), 5);
        const QStringList both{QStringLiteral("Pierwsza porada"), QStringLiteral("Druga porada – ąęłńóśźż")};
        QVERIFY2(both.contains(texts[0]), qPrintable(texts[0]));
        // Whichever tip opened, the other one must follow it.
        const QString other = texts[0] == both[0] ? both[1] : both[0];
        // With two tips and no repeat allowed, every press must switch, so the whole order is
        // fixed once texts[0] is known.
        QCOMPARE(texts, (QStringList{texts[0], other, texts[0], other, texts[0]}));
    }

    void neverTheSameTipTwiceInARow()
    {
        writeTips("a\nb\nc\nd\ne\n");
        TfPoradaDnia window;
        // Sixty presses give 61 texts.
        const QStringList texts = browse(window, 60);
        QSet<QString> distinct;
        for (int i = 0; i < texts.size(); ++i) {
            distinct.insert(texts[i]);
            if (i > 0)
                QVERIFY2(texts[i] != texts[i - 1], qPrintable(QString::number(i)));
        }
        // The set must be exactly the five tips, so even the text right after opening is a file
        // tip and kInitialText never appears.
        QCOMPARE(distinct, (QSet<QString>{"a", "b", "c", "d", "e"}));
    }

    void readsAtMost300TipsOnceAtCreation()
    {
        QByteArray content;
        for (int i = 1; i <= 305; ++i)
            content += "Porada " + QByteArray::number(i) + '\n';
        writeTips(content);
        TfPoradaDnia window;
        // The 305 lines are cut to MaxTips. The last tip kept is "Porada 300", so the first lines
        // are kept and the rest are dropped.
        QCOMPARE(window.tips().size(), qsizetype(TfPoradaDnia::MaxTips));
        QCOMPARE(window.tips().last(), QStringLiteral("Porada 300"));

        // A file replaced while the program runs is not read again.
        writeTips("x\ny\n");
        // The tip after one press still comes from the list read in the constructor, not from the
        // new "x" and "y".
        const QString shown = browse(window, 1).last();
        QVERIFY2(shown.startsWith(QStringLiteral("Porada ")), qPrintable(shown));
    }

    void tipsFileThatIsNotARegularFileGivesNoTips_data()
    {
        HostileFiles::addRows(HostileFiles::ForReaders);
    }
    void tipsFileThatIsNotARegularFileGivesNoTips()
    {
        QFETCH(int, kind);
        // Each row carries the kind as an int in the column "kind".
        const auto k = HostileFiles::Kind(kind);
        const QString other = m_env->path(QStringLiteral("cudze.txt"));
        const QByteArray content = "Pierwsza\nDruga\n";
        QVERIFY(HostileFiles::plant(k, tipsFile(), other, content));
        std::unique_ptr<TfPoradaDnia> window;
        {
            // The guard covers only the construction, so a constructor that blocks on the planted
            // entry fails the test instead of hanging it.
            const HangGuard guard("creating the tip window");
            window = std::make_unique<TfPoradaDnia>();
        }
        QVERIFY(window->tips().isEmpty());
        QCOMPARE(browse(*window, 1), QStringList(2, TfPoradaDnia::kInitialText));
        // Reading the tips must leave the planted entry and the second path as they were.
        QVERIFY(HostileFiles::unchanged(k, tipsFile(), other, content));
        // Named in the log, not passed over.
        QVERIFY2(m_env->readErrorLog().contains("Plik porad dnia nie został odczytany: "),
                 qPrintable(m_env->readErrorLog()));
        // Only a plain file is removed here. init() also deals with a directory left at this path.
        QFile::remove(tipsFile());
    }

    // Line ends of every kind (CR LF, a CR alone, CR CR LF) end a tip: none
    // is left inside one. The fixture is an input of the tips fuzz harness.
    void carriageReturnsEndTips()
    {
        QFile fixture(QStringLiteral(TRENOVA_TIPS_FIXTURES "/carriage-returns-in-tips"));
        QVERIFY(fixture.open(QIODevice::ReadOnly));
        writeTips(fixture.readAll());
        TfPoradaDnia window;
        QVERIFY(!window.tips().isEmpty());
        for (const QString &tip : window.tips())
            QVERIFY2(!tip.contains('\r') && !tip.contains('\n'), qPrintable(tip));
        // Traced line by line: "Pierwsza\r\n" is one tip and "Druga\r" is one. "Trzecia\r\r\n"
        // gives "Trzecia" and then an empty tip, because the lone CR and the following CR LF are
        // two line ends. "Czwarta\n" is the last. The empty tip is kept, which makes five.
        writeTips("Pierwsza\r\nDruga\rTrzecia\r\r\nCzwarta\n");
        TfPoradaDnia second;
        QCOMPARE(second.tips(), (QStringList{"Pierwsza", "Druga", "Trzecia", "", "Czwarta"}));
    }

    // A tips file holding NUL bytes (a binary file, a UTF-16 text) is not
    // shown as tips of garbage: the window keeps its own tip and the log
    // names the file.
    void damagedTipsFileIsNamed_data()
    {
        QTest::addColumn<QByteArray>("content");
        // The length is given explicitly because the literal holds NUL bytes, and the size taken
        // from a plain C string would stop at the first one.
        QTest::newRow("UTF-16") << QByteArray("\xff\xfeP\0i\0e\0r\0w\0s\0z\0a\0\n\0", 20);
        QTest::newRow("binary") << QByteArray("\x7f" "ELF\x02\x01\x01\0\0\0\nDruga\n", 16);
    }
    void damagedTipsFileIsNamed()
    {
        QFETCH(QByteArray, content);
        writeTips(content);
        TfPoradaDnia window;
        QVERIFY(window.tips().isEmpty());
        QCOMPARE(browse(window, 1), QStringList(2, TfPoradaDnia::kInitialText));
        // The log line must carry the full path of the tips file.
        QVERIFY2(m_env->readErrorLog().contains("Plik porad dnia " + tipsFile() + " jest uszkodzony: nie jest plikiem "
                                                "tekstowym."),
                 qPrintable(m_env->readErrorLog()));
    }

    void checkBoxFollowsTheOptionFromTheMenu_data()
    {
        QTest::addColumn<bool>("option");
        // The column "option" is pokazujPoradeDnia before opening, "tick" says whether the box is
        // clicked, and "result" is the expected option after closing.
        QTest::addColumn<bool>("tick");
        QTest::addColumn<bool>("result");
        // When the option is on, the box opens cleared, and ticking it turns the option off. When
        // the option is off, the box opens ticked, and clicking clears it, so the option turns
        // back on.
        QTest::newRow("option on, box ticked") << true << true << false;
        QTest::newRow("option on, box left alone") << true << false << true;
        QTest::newRow("option off, box cleared") << false << true << true;
    }

    void checkBoxFollowsTheOptionFromTheMenu()
    {
        QFETCH(bool, option);
        QFETCH(bool, tick);
        QFETCH(bool, result);
        TSettings::current().pokazujPoradeDnia = option;
        TfPoradaDnia window;
        bool boxOnOpening = false;
        onNextModalWindow([&](QWidget *w) {
            auto *box = child<QCheckBox>(w, "niePokazuj");
            boxOnOpening = box->isChecked();
            if (tick)
                QTest::mouseClick(box, Qt::LeftButton);
            // The window is closed with Escape, not SpeedButton51, and the option must still
            // follow the box.
            QTest::keyClick(w, Qt::Key_Escape);
        });
        window.showFromMenu(TSettings::current());
        QCOMPARE(boxOnOpening, !option);
        QCOMPARE(TSettings::current().pokazujPoradeDnia, result);
        // A fresh TSettings read from disk proves the change was saved to the file, not only kept
        // in TSettings::current().
        TSettings onDisk;
        onDisk.readAll();
        QCOMPARE(onDisk.pokazujPoradeDnia, result);
    }

    void atStartShownOnlyWhenTheOptionIsOn()
    {
        writeTips("a\nb\n");
        TfPoradaDnia window;
        TSettings settings;
        settings.pokazujPoradeDnia = false;
        {
            const ModalWatchdog watchdog(3000);
            // With the option off, showAtStart must return without the watchdog firing within 3000
            // ms, so no window waits for the user.
            window.showAtStart(settings);
            QVERIFY(!watchdog.fired());
        }
        // The box still reflects the off option, the passed settings stay unchanged, and
        // lastShown() stays 0 because no tip was shown.
        QVERIFY(window.niePokazujChecked());
        QCOMPARE(settings.pokazujPoradeDnia, false);
        QCOMPARE(window.lastShown(), 0);

        settings.pokazujPoradeDnia = true;
        bool appeared = false;
        onNextModalWindow([&](QWidget *w) {
            appeared = true;
            QTest::mouseClick(child<QCheckBox>(w, "niePokazuj"), Qt::LeftButton);
            QTest::mouseClick(child<QPushButton>(w, "SpeedButton51"), Qt::LeftButton);
        });
        // With the option on, the window appears. Ticking the box and pressing SpeedButton51 turns
        // the option off in the settings object that was passed in.
        window.showAtStart(settings);
        QVERIFY(appeared);
        QCOMPARE(settings.pokazujPoradeDnia, false);
        // After a tip has been shown, lastShown() is above 0.
        QVERIFY(window.lastShown() > 0);
    }
};

QTEST_MAIN(TstTips)
#include "tst_tips.moc"
