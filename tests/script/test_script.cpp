// The script engine against a fake link: the functions a script calls, the
// "FILE:LINE: text" of every failure, the sandbox, stop, and bad script files.
#include "script/ScriptFile.h"
#include "script/ScriptRun.h"
#include "tests/script/FakeLink.h"

#include <QTemporaryDir>
#include <QTest>

#include <fstream>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

using script::ScriptLimits;
using script::ScriptOutcome;
using Kind = script::ScriptOutcome::Kind;

namespace {

using Replies = std::map<std::string, std::vector<std::string>>;

// Runs text as "t.lua" on link until it ends; with stopAfterMs >= 0 stops it
// after that long and reports how many writes the link had seen by then.
ScriptOutcome Run(FakeLink& link, const std::string& text, ScriptLimits limits = {},
                  int stopAfterMs = -1, std::size_t* writesAtStop = nullptr) {
    // Each call builds a fresh run around the caller's link, so limits and state never carry from
    // one script to the next.
    script::ScriptRun run(link, limits);
    // The fake link delivers scripted reply pieces to this run, so it must know the run before
    // start sends the first write.
    link.attach(run);
    std::optional<ScriptOutcome> out;
    // The outcome comes back only through finished; the wait below polls out until it is set.
    QObject::connect(&run, &script::ScriptRun::finished, [&](const ScriptOutcome& o) { out = o; });
    // "t.lua" is the name every expected message starts with, as in "t.lua:2: bad drive". A
    // refused start aborts the whole test binary rather than one case.
    if (!run.start({"t.lua", text})) {
        qFatal("start refused");
    }
    // qWait keeps the event loop turning, so timed replies and waits make progress before stop is
    // called.
    if (stopAfterMs >= 0) {
        QTest::qWait(stopAfterMs);
        // The write count is taken before stop, so a caller can compare it with the count at the
        // end and see that no write followed the stop.
        if (writesAtStop) {
            *writesAtStop = link.writes.size();
        }
        run.stop();
    }
    // Replies arrive 20 ms apart on timers, so even a run with no stop needs events processed. A
    // script still running after 20 s aborts the binary and names its text.
    if (!QTest::qWaitFor([&] { return out.has_value(); }, 20000)) {
        qFatal("the script did not end: %s", text.c_str());
    }
    return *out;
}

// Puts a newline after each element, so {"a", "b"} gives "a\nb\n" and an empty vector gives "".
// One string comparison then yields one readable failure message.
std::string Joined(const std::vector<std::string>& v) {
    std::string s;
    for (const auto& e : v) {
        s += e;
        s += '\n';
    }
    return s;
}

// Percent-encodes every byte except letters, digits and the listed punctuation, so CR, LF and NUL
// show up in failure messages: "M\r" prints as "M%0D".
QByteArray Show(const std::string& s) {
    return QByteArray::fromStdString(s).toPercentEncoding(" |:()'#,.-_");
}

// One table case: the script, replies keyed by the exact bytes written, and the notes and writes
// expected in order.
struct Exchange {
    const char* name;
    std::string script;
    Replies replies;
    std::vector<std::string> notes;
    std::vector<std::string> writes;
};

// A script that must end Failed with exactly this message.
struct Failure {
    const char* name;
    std::string script;
    std::string message;
};

// Replies and limits are shared by every case, but each case gets a new link, so notes and writes
// never leak between cases. The first mismatch returns from this helper, leaving later cases
// unchecked.
void CheckFailures(const std::vector<Failure>& cases, ScriptLimits limits = {},
                   Replies replies = {}) {
    for (const Failure& c : cases) {
        FakeLink link;
        link.replies = replies;
        const ScriptOutcome out = Run(link, c.script, limits);
        // The kind is checked first: a script that ended well has no message worth printing, so
        // the case name alone identifies it.
        QVERIFY2(out.kind == Kind::Failed, c.name);
        QVERIFY2(out.message == c.message, qPrintable(QStringLiteral("%1: %2").arg(
                                               c.name, QString::fromStdString(out.message))));
    }
}

} // namespace

