// The build-script cipher.
#include "builder/core/cipher.h"

#include <QRandomGenerator>
#include <QTest>

using namespace orvo::builder;

class TstCipher : public QObject
{
    Q_OBJECT
private slots:
    void everyByteValueRoundTrips()
    {
        QByteArray plain;
        for (int round = 0; round < 21; ++round) // every value at every position of the key cycle
            for (int value = 0; value < 256; ++value)
                plain.append(char(value));
        plain += QStringLiteral("INSERT INTO czrz VALUES ('O''Brien', '客户', GETDATE(), '“引号”')").toUtf8();
        const QByteArray cipher = Encipher(plain, ScriptKeyA(), DefaultScriptKeyB());
        QVERIFY(cipher != plain);
        QCOMPARE(Decipher(cipher, ScriptKeyA(), DefaultScriptKeyB()), plain);
    }

    void fixedPointsPassUnchanged()
    {
        QByteArray plain(400, '\0');
        QRandomGenerator random(7);
        for (char &byte : plain)
            byte = char(random.bounded(256));
        const QByteArray cipher = Encipher(plain, ScriptKeyA(), DefaultScriptKeyB());
        for (int n = 0; n < plain.size(); ++n)
            if (n % 3 == 0 || n % 7 == 0)
                QCOMPARE(cipher.at(n), plain.at(n));
    }

    void knownShifts_data()
    {
        QTest::addColumn<int>("position");
        QTest::addColumn<int>("shift");
        // position 1: 'w' × 'm'; position 2: 'j' × 'o'; position 8: 'j'(8 mod 3 = 2) × 'm'(8 mod 7 = 1)
        QTest::newRow("1") << 1 << ('w' * 'm') % 256;
        QTest::newRow("2") << 2 << ('j' * 'o') % 256;
        QTest::newRow("8") << 8 << ('j' * 'm') % 256;
        QTest::newRow("20") << 20 << ('j' * 'l') % 256;
    }
    void knownShifts()
    {
        QFETCH(int, position);
        QFETCH(int, shift);
        const QByteArray zeros(position + 1, '\0');
        const QByteArray cipher = Encipher(zeros, ScriptKeyA(), DefaultScriptKeyB());
        QCOMPARE(int(static_cast<unsigned char>(cipher.at(position))), shift);
    }
};

QTEST_MAIN(TstCipher)
#include "tst_cipher.moc"
