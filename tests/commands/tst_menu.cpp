/*
 * Checks the menu command tables: which handler names exist, what each command does step by step,
 * and what each window entry holds. A Recorder stands in for the step sink and logs every write,
 * message, status and console clear as one tagged entry. run() looks a handler up, runs it
 * connected or not, and turns a thrown runtime_error into a final "failed" entry. Expected steps
 * are built with W, Wx, M, S and C, so they compare directly with the recorded list.
 */
#include "WritesCompare.h"
#include "commands/MenuCommands.h"

#include <QSet>
#include <QTest>

#include <stdexcept>

namespace {

// Steps as the sink saw them: "write:" + bytes, "message:" / "status:" +
// UTF-8 text, "clear".
QByteArray W(const char* s) {
    // The prefix must match the one Recorder::write adds, or no expected step would ever equal a
    // recorded one.
    return "write:" + QByteArray(s);
}
QByteArray Wx(const char* h) {
    // Same tag as W, but the bytes are given as hex digits.
    return "write:" + QByteArray::fromHex(h);
}
QByteArray M(const char* s) {
    return "message:" + QByteArray(s);
}
QByteArray S(const char* s) {
    return "status:" + QByteArray(s);
}
// The same text Recorder::clearConsole appends, so rows and the recorder share one value.
const QByteArray C = "clear";

// Defined once because the SelfScan1Click rows in two tests expect this message byte for byte.
const char* const kWarning =
    "谦虚谨慎注意！选择 Seagate selfscan 操作，在整个测试过程，硬盘要求电源支持。据硬盘的"
    "型号而异，操作有可能长达 72 小时。";

// Copies by the view's size, so embedded NULs and views without a terminator are kept whole.
QByteArray view(std::string_view s) {
    return QByteArray(s.data(), qsizetype(s.size()));
}

// Test sink that records steps in order, and can throw on a chosen write to stand in for a failing
// port.
class Recorder : public commands::StepSink {
public:
    // Throw on this write (1-based), as a failing port would; 0 never.
    int failOnWrite = 0;
    // One entry per step, in call order, tagged as the W, M, S and C helpers build them.
    QByteArrayList seen;

    // The counter goes up before the check, so the failing write is counted but never logged.
    // Example: with failOnWrite 2, the first write is logged and the second throws.
    void write(std::string_view bytes) override {
        if (++writes_ == failOnWrite) {
            throw std::runtime_error("write failed");
        }
        seen << "write:" + view(bytes);
    }
    void message(std::string_view text) override { seen << "message:" + view(text); }
    void status(std::string_view text) override { seen << "status:" + view(text); }
    void clearConsole() override { seen << C; }

private:
    // Counts every write attempt, the one that throws included; it starts at 0, so failOnWrite 0
    // never matches.
    int writes_ = 0;
};

// An unknown handler returns a one-entry marker list, so a mistyped name shows up as a mismatch
// rather than a crash.
QByteArrayList run(const char* handler, bool connected, int failOnWrite = 0) {
    const commands::MenuCommand* cmd = commands::findMenuCommand(handler);
    if (!cmd) {
        return {"no such handler"};
    }
    Recorder r;
    r.failOnWrite = failOnWrite;
    // Only runtime_error is caught, the type Recorder throws; steps logged before the throw stay
    // in seen.
    try {
        commands::runMenuCommand(*cmd, connected, r);
    } catch (const std::runtime_error&) {
        r.seen << "failed";
    }
    return r.seen;
}

} // namespace

class MenuTest : public QObject {
    Q_OBJECT
private slots:
    void menuCommand_data() {
        QTest::addColumn<QByteArray>("handler");
        QTest::addColumn<bool>("guarded");
        QTest::addColumn<QByteArrayList>("steps");

        // The row name is the handler name itself, so a failing row names the handler.
        auto row = [](const char* h, bool guarded, QByteArrayList steps) {
            QTest::newRow(h) << QByteArray(h) << guarded << steps;
        };
        row("N1Click", true, {W("/T\r"), S("转换到级别\u201cT\u201d")});
        row("N11Click", true, {W("/1\r"), S("转换到级别\u201c1\u201d")});
        row("N21Click", true, {W("/2\r"), S("转换到级别\u201c2\u201d")});
        row("N3Click", true, {Wx("2F 31 0D"), Wx("4D 0D"), M("完成后要重起硬盘！"), C});
        row("N2Click", true, {W("/1\r"), W("F\r"), C});
        row("N17Click", true, {W("/2\r"), W("U\r"), C});
        row("N18Click", true, {W("/2\r"), W("Z\r"), C});
        // Not guarded: the rows in this table pass false for it, so it runs the same with the port
        // closed.
        row("SelfScan1Click", false,
            {Wx("2F 54 0D"), C, M(kWarning), Wx("4E 32 2C 2C 32 32 0D"), C});
        row("N12Click", true, {W("/T\r"), W("R\r"), C});
        row("N26Click", true, {W("/1\r"), W("E\r"), M("命令执行以后必须重起硬盘！"), C});
        row("N30Click", false, {W("/1\r"), Wx("66 41 41 41 41 0D"), C});
        row("CERT2Click", false, {W("/1\r"), Wx("66 43 43 43 43 0D"), C});
        row("N4Click", true, {W("/1\r"), W("N1\r"), C});
        row("N5Click", true, {W("/1\r"), W("N2\r"), C});
        row("N6Click", true, {W("/1\r"), W("N3\r"), C});
        row("N7Click", true, {W("/1\r"), W("N5\r"), C});
        row("DSTShortTes1Click", true, {W("/1\r"), W("NB\r"), C});
        row("DSTLongTestBDSTLongTestB1Click", true, {W("/1\r"), W("NC\r"), C});
        row("N9Click", true, {W("/1\r"), W("N7\r"), C});
        row("PList1Click", true, {W("/1\r"), W("N9\r"), C});
        row("CriticalEventLog1Click", true, {W("/1\r"), W("N8\r"), C});
        row("HealthLog1Click", true, {W("/1\r"), W("NA\r"), C});
        // These last two rows have a single write and no console clear.
        row("N38Click", false, {Wx("2F 39 0D")});
        row("test1Click", false, {Wx("6A 0D")});
    }
    void menuCommand() {
        QFETCH(QByteArray, handler);
        QFETCH(bool, guarded);
        QFETCH(QByteArrayList, steps);

        const commands::MenuCommand* cmd = commands::findMenuCommand(handler.toStdString());
        QVERIFY(cmd);
        QCOMPARE(cmd->needsConnection, guarded);
        // Run once connected to get the full step list, then again closed to check the guard.
        QCOMPARE(run(handler, true), steps);
        // A guarded command on a closed port does nothing at all; the others
        // are reachable only while connected and make no test of their own.
        QCOMPARE(run(handler, false), guarded ? QByteArrayList{} : steps);
    }