// Each private slot is a test case that QTest runs in declaration order.
class ScriptTest : public QObject {
    Q_OBJECT

private slots:
    void exchanges();
    void failuresNameFileAndLine();
    void sandboxRefusals();
    void memoryIsCapped();
    void stopEndsEveryKindOfWait();
    void stopFallsBetweenTwoWrites();
    void floodKeepsTheNewestText();
    void badScriptFiles();
};

void ScriptTest::exchanges() {
    // Worked example for the first case: the write "/1\r" brings back "/1\r\n1>". expect returns
    // index 1, the match "1>" and the text before it, "/1\r\n", which table.concat joins as
    // "1|1>|/1\r\n". In the "left for the next" case, the first expect consumes through "A", so
    // the second sees "-B-C" and reports "-B-" before "C".
    const std::vector<Exchange> cases = {
        {"expect: index, matched text, text before",
         R"(send("/1") note(table.concat({expect("1>", 1)}, "|")))",
         {{"/1\r", {"/1\r\n1>"}}},
         {"1|1>|/1\r\n"},
         {"/1\r"}},
        {"expect: the first pattern of the list that matches, in list order",
         R"(send("M") note(table.concat({expect({"nothing", "Serial %w+", "Model"}, 1)}, "|")))",
         {{"M\r", {"Model VSD\r\nSerial 5VK0SIM1\r\n1>"}}},
         {"2|Serial 5VK0SIM1|Model VSD\r\n"},
         {"M\r"}},
        {"expect: timeout returns nil and timeout and consumes nothing",
         R"(send("j") local a, b = expect("never", 0.2) note(tostring(a) .. " " .. b)
            note(select(2, expect("ok", 0))))",
         {{"j\r", {"Link check ok\r\n"}}},
         {"nil timeout", "ok"},
         {"j\r"}},
        {"expect: a pattern split across reads",
         R"(send("M") local _, m = expect("Serial %w+\r\n", 2) note(m))",
         {{"M\r", {"Model VSD\r\nSeri", "al 5VK0", "SIM1\r", "\n1>"}}},
         {"Serial 5VK0SIM1\r\n"},
         {"M\r"}},
        {"expect: bytes that came before the call are kept",
         R"(send("j") wait(300) note(select(2, expect("Link check ok", 0))))",
         {{"j\r", {"Link check ok\r\n"}}},
         {"Link check ok"},
         {"j\r"}},
        {"expect: the text after a match is left for the next",
         R"(send("x") expect("A", 1) note(select(3, expect("C", 1))))",
         {{"x\r", {"A-B-C"}}},
         {"-B-"},
         {"x\r"}},
        {"send: forgets what came before it",
         R"(send("a") wait(200) send("b") note(tostring(expect("OLD", 0.2))))",
         {{"a\r", {"OLD"}}},
         {"nil"},
         {"a\r", "b\r"}},
        {"prompt: level and the text before it, across reads",
         R"(send("/9") note(table.concat({prompt(1)}, "|")))",
         {{"/9\r", {"/9\r\n", "9", ">"}}},
         {"9|/9\r\n"},
         {"/9\r"}},
        {"prompt: at the very start of the text",
         R"(send("x") note(table.concat({prompt(1)}, "|")))",
         {{"x\r", {"T>"}}},
         {"T|"},
         {"x\r"}},
        {"prompt: a level and '>' inside a line is no prompt",
         R"(send("x") note(table.concat({tostring(prompt(0.3))})))",
         {{"x\r", {"count 1>"}}},
         {"nil"},
         {"x\r"}},
        {"prompt: a prompt followed by more text is no prompt",
         R"(send("x") local a, b = prompt(0.3) note(tostring(a) .. " " .. b))",
         {{"x\r", {"\r\nT>x"}}},
         {"nil timeout"},
         {"x\r"}},
        {"prompt: '>' after no level is no prompt",
         R"(send("x") note(tostring(prompt(0.3))))",
         {{"x\r", {"\r\nA>"}}},
         {"nil"},
         {"x\r"}},
        {"write: exactly its bytes; send adds CR",
         R"(write("\26") send("M") write("a\r\nb\0c"))",
         {},
         {},
         {"\x1a", "M\r", std::string("a\r\nb\0c", 6)}},
        {"text chunks built with load run, and os keeps its clocks",
         R"(note(tostring(load("return 6 * 7")())) note(type(os.time()) .. type(os.clock()))
            note(utf8.char(0x4E2D)) note(("%d"):format(math.max(1, 2))))",
         {},
         {"42", "numbernumber", "中", "2"},
         {}},
    };
    // A reply is sent only for a write equal to its key. In "send: forgets", "b\r" has no entry,
    // so nothing answers it, and the old "OLD" text must already be gone.
    for (const Exchange& c : cases) {
        FakeLink link;
        link.replies = c.replies;
        const ScriptOutcome out = Run(link, c.script);
        // Kind, then notes, then writes, each naming the case; Show makes CR and NUL visible in
        // the printout.
        QVERIFY2(out.kind == Kind::Ended,
                 qPrintable(QString::fromStdString(std::string(c.name) + ": " + out.message)));
        QVERIFY2(Joined(link.notes) == Joined(c.notes),
                 qPrintable(QStringLiteral("%1: %2").arg(c.name, Show(Joined(link.notes)))));
        QVERIFY2(Joined(link.writes) == Joined(c.writes),
                 qPrintable(QStringLiteral("%1: %2").arg(c.name, Show(Joined(link.writes)))));
    }

    // The calls that are not writes, in order, on the link's thread.
    FakeLink link;
    // This script makes no writes at all; link.calls records the other calls in the order made. A
    // download with no kind is recorded as "overlay", and each download answers true because
    // downloadFails is empty.
    const ScriptOutcome out = Run(link, R"(rate(115200) dtr(false) rts(true)
        note(tostring(download("fw.bin"))) note(tostring(download("c.bin", "cert"))))");
    QCOMPARE(out.kind, Kind::Ended);
    QCOMPARE(link.calls,
             (std::vector<std::string>{"rate 115200", "dtr 0", "rts 1", "download fw.bin overlay",
                                       "download c.bin cert"}));
    QCOMPARE(link.notes, (std::vector<std::string>{"true", "true"}));

    // With a reason set, download returns nil and that reason instead of raising an error, so the
    // script still reaches its end.
    FakeLink failing;
    failing.downloadFails = "Cannot open file";
    QCOMPARE(Run(failing, R"(local ok, why = download("x") note(tostring(ok) .. " " .. why))").kind,
             Kind::Ended);
    QCOMPARE(failing.notes, (std::vector<std::string>{"nil Cannot open file"}));
}

