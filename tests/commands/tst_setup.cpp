/*
 * Checks the setup builders: factory test number, head selection, drive type, head position and
 * user level. Text entries go out byte for byte, with no trimming, case change or re-encoding. The
 * expected writes pin down where CR appears: factoryTest ends both its writes with CR, driveType
 * ends only its second, and headSelection, headPosition and userLevel send none.
 */
#include "WritesCompare.h"
#include "commands/SetupCommands.h"

#include <QTest>

using commands::HeadButton;
using commands::HeadCount;

// Both enums are registered so QFETCH can carry them as row data.
Q_DECLARE_METATYPE(commands::HeadButton)
Q_DECLARE_METATYPE(commands::HeadCount)

class SetupTest : public QObject {
    Q_OBJECT
private slots:
    void factoryTest_data() {
        QTest::addColumn<QByteArray>("number");
        QTest::addColumn<QByteArrayList>("expected");

        QTest::newRow("12") << QByteArray("12") << text({"/T\r", "T12\r"});
        // An empty number still sends the command letter and CR.
        QTest::newRow("empty") << QByteArray("") << hex({"2F 54 0D", "54 0D"});
        // The space left in the edit by the previous send goes out as typed.
        QTest::newRow("single space") << QByteArray(" ") << hex({"2F 54 0D", "54 20 0D"});
        QTest::newRow("space then typed") << QByteArray(" 7") << text({"/T\r", "T 7\r"});
        QTest::newRow("no case folding") << QByteArray("ab") << text({"/T\r", "Tab\r"});
        // Locale-encoded operator bytes pass unchanged (GB2312 "测试").
        QTest::newRow("8-bit text")
            << QByteArray::fromHex("B2 E2 CA D4") << hex({"2F 54 0D", "54 B2 E2 CA D4 0D"});
    }
    void factoryTest() {
        QFETCH(QByteArray, number);
        QFETCH(QByteArrayList, expected);
        QCOMPARE(toList(commands::factoryTest(bytes(number))), expected);
    }

    // The digit follows the control; the captions are in a different order.
    void headSelection_data() {
        QTest::addColumn<HeadButton>("button");
        QTest::addColumn<QByteArrayList>("expected");

        QTest::newRow("RadioButton1 captioned №1")
            << HeadButton::RadioButton1 << hex({"2F 32", "48 31"});
        QTest::newRow("RadioButton2 captioned №3 磁头")
            << HeadButton::RadioButton2 << hex({"2F 32", "48 32"});
        QTest::newRow("RadioButton3 captioned №2 磁头")
            << HeadButton::RadioButton3 << hex({"2F 32", "48 33"});
        QTest::newRow("RadioButton4 captioned №4")
            << HeadButton::RadioButton4 << hex({"2F 32", "48 34"});
    }
    void headSelection() {
        QFETCH(HeadButton, button);
        QFETCH(QByteArrayList, expected);
        QCOMPARE(toList(commands::headSelection(button)), expected);
    }

    void driveType_data() {
        QTest::addColumn<HeadCount>("heads");
        QTest::addColumn<QByteArrayList>("expected");

        // The digit sent is one less than the head count: One gives 0, Two gives 1, Three gives 2.
        QTest::newRow("一个") << HeadCount::One << text({"/T", "YE0\r"});
        QTest::newRow("两个") << HeadCount::Two << text({"/T", "YE1\r"});
        QTest::newRow("三个") << HeadCount::Three << text({"/T", "YE2\r"});
        QTest::newRow("四个") << HeadCount::Four << hex({"2F 54", "59 45 33 0D"});
    }
    void driveType() {
        QFETCH(HeadCount, heads);
        QFETCH(QByteArrayList, expected);
        QCOMPARE(toList(commands::driveType(heads)), expected);
    }

    void headPosition_data() {
        QTest::addColumn<QByteArray>("head");
        QTest::addColumn<QByteArray>("track");
        QTest::addColumn<QByteArrayList>("expected");

        // Track first, head last, and no CR anywhere.
        QTest::newRow("initial values")
            << QByteArray("1") << QByteArray("0") << hex({"2F 32", "53 30 2C 31"});
        QTest::newRow("head 4 track 1200")
            << QByteArray("4") << QByteArray("1200") << text({"/2", "S1200,4"});
        // A head number outside the offered choices is sent unchanged.
        QTest::newRow("head typed off the list")
            << QByteArray("7") << QByteArray("3") << text({"/2", "S3,7"});
        // Both entries empty leaves only the separating comma after the letter.
        QTest::newRow("both empty") << QByteArray("") << QByteArray("") << text({"/2", "S,"});
    }
    void headPosition() {
        QFETCH(QByteArray, head);
        QFETCH(QByteArray, track);
        QFETCH(QByteArrayList, expected);
        const std::string h = bytes(head), t = bytes(track);
        QCOMPARE(toList(commands::headPosition({.head = h, .track = t})), expected);
    }

    void userLevel_data() {
        QTest::addColumn<QByteArray>("level");
        QTest::addColumn<QByteArrayList>("expected");

        // The level text follows the slash as is; an empty level sends the slash alone.
        QTest::newRow("2") << QByteArray("2") << hex({"2F 32"});
        QTest::newRow("empty") << QByteArray("") << hex({"2F"});
        QTest::newRow("lower case kept") << QByteArray("t") << text({"/t"});
        QTest::newRow("spaces kept") << QByteArray(" T ") << text({"/ T "});
    }
    void userLevel() {
        QFETCH(QByteArray, level);
        QFETCH(QByteArrayList, expected);
        QCOMPARE(toList(commands::userLevel(bytes(level))), expected);
    }
};

int runSetupTests(int argc, char** argv) {
    SetupTest t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_setup.moc"
