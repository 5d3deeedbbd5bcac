/*
 * Checks rateChange, which turns the speed box text into writes. In every row the first write is
 * the level prefix without CR, and a second write follows only when the whole text equals a rate
 * that has a command. The rows cover each such rate, the partial texts seen while typing, and near
 * misses that differ by one character.
 */
#include "WritesCompare.h"
#include "commands/RateCommands.h"

#include <QTest>

class RateTest : public QObject {
    Q_OBJECT
private slots:
    void rateChange_data() {
        QTest::addColumn<QByteArray>("boxText");
        QTest::addColumn<QByteArrayList>("expected");

        // Each rate maps to a fixed command text listed here, not one computed from the digits.
        QTest::newRow("115200") << QByteArray("115200") << hex({"2F 54", "42 31 31 35 32 0D"});
        // Not the reverse of each other: the drive's shorthand.
        QTest::newRow("57600 is B625") << QByteArray("57600") << hex({"2F 54", "42 36 32 35 0D"});
        QTest::newRow("56000 is B576") << QByteArray("56000") << hex({"2F 54", "42 35 37 36 0D"});
        QTest::newRow("38400") << QByteArray("38400") << text({"/T", "B384\r"});
        QTest::newRow("19200") << QByteArray("19200") << text({"/T", "B192\r"});
        QTest::newRow("14400") << QByteArray("14400") << text({"/T", "B144\r"});
        QTest::newRow("9600") << QByteArray("9600") << hex({"2F 54", "42 39 36 0D"});
        // 4800 has a command though it is not among the listed rates, so it is reached only by
        // typing it.
        QTest::newRow("4800, typed only") << QByteArray("4800") << text({"/T", "B48\r"});

        // Typing 4800 key by key passes through texts that match nothing.
        QTest::newRow("4") << QByteArray("4") << text({"/T"});
        QTest::newRow("48") << QByteArray("48") << text({"/T"});
        QTest::newRow("480") << QByteArray("480") << text({"/T"});
        // An empty box gives the prefix alone, with no second write.
        QTest::newRow("empty") << QByteArray("") << text({"/T"});
        QTest::newRow("unknown rate") << QByteArray("2400") << text({"/T"});
        // The whole text must match, byte for byte.
        QTest::newRow("trailing space") << QByteArray("9600 ") << text({"/T"});
        // Numeric equality is not enough: a leading zero makes the text differ, so nothing follows
        // the prefix.
        QTest::newRow("leading zero") << QByteArray("09600") << text({"/T"});
        QTest::newRow("prefix of a row") << QByteArray("11520") << text({"/T"});
        QTest::newRow("row plus digit") << QByteArray("1152000") << text({"/T"});
    }
    void rateChange() {
        QFETCH(QByteArray, boxText);
        QFETCH(QByteArrayList, expected);
        QCOMPARE(toList(commands::rateChange(bytes(boxText))), expected);
    }
};

int runRateTests(int argc, char** argv) {
    RateTest t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_rate.moc"