void ScriptTest::failuresNameFileAndLine() {
    // Every message has the form "FILE:LINE: text". fail escapes pcall, and inside a function or a
    // loaded chunk it names the line of the script file.
    CheckFailures({
        {"syntax error", "note('a')\nx = = 1\n", "t.lua:2: unexpected symbol near '='"},
        {"runtime error", "\nlocal t\nt.x = 1",
         "t.lua:3: attempt to index a nil value (local 't')"},
        {"error without position", "error('x', 0)", "t.lua:1: x"},
        {"error object not a string", "\nerror({})", "t.lua:2: (error object is a table value)"},
        {"fail", "note('a')\nfail('bad drive')", "t.lua:2: bad drive"},
        {"fail inside pcall still fails", "pcall(fail, 'caught?')\nnote('after')",
         "t.lua:1: caught?"},
        {"fail names its own line inside a function",
         "local function check()\n  fail('deep')\nend\ncheck()", "t.lua:2: deep"},
        {"fail in a loaded chunk names the file's line", "\nload('fail(\"inner\")')()",
         "t.lua:2: inner"},
        {"assert(expect()) makes a timeout fatal", "send('x')\nassert(expect('y', 0.1))",
         "t.lua:2: timeout"},
        {"empty pattern list", "expect({}, 1)",
         "t.lua:1: bad argument #1 to 'expect' (empty list of patterns)"},
        {"malformed pattern", "send('x')\nexpect('%', 1)",
         "t.lua:2: malformed pattern (ends with '%')"},
        {"rate not a rate", "rate(0)", "t.lua:1: bad argument #1 to 'rate' (not a line rate)"},
        {"dtr takes a boolean", "dtr('on')",
         "t.lua:1: bad argument #1 to 'dtr' (boolean expected, got string)"},
        {"negative wait", "wait(-1)", "t.lua:1: bad argument #1 to 'wait' (time out of range)"},
        {"unknown download kind", "download('x', 'rom')",
         "t.lua:1: bad argument #2 to 'download' (invalid option 'rom')"},
    });

    // A refused call fails the script where it was made, and nothing goes out.
    FakeLink link;
    link.refuseWrites = "a download holds the line";
    const ScriptOutcome out = Run(link, "note('a')\n\nsend('M')\nnote('b')");
    QCOMPARE(out.kind, Kind::Failed);
    QCOMPARE(out.message, std::string("t.lua:3: a download holds the line"));
    QCOMPARE(link.notes, (std::vector<std::string>{"a"}));
    QVERIFY(link.writes.empty());
}