    void failedWriteEndsTheRun_data() {
        QTest::addColumn<QByteArray>("handler");
        QTest::addColumn<int>("failOnWrite");
        QTest::addColumn<QByteArrayList>("steps");

        // failOnWrite 1 fails the very first write, so only the marker is recorded.
        QTest::newRow("N3 first write") << QByteArray("N3Click") << 1 << QByteArrayList{"failed"};
        // The message and the clear come after N3's second write, so neither appears.
        QTest::newRow("N3 second write, no box, no clear")
            << QByteArray("N3Click") << 2 << QByteArrayList{W("/1\r"), "failed"};
        // The clear and the warning are already recorded before the second write throws.
        QTest::newRow("SelfScan start fails after the warning")
            << QByteArray("SelfScan1Click") << 2
            << QByteArrayList{W("/T\r"), C, M(kWarning), "failed"};
        // The status comes after the write, so a failed write leaves no status.
        QTest::newRow("N1 no status") << QByteArray("N1Click") << 1 << QByteArrayList{"failed"};
    }
    void failedWriteEndsTheRun() {
        QFETCH(QByteArray, handler);
        QFETCH(int, failOnWrite);
        QFETCH(QByteArrayList, steps);
        QCOMPARE(run(handler, true, failOnWrite), steps);
    }

    void windowItem_data() {
        QTest::addColumn<QByteArray>("handler");
        QTest::addColumn<QByteArray>("window");
        QTest::addColumn<QByteArray>("writeAfter");
        QTest::addColumn<bool>("clearAfter");

        auto row = [](const char* h, const char* window, QByteArray after, bool clear) {
            QTest::newRow(h) << QByteArray(h) << QByteArray(window) << after << clear;
        };
        row("N13Click", "TForm1", {}, true);
        row("N15Click", "TGolovka", {}, true);
        row("N16Click", "Tgolovki", {}, true);
        // The only row here with a write after the window, spelled in hex.
        row("N29Click", "Tgolovki", QByteArray::fromHex("57 0D"), true);
        row("N32Click", "Tadaptiv_sbros", {}, true);
        row("N33Click", "Tadaptiv_smechenie", {}, true);
        // This handler has an empty window name but still clears afterwards.
        row("N34Click", "", {}, true);
        row("N35Click", "Tadaptiv_nastr", {}, true);
        row("N22Click", "Tcommand", {}, true);
        row("N23Click", "Tcommand2", {}, true);
        // From here the rows mix clearAfter values; each one is compared exactly.
        row("Rending1Click", "Tsector", {}, false);
        row("N39Click", "TForm15", {}, false);
        row("N40Click", "TForm16", {}, false);
        row("N19Click", "TForm7", {}, true);
        row("About1Click", "TAboutBox", {}, false);
        row("N36Click", "Tterminal_window", {}, false);
    }
    void windowItem() {
        QFETCH(QByteArray, handler);
        QFETCH(QByteArray, window);
        QFETCH(QByteArray, writeAfter);
        QFETCH(bool, clearAfter);

        const commands::WindowItem* item = commands::findWindowItem(handler.toStdString());
        QVERIFY(item);
        QCOMPARE(view(item->window), window);
        QCOMPARE(view(item->writeAfter), writeAfter);
        QCOMPARE(item->clearAfter, clearAfter);
    }

    // The window looks a handler up in one table or the other: a name in
    // both, or twice in one, would make the lookup ambiguous.
    void eachHandlerHasOneEntry() {
        // A QSet drops repeated names, so its size equals the entry count only when every handler
        // name across both tables is distinct.
        QSet<QByteArray> names;
        qsizetype entries = 0;
        for (const auto& c : commands::menuCommands()) {
            names.insert(view(c.handler));
            ++entries;
        }
        for (const auto& i : commands::windowItems()) {
            names.insert(view(i.handler));
            ++entries;
        }
        // Example: if one name appears in both tables, names holds one fewer than entries and this
        // comparison fails.
        QCOMPARE(names.size(), entries);
        // N14 has no action at all.
        QVERIFY(!commands::findMenuCommand("N14Click"));
        QVERIFY(!commands::findWindowItem("N14Click"));
    }
};

int runMenuTests(int argc, char** argv) {
    MenuTest t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_menu.moc"
