// The scrambler of the login hand-over to additional report programs.

#include "access/VtCrypt.h"
#include "data/TVtUtilities.h"

#include <QTest>

namespace {

// Builds a byte array from integer codes, each cast through an unsigned byte so that values 128 to
// 255 survive; bytes({200, 155}) gives two bytes with exactly those values.
QByteArray bytes(std::initializer_list<int> codes)
{
    QByteArray out;
    for (int c : codes)
        out.append(char(quint8(c)));
    return out;
}

// What the receiving report program does.
QByteArray unscrambled(const QByteArray &text, const QByteArray &key)
{
    QByteArray out = text;
    // Takes from each byte the key byte at position i % key.size(), modulo 256, which undoes the
    // adding that the scramble rows expect. For example, 44 with key byte 100 gives -56, and
    // quint8 wraps that to 200. The key must not be empty, because its size is the divisor.
    for (qsizetype i = 0; i < out.size(); ++i)
        out[i] = char(quint8(int(quint8(out[i])) - int(quint8(key[i % key.size()]))));
    return out;
}

}  // namespace

class TestCrypt : public QObject {
    Q_OBJECT

private slots:
    void scramble_data()
    {
        QTest::addColumn<QByteArray>("key");
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QByteArray>("expected");

        // An empty key must leave the text unchanged rather than index into nothing.
        QTest::newRow("empty key leaves the text") << QByteArray() << QByteArray("haslo") << QByteArray("haslo");
        QTest::newRow("empty text") << QByteArray("k") << QByteArray() << QByteArray();
        QTest::newRow("one key character is added to every character")
            << bytes({1}) << QByteArray("abc") << QByteArray("bcd");
        // 200 + 100 = 300 wraps to 44, 155 + 100 = 255 just fits, and 156 + 100 = 256 wraps to 0.
        QTest::newRow("sum above 255 wraps") << bytes({100}) << bytes({200, 155, 156}) << bytes({44, 255, 0});
        // The key positions used are 0, 1, 2, 0, 1, so 10 becomes 11, 12, 13, 11, 12.
        QTest::newRow("key repeats from its first character")
            << bytes({1, 2, 3}) << bytes({10, 10, 10, 10, 10}) << bytes({11, 12, 13, 11, 12});
        QTest::newRow("key longer than the text") << bytes({5, 6, 7, 8}) << bytes({0, 0}) << bytes({5, 6});
        // 'A' is 65, and 'a' and 'b' are 97 and 98, so the sums are 162, 163 and 162 again.
        QTest::newRow("printable key") << QByteArray("ab") << QByteArray("AAA") << bytes({162, 163, 162});
    }

    void scramble()
    {
        QFETCH(QByteArray, key);
        QFETCH(QByteArray, text);
        QFETCH(QByteArray, expected);

        TVtCrypt crypting;
        // Going through setProperty and invokeMethod checks that Key, Cryptogram and Scramble are
        // reachable through the meta-object system; QVERIFY fails if invokeMethod finds no
        // Scramble.
        crypting.setProperty("Key", key);
        crypting.setProperty("Cryptogram", text);
        QVERIFY(QMetaObject::invokeMethod(&crypting, "Scramble"));
        QCOMPARE(crypting.property("Cryptogram").toByteArray(), expected);
    }

    void everyCallStartsAtTheFirstKeyCharacter()
    {
        TVtCrypt crypting;
        crypting.setKey(bytes({1, 2, 3}));
        crypting.setCryptogram(bytes({0, 0}));
        crypting.Scramble();
        // The second scramble of the same zeros must give {1, 2} again, so no key position carries
        // over from one call to the next.
        QCOMPARE(crypting.cryptogram(), bytes({1, 2}));
        crypting.setCryptogram(bytes({0, 0}));
        crypting.Scramble();
        QCOMPARE(crypting.cryptogram(), bytes({1, 2}));
    }

    void handOverTextCanBeReversedByTheReceiver()
    {
        // A 20-character key of printable characters, then login and
        // password padded to 20 and scrambled: 60 characters in all.
        const QByteArray key = TVtUtilities::randomText().toLatin1();
        QCOMPARE(key.size(), 20);
        const QByteArray plain =
            QByteArray("kierownik").leftJustified(20, ' ') + QByteArray("\xb9\xe6x z").leftJustified(20, ' ');
        TVtCrypt crypting;
        crypting.setKey(key);
        crypting.setCryptogram(plain);
        crypting.Scramble();
        // The hand-over is key first, then scrambled text, so the receiver takes left(20) as the
        // key and mid(20) as the text.
        const QByteArray handOver = key + crypting.cryptogram();
        QCOMPARE(handOver.size(), 60);
        QVERIFY(crypting.cryptogram() != plain);
        QCOMPARE(unscrambled(handOver.mid(20), handOver.left(20)), plain);
    }
};

QTEST_APPLESS_MAIN(TestCrypt)
#include "tst_crypt.moc"