void ScriptTest::sandboxRefusals() {
    // Each removed library or function shows up as a nil global or field. Binary chunks are
    // refused even when mode 'b' is asked for, and a loaded chunk is held by the same sandbox.
    CheckFailures({
        {"io", "io.open('/etc/passwd')", "t.lua:1: attempt to index a nil value (global 'io')"},
        {"os.execute", "os.execute('true')",
         "t.lua:1: attempt to call a nil value (field 'execute')"},
        {"os.remove", "os.remove('x')", "t.lua:1: attempt to call a nil value (field 'remove')"},
        {"os.getenv", "os.getenv('HOME')", "t.lua:1: attempt to call a nil value (field 'getenv')"},
        {"require", "require('io')", "t.lua:1: attempt to call a nil value (global 'require')"},
        {"package", "package.loadlib('x', 'y')",
         "t.lua:1: attempt to index a nil value (global 'package')"},
        {"dofile", "dofile('/etc/passwd')",
         "t.lua:1: attempt to call a nil value (global 'dofile')"},
        {"loadfile", "loadfile('/etc/passwd')",
         "t.lua:1: attempt to call a nil value (global 'loadfile')"},
        {"debug", "debug.sethook()", "t.lua:1: attempt to index a nil value (global 'debug')"},
        {"collectgarbage", "collectgarbage('stop')",
         "t.lua:1: attempt to call a nil value (global 'collectgarbage')"},
        {"print", "print('x')", "t.lua:1: attempt to call a nil value (global 'print')"},
        {"coroutine", "coroutine.wrap(print)",
         "t.lua:1: attempt to index a nil value (global 'coroutine')"},
        {"string.dump", "string.dump(function() end)",
         "t.lua:1: attempt to call a nil value (field 'dump')"},
        {"string.dump through a string's metatable", "('').dump(function() end)",
         "t.lua:1: attempt to call a nil value (field 'dump')"},
        {"load of bytecode", "assert(load('\\27LuaT\\0'))",
         "t.lua:1: attempt to load a binary chunk (mode is 't')"},
        {"load of bytecode asking for binary mode", "assert(load('\\27LuaT\\0', 'x', 'b'))",
         "t.lua:1: attempt to load a binary chunk (mode is 't')"},
        {"a loaded chunk sees the same sandbox", "load('io.write(1)')()",
         "t.lua:1: [string \"io.write(1)\"]:1: attempt to index a nil value (global 'io')"},
    });
}

