/*
 * Checks the defect-list and sector-access builders against writes spelled out in each row. The
 * fixed commands take no input and are compared directly. The others take entry text and an enum,
 * which Q_DECLARE_METATYPE makes usable as a data column. In every row shown, the builder returns
 * a single write ending in CR.
 */
#include "WritesCompare.h"
#include "commands/DefectCommands.h"

#include <QTest>

using commands::DefectOperation;
using commands::SectorAccess;

Q_DECLARE_METATYPE(commands::DefectOperation)
Q_DECLARE_METATYPE(commands::SectorAccess)

class DefectTest : public QObject {
    Q_OBJECT
private slots:
    // Each of the four builders takes no arguments and is compared to one fixed write.
    void fixedCommands() {
        QCOMPARE(toList(commands::enterLevel9()), hex({"2F 39 0D"}));
        QCOMPARE(toList(commands::enterLevel2()), hex({"2F 32 0D"}));
        QCOMPARE(toList(commands::reinitialiseDefectList()), hex({"46 30 2C 45 0D"}));
        QCOMPARE(toList(commands::clearAllDefects()), hex({"46 30 2C 43 0D"}));
    }

    void defectOperation_data() {
        QTest::addColumn<QByteArray>("sector");
        QTest::addColumn<DefectOperation>("op");
        QTest::addColumn<QByteArrayList>("expected");

        // Empty sector text leaves nothing between the prefix letter and the comma.
        QTest::newRow("empty, reallocatable")
            << QByteArray("") << DefectOperation::AddReallocatable << hex({"46 2C 41 0D"});
        QTest::newRow("1000, remove uncertain")
            << QByteArray("1000") << DefectOperation::RemoveUncertain << text({"F1000,F\r"});
        QTest::newRow("77, add uncertain")
            << QByteArray("77") << DefectOperation::AddUncertain << text({"F77,B\r"});
        // The leading space and the letter stay: sector text is neither trimmed nor checked for
        // digits.
        QTest::newRow("text kept as typed")
            << QByteArray(" 5a") << DefectOperation::AddReallocatable << text({"F 5a,A\r"});
    }
    void defectOperation() {
        QFETCH(QByteArray, sector);
        QFETCH(DefectOperation, op);
        QFETCH(QByteArrayList, expected);
        QCOMPARE(toList(commands::defectOperation(bytes(sector), op)), expected);
    }

    void sectorRun_data() {
        QTest::addColumn<QByteArray>("start");
        QTest::addColumn<QByteArray>("count");
        QTest::addColumn<SectorAccess>("access");
        QTest::addColumn<bool>("logicalOff");
        QTest::addColumn<QByteArrayList>("expected");

        // With CheckBox2 clear the line ends in a comma before the CR.
        QTest::newRow("read, box clear") << QByteArray("0") << QByteArray("0") << SectorAccess::Read
                                         << false << hex({"52 2C 30 2C 30 2C 0D"});
        // With logicalOff set, a 1 follows the last comma, where the clear case leaves the comma
        // bare.
        QTest::newRow("read, box checked")
            << QByteArray("0") << QByteArray("0") << SectorAccess::Read << true
            << hex({"52 2C 30 2C 30 2C 31 0D"});
        QTest::newRow("write 100 16, box clear")
            << QByteArray("100") << QByteArray("16") << SectorAccess::Write << false
            << text({"W,100,16,\r"});
        QTest::newRow("write, box checked") << QByteArray("5") << QByteArray("1")
                                            << SectorAccess::Write << true << text({"W,5,1,1\r"});
        // All entries empty: every separator comma is still written.
        QTest::newRow("empty entries")
            << QByteArray("") << QByteArray("") << SectorAccess::Read << false << text({"R,,,\r"});
    }
    void sectorRun() {
        QFETCH(QByteArray, start);
        QFETCH(QByteArray, count);
        QFETCH(SectorAccess, access);
        QFETCH(bool, logicalOff);
        QFETCH(QByteArrayList, expected);
        const std::string s = bytes(start), c = bytes(count);
        // The named locals s and c outlive the call, so the builder's fields always refer to live
        // text.
        QCOMPARE(toList(commands::sectorRun(
                     {.start = s, .count = c, .access = access, .logicalOff = logicalOff})),
                 expected);
    }

    void longSectorAccess_data() {
        QTest::addColumn<QByteArray>("sector");
        QTest::addColumn<SectorAccess>("access");
        QTest::addColumn<QByteArrayList>("expected");

        // The access choice sets the lower-case prefix letter, and the sector text follows with no
        // separator.
        QTest::newRow("read 0") << QByteArray("0") << SectorAccess::Read << hex({"72 30 0D"});
        QTest::newRow("write 12345")
            << QByteArray("12345") << SectorAccess::Write << text({"w12345\r"});
        // An empty sector still yields the prefix letter and CR.
        QTest::newRow("empty") << QByteArray("") << SectorAccess::Read << text({"r\r"});
    }
    void longSectorAccess() {
        QFETCH(QByteArray, sector);
        QFETCH(SectorAccess, access);
        QFETCH(QByteArrayList, expected);
        QCOMPARE(toList(commands::longSectorAccess(bytes(sector), access)), expected);
    }
};

// The return value is added to the total kept by RunCommandTables.
int runDefectTests(int argc, char** argv) {
    DefectTest t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_defect.moc"
