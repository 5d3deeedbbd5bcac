/*
 * Checks three adaptive command builders against writes spelled out in each row. Each data
 * function lists entry texts with the expected writes. Each test function fetches a row, turns the
 * QByteArray entries into std::string through bytes(), calls the builder with a
 * designated-initializer argument and compares the result through toList(). The offset-measurement
 * test also joins the writes and checks the single line the drive reads.
 */
#include "WritesCompare.h"
#include "commands/AdaptiveCommands.h"

#include <QTest>

using commands::OffsetMode;

// Registers OffsetMode with the meta-type system so it can be a column type for addColumn and
// QFETCH.
Q_DECLARE_METATYPE(commands::OffsetMode)

class AdaptiveTest : public QObject {
    Q_OBJECT
private slots:
    void adaptiveReset_data() {
        QTest::addColumn<QByteArray>("zone");
        QTest::addColumn<QByteArray>("head");
        QTest::addColumn<QByteArrayList>("expected");

        // RadioButton1 leaves both entries empty.
        QTest::newRow("all parameters")
            << QByteArray("") << QByteArray("") << hex({"2F 37 0D", "64 2C 2C 2C 66 0D"});
        QTest::newRow("zone 2 head 1")
            << QByteArray("2") << QByteArray("1") << text({"/7\r", "d,2,1,f\r"});
        // With the head entry empty, the two commas around it touch, because the entry text sits
        // between the separators unchanged.
        QTest::newRow("zone only")
            << QByteArray("12") << QByteArray("") << text({"/7\r", "d,12,,f\r"});
        // Entries are not checked: letters and a negative number go out exactly as typed.
        QTest::newRow("not checked")
            << QByteArray("x") << QByteArray("-1") << text({"/7\r", "d,x,-1,f\r"});
    }
    void adaptiveReset() {
        QFETCH(QByteArray, zone);
        QFETCH(QByteArray, head);
        QFETCH(QByteArrayList, expected);
        // The std::string values are kept in named locals so they outlive the whole adaptiveReset
        // call, whatever type its fields hold.
        const std::string z = bytes(zone), h = bytes(head);
        QCOMPARE(toList(commands::adaptiveReset({.zone = z, .head = h})), expected);
    }

    void offsetMeasurement_data() {
        QTest::addColumn<QByteArray>("head");
        QTest::addColumn<QByteArray>("zone");
        QTest::addColumn<OffsetMode>("mode");
        QTest::addColumn<QByteArrayList>("expected");
        QTest::addColumn<QByteArray>("line");

        // The first write here has no CR, so the two writes only form a line once joined; the last
        // column gives that joined line.
        QTest::newRow("first opening") << QByteArray("0") << QByteArray("")
                                       << OffsetMode::FromZoneStart << text({"/7", "O0,,deff\r"})
                                       << QByteArray::fromHex("2F 37 4F 30 2C 2C 64 65 66 66 0D");
        // Only the mode differs from the row above, and it only swaps the order of the two pairs
        // of letters at the end.
        QTest::newRow("from zone end") << QByteArray("0") << QByteArray("")
                                       << OffsetMode::FromZoneEnd << text({"/7", "O0,,ffde\r"})
                                       << QByteArray::fromHex("2F 37 4F 30 2C 2C 66 66 64 65 0D");
        QTest::newRow("head 1 zone 3")
            << QByteArray("1") << QByteArray("3") << OffsetMode::FromZoneStart
            << text({"/7", "O1,3,deff\r"}) << QByteArray("/7O1,3,deff\r");
    }
    void offsetMeasurement() {
        QFETCH(QByteArray, head);
        QFETCH(QByteArray, zone);
        QFETCH(OffsetMode, mode);
        QFETCH(QByteArrayList, expected);
        QFETCH(QByteArray, line);
        const std::string h = bytes(head), z = bytes(zone);
        const QByteArrayList got =
            toList(commands::offsetMeasurement({.head = h, .zone = z, .mode = mode}));
        // The writes are compared one by one first, so a change in how the line is split between
        // writes fails even when the joined bytes match.
        QCOMPARE(got, expected);
        // What the drive reads: one line, one CR at its end.
        QCOMPARE(got.join(), line);
    }

    void adaptiveChange_data() {
        QTest::addColumn<QByteArray>("head");
        QTest::addColumn<QByteArray>("zone");
        QTest::addColumn<QByteArray>("option");
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<QByteArrayList>("expected");

        // With only head 0 filled in, the last write still carries both commas for the empty zone,
        // option and value.
        QTest::newRow("reset values")
            << QByteArray("0") << QByteArray("") << QByteArray("") << QByteArray("")
            << hex({"2F 37 0D", "48 30 0D", "49 2C 2C 0D"});
        // A head number outside the offered choices is still sent unchanged.
        QTest::newRow("head off the list") << QByteArray("5") << QByteArray("") << QByteArray("")
                                           << QByteArray("") << text({"/7\r", "H5\r", "I,,\r"});
        QTest::newRow("all entries") << QByteArray("2") << QByteArray("14") << QByteArray("3")
                                     << QByteArray("FF") << text({"/7\r", "H2\r", "I14,3,FF\r"});
    }
    void adaptiveChange() {
        QFETCH(QByteArray, head);
        QFETCH(QByteArray, zone);
        QFETCH(QByteArray, option);
        QFETCH(QByteArray, value);
        QFETCH(QByteArrayList, expected);
        const std::string h = bytes(head), z = bytes(zone), o = bytes(option), v = bytes(value);
        QCOMPARE(toList(commands::adaptiveChange({.head = h, .zone = z, .option = o, .value = v})),
                 expected);
    }
};

// qExec returns nonzero when any row fails, and that value is added to the total in
// RunCommandTables.
int runAdaptiveTests(int argc, char** argv) {
    AdaptiveTest t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_adaptive.moc"