void ScriptTest::memoryIsCapped() {
    ScriptLimits limits;
    // 8u << 20 is 8388608 bytes, the "8 MiB" in the message. Unlike other failures, this message
    // carries the file name but no line.
    limits.memoryBytes = 8u << 20;
    const std::string message = "t.lua: not enough memory: a script may use at most 8 MiB";
    // Each case grows past the cap in a different way: one 100 MiB request, a table growing one
    // entry at a time, and a string doubling in a loop.
    CheckFailures(
        {{"string.rep", "local s = string.rep('x', 100 * 1024 * 1024)", message},
         {"a growing table", "local t = {}\nfor i = 1, 1e9 do t[i] = i end", message},
         {"concatenation in a loop", "local s = 'x'\nwhile true do s = s .. s end", message}},
        limits);

    // A caught memory error leaves a working script.
    FakeLink link;
    // Under pcall the error is just "not enough memory", and the script runs on to a normal end.
    const ScriptOutcome out = Run(
        link, "local ok, e = pcall(string.rep, 'x', 100 * 1024 * 1024)\nnote(tostring(ok) .. e)",
        limits);
    QCOMPARE(out.kind, Kind::Ended);
    QCOMPARE(link.notes, (std::vector<std::string>{"falsenot enough memory"}));
}

void ScriptTest::stopEndsEveryKindOfWait() {
    // Each script blocks differently: a bare busy loop; busy loops and waits under pcall, which
    // must not swallow the stop; recursion that overflows again and again; and long expect, prompt
    // and wait calls. Each is stopped after 200 ms.
    const char* scripts[] = {
        "while true do end",
        "while true do pcall(function() while true do end end) end",
        "while true do pcall(wait, 1e6) end",
        "local function f() return f() + 1 end\nwhile true do pcall(f) end",
        "expect('never', 1e6)",
        "prompt(1e6)",
        "wait(1e9)",
    };
    for (const char* s : scripts) {
        FakeLink link;
        const ScriptOutcome out = Run(link, s, {}, 200);
        QVERIFY2(out.kind == Kind::Stopped, s);
        QCOMPARE(out.message, std::string("t.lua: stopped"));
    }

    // A download in flight is stopped through the link.
    FakeLink link;
    // holdDownload keeps the download unfinished until stopDownload, so ending the run has to
    // reach the link: "stop" follows the download in the call list, and note('after') never runs.
    link.holdDownload = true;
    const ScriptOutcome out = Run(link, "download('fw.bin')\nnote('after')", {}, 200);
    QCOMPARE(out.kind, Kind::Stopped);
    QCOMPARE(link.calls, (std::vector<std::string>{"download fw.bin overlay", "stop"}));
    QVERIFY(link.notes.empty());
}

// Writes of 100 bytes are repeated under pcall for 300 ms.
void ScriptTest::stopFallsBetweenTwoWrites() {
    FakeLink link;
    std::size_t atStop = 0;
    const ScriptOutcome out =
        Run(link, "while true do pcall(write, string.rep('y', 100)) end", {}, 300, &atStop);
    QCOMPARE(out.kind, Kind::Stopped);
    QVERIFY(atStop > 0);
    // Nothing reached the link after the stop, and every write is whole.
    QCOMPARE(link.writes.size(), atStop);
    for (const std::string& w : link.writes) {
        QCOMPARE(w, std::string(100, 'y'));
    }
}

// The reply is 20 pieces of 10000 'n' and then a 26-byte piece, far more than the 4096 bytes kept.
void ScriptTest::floodKeepsTheNewestText() {
    ScriptLimits limits;
    limits.keptBytes = 4096;
    std::vector<std::string> pieces(20, std::string(10000, 'n'));
    pieces.push_back("End of list, 3 entries\r\n1>");
    FakeLink link;
    link.replies = {{"N9\r", pieces}};
    const ScriptOutcome out = Run(link, R"(send("N9")
        local _, m, before = expect("End of list, %d+ entries", 5)
        note(m) note(#before))",
                                  limits);
    // "End of list, 3 entries" is 22 bytes; "\r\n1>" brings the last piece to 26. The buffer then
    // holds 4070 'n' followed by that piece, so #before is 4070.
    QCOMPARE(out.kind, Kind::Ended);
    // Only the newest bytes are kept: the text before the match is cut to
    // the cap less the 26 bytes of the last piece.
    QCOMPARE(link.notes,
             (std::vector<std::string>{"End of list, 3 entries", std::to_string(4096 - 26)}));
    // The flood of replies causes no extra write; the single send is the only one.
    QCOMPARE(link.writes, (std::vector<std::string>{"N9\r"}));
}

void ScriptTest::badScriptFiles() {
    QTemporaryDir dir;
    // Files live in a temporary directory removed when dir goes out of scope.
    const auto path = [&](const char* name) { return dir.filePath(name).toStdString(); };
    const auto put = [&](const char* name, const std::string& bytes) {
        std::ofstream(path(name), std::ios::binary) << bytes;
    };
    put("nul.lua", std::string("note('a')\nx\0y", 13));
    put("esc.lua", "note('a')\x1b[0m");
    // This literal converts up to its first NUL, so the file holds the five bytes before it. It
    // starts with ESC, yet the expected error names precompiled Lua rather than byte 0x1B.
    put("luac.lua", "\x1bLuaT\x00\x19\x93\r\n");
    // One byte over kMaxScriptBytes, which the message gives as 1 MiB.
    put("big.lua", std::string(script::kMaxScriptBytes + 1, '-'));
    // CRLF line ends, tab, form feed and UTF-8 text must all be accepted.
    put("utf8.lua", "-- 中文\r\nnote('好')\t\f\n");
    QCOMPARE(::mkfifo(path("fifo.lua").c_str(), 0600), 0); // no writer: a blocking open would hang

    struct Case {
        std::string path;
        std::string error;
    };
    // A missing file reports the system's error text; a directory and a FIFO are both "not a
    // regular file"; control bytes are named with their line.
    const Case cases[] = {
        {path("none.lua"), path("none.lua") + ": No such file or directory"},
        {dir.path().toStdString(), dir.path().toStdString() + ": not a regular file"},
        {path("fifo.lua"), path("fifo.lua") + ": not a regular file"},
        {path("nul.lua"), path("nul.lua") + ": not a text file: byte 0x00 on line 2"},
        {path("esc.lua"), path("esc.lua") + ": not a text file: byte 0x1B on line 1"},
        {path("luac.lua"),
         path("luac.lua") + ": precompiled Lua is not accepted, only source text"},
        {path("big.lua"), path("big.lua") + ": too large for a script (more than 1 MiB)"},
    };
    // Each case starts with an empty source and error, so no failure text carries over.
    for (const Case& c : cases) {
        script::ScriptSource source;
        std::string error;
        QVERIFY2(!script::ReadScriptFile(c.path, source, error), c.path.c_str());
        QCOMPARE(error, c.error);
    }

    script::ScriptSource source;
    std::string error;
    QVERIFY(script::ReadScriptFile(path("utf8.lua"), source, error));
    FakeLink link;
    // The text that was read runs to its end, and the UTF-8 note passes through unchanged.
    QCOMPARE(Run(link, source.text).kind, Kind::Ended);
    QCOMPARE(link.notes, (std::vector<std::string>{"好"}));

    if (::geteuid() != 0) { // root reads whatever the mode says
        put("closed.lua", "note('a')");
        // An empty permission set clears every mode bit, so the open fails with "Permission
        // denied". source and error are reused from the successful read above.
        QFile::setPermissions(dir.filePath("closed.lua"), QFileDevice::Permissions());
        QVERIFY(!script::ReadScriptFile(path("closed.lua"), source, error));
        QCOMPARE(error, path("closed.lua") + ": Permission denied");
    }
}

// Builds a QCoreApplication without a GUI and runs the slots; its event loop is what drives the
// runs' timers and signals.
QTEST_GUILESS_MAIN(ScriptTest)
#include "test_script.moc"
