// The command line: what each option sets, what is refused, and what the
// program prints and returns for --help, --version and a usage error when no
// display is there.
#include "app/StartupOptions.h"
#include "version/Version.h"

#include <QDir>
#include <QFile>
#include <QHostAddress>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>

// Registers ListenSpec with the meta-type system so that addColumn, QFETCH and QTEST can carry it
// in data rows; QTEST also compares two of them with ==.
Q_DECLARE_METATYPE(remote::ListenSpec)

namespace {

// The scrollback a StartupOptions has before Parse touches it: rows without --scrollback expect
// it, and refused() checks that a refused line leaves it in place.
constexpr int kDefault = StartupOptions::kDefaultScrollback;

// The program as a shell without X11 or Wayland would start it.
void StartWithoutDisplay(QProcess& program, const QStringList& args) {
    // Starts from the caller's whole environment and removes only the variables that would point
    // Qt at an X11 or Wayland server or force a platform plugin.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
        env.remove(QLatin1String(name));
    }
    program.setProcessEnvironment(env);
    // VORNIK_EXE names the executable under test; the caller waits for it, so start only begins
    // the run.
    program.start(QStringLiteral(VORNIK_EXE), args);
}

} // namespace

// Each name_data slot fills a table and QtTest runs the slot of the same name once per row, where
// QFETCH and QTEST read the columns by name.
class TestCommandLine : public QObject {
    Q_OBJECT

private slots:
    // Every row below must give its values in this column order: args, noLog, scrollback, help,
    // version.
    void accepted_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<bool>("noLog");
        QTest::addColumn<int>("scrollback");
        QTest::addColumn<bool>("help");
        QTest::addColumn<bool>("version");

        QTest::newRow("none") << QStringList{} << false << kDefault << false << false;
        QTest::newRow("no-log") << QStringList{"--no-log"} << true << kDefault << false << false;
        QTest::newRow("scrollback")
            << QStringList{"--scrollback", "500"} << false << 500 << false << false;
        QTest::newRow("scrollback with =")
            << QStringList{"--scrollback=1"} << false << 1 << false << false;
        // Both spellings of the value count, and a later --scrollback replaces an earlier one: 5,
        // then 7, leaves 7.
        QTest::newRow("last scrollback counts")
            << QStringList{"--scrollback=5", "--scrollback", "7"} << false << 7 << false << false;
        QTest::newRow("help") << QStringList{"--help"} << false << kDefault << true << false;
        QTest::newRow("-h") << QStringList{"-h"} << false << kDefault << true << false;
        QTest::newRow("version") << QStringList{"--version"} << false << kDefault << false << true;
        // The port and --simulate are accepted alongside the rest without disturbing noLog or
        // scrollback.
        QTest::newRow("mixed with the others")
            << QStringList{"--port", "/dev/x", "--no-log", "--simulate", "--scrollback=20"} << true
            << 20 << false << false;
    }

    void accepted() {
        QFETCH(QStringList, args);
        StartupOptions options;
        QString error;
        // On failure QVERIFY2 shows Parse's own error text, so a refused row names its reason.
        QVERIFY2(options.Parse(args, error), qPrintable(error));
        QVERIFY(error.isEmpty());
        QTEST(options.noLog, "noLog");
        QTEST(options.scrollback, "scrollback");
        QTEST(options.showHelp, "help");
        QTEST(options.showVersion, "version");
    }

    // A relative --port path names a file from the working folder; a bare
    // name is a device name and an absolute path stays as given.
    void portPaths_data() {
        QTest::addColumn<QString>("arg");
        QTest::addColumn<QString>("port"); // {cwd}: the working folder
        QTest::newRow("bare name") << "ttyUSB0"
                                   << "ttyUSB0";
        QTest::newRow("absolute") << "/dev/pts/3"
                                  << "/dev/pts/3";
        QTest::newRow("./drive") << "./drive"
                                 << "{cwd}/drive";
        QTest::newRow("sub/drive") << "sub/drive"
                                   << "{cwd}/sub/drive";
        QTest::newRow("../drive") << "../drive"
                                  << "{cwd}/../drive";
        // The expected path drops the doubled slash and the "." segments, while the "../drive" row
        // keeps its "..", so segments are tidied but not resolved.
        QTest::newRow("./sub//./drive") << "./sub//./drive"
                                        << "{cwd}/sub/drive";
    }
    void portPaths() {
        QFETCH(QString, arg);
        QFETCH(QString, port);
        StartupOptions options;
        QString error;
        QVERIFY2(options.Parse({"--port", arg}, error), qPrintable(error));
        // The expected prefix is the working folder with any symbolic links resolved, so Parse
        // must build the same form for the row to match.
        const QString cwd = QDir::current().canonicalPath();
        // replace changes the fetched copy in place; extraPorts must hold exactly that one entry.
        QCOMPARE(options.extraPorts, QStringList{port.replace("{cwd}", cwd)});
    }

    // --listen with or without its value, and --connect.
    void listenAndConnect_data() {
        using Kind = remote::ListenSpec::Kind;
        // A bare tcp:PORT is expected to listen on both loopback addresses, IPv4 first, and on
        // nothing else.
        const QList<QHostAddress> loopback{QHostAddress(QHostAddress::LocalHost),
                                           QHostAddress(QHostAddress::LocalHostIPv6)};
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<bool>("listen");
        QTest::addColumn<remote::ListenSpec>("spec");
        QTest::addColumn<bool>("connect");

        // Without --listen the listen field stays empty, and listenAndConnect skips the spec
        // column.
        QTest::newRow("neither") << QStringList{} << false << remote::ListenSpec() << false;
        QTest::newRow("bare, last: the default socket")
            << QStringList{"--port", "/dev/x", "--listen"} << true << remote::ListenSpec() << false;
        // An argument starting with "--" is not taken as the value of --listen, so --connect still
        // counts as an option.
        QTest::newRow("bare, before another option")
            << QStringList{"--listen", "--connect"} << true << remote::ListenSpec() << true;
        QTest::newRow("a path") << QStringList{"--listen", "/run/drive.sock"} << true
                                << remote::ListenSpec{Kind::Unix, "/run/drive.sock", {}, 0}
                                << false;
        // A relative socket path is made absolute against the working folder without resolving
        // links, unlike the port paths above.
        QTest::newRow("a relative path")
            << QStringList{"--listen=d.sock"} << true
            << remote::ListenSpec{Kind::Unix, QDir::current().absoluteFilePath("d.sock"), {}, 0}
            << false;
        QTest::newRow("tcp: loopback only")
            << QStringList{"--listen", "tcp:5000"} << true
            << remote::ListenSpec{Kind::Tcp, {}, loopback, 5000} << false;
        QTest::newRow("tcp: an address named")
            << QStringList{"--listen", "tcp:0.0.0.0:5000", "--connect"} << true
            << remote::ListenSpec{Kind::Tcp, {}, {QHostAddress("0.0.0.0")}, 5000} << true;
        // Only the last --listen is kept, even when it changes the kind from Tcp to Unix.
        QTest::newRow("the last counts")
            << QStringList{"--listen", "tcp:1", "--listen", "/a.sock"} << true
            << remote::ListenSpec{Kind::Unix, "/a.sock", {}, 0} << false;
    }
    void listenAndConnect() {
        QFETCH(QStringList, args);
        StartupOptions options;
        QString error;
        QVERIFY2(options.Parse(args, error), qPrintable(error));
        QTEST(options.listen.has_value(), "listen");
        // spec is compared only when a listen was set.
        if (options.listen) {
            QTEST(*options.listen, "spec");
        }
        QTEST(options.connectAtStart, "connect");
    }

    // A refused command line names what was wrong on one line and changes no
    // option, not even those before the fault.
    void refused_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("named");

        // --no-log comes before the fault here; refused() checks that it did not stay set.
        QTest::newRow("scrollback zero")
            << QStringList{"--no-log", "--scrollback=0"} << "--scrollback";
        QTest::newRow("scrollback negative") << QStringList{"--scrollback", "-5"} << "--scrollback";
        QTest::newRow("scrollback not a number")
            << QStringList{"--scrollback=lots"} << "--scrollback";
        // The value is beyond the range of int, so it must be refused rather than wrapped or cut.
        QTest::newRow("scrollback beyond int")
            << QStringList{"--scrollback=99999999999"} << "--scrollback";
        QTest::newRow("scrollback missing") << QStringList{"--scrollback"} << "--scrollback";
        // One bad value refuses the whole line, even though the later "--scrollback=8" would have
        // replaced it.
        QTest::newRow("a bad value among good ones")
            << QStringList{"--scrollback=9", "--scrollback=x", "--scrollback=8"} << "--scrollback";
        QTest::newRow("empty port") << QStringList{"--no-log", "--port="} << "--port";
        QTest::newRow("empty port, separate") << QStringList{"--port", ""} << "--port";
        QTest::newRow("value on a switch") << QStringList{"--no-log=yes"} << "--no-log";
        // A bare word is not taken as a port; it is named as it stands.
        QTest::newRow("not an option") << QStringList{"--no-log", "ttyUSB0"} << "ttyUSB0";
        // After "--" even an option-like word is a stray argument.
        QTest::newRow("after --") << QStringList{"--", "--simulate"} << "--simulate";
        // The message is expected to list the letters p, o, r and t, which shows a single-dash
        // word being read as a cluster of short options.
        QTest::newRow("single dash word") << QStringList{"-port", "/dev/x"} << "p, o, r, t";
        QTest::newRow("unknown short") << QStringList{"-x"} << "x";
        // --help does not excuse an unknown option: the line is refused and showHelp stays false.
        QTest::newRow("help does not excuse") << QStringList{"--help", "--bogus"} << "bogus";
        QTest::newRow("listen: tcp without a port") << QStringList{"--listen=tcp:"} << "--listen";
        QTest::newRow("listen: port 0") << QStringList{"--listen", "tcp:0"} << "--listen";
        // Only numeric addresses are accepted after tcp:; a host name is refused, not resolved.
        QTest::newRow("listen: a name is not looked up")
            << QStringList{"--listen", "tcp:localhost:5000"} << "--listen";
        QTest::newRow("listen: a bad one among good ones")
            << QStringList{"--listen", "tcp:5000", "--listen", "tcp:99999"} << "--listen";
        QTest::newRow("value on --connect") << QStringList{"--connect=yes"} << "--connect";
        // The message must name --script, the option that is missing, rather than --no-window.
        QTest::newRow("no-window without a script")
            << QStringList{"--port", "/dev/x", "--no-window"} << "--script";
        QTest::newRow("empty script") << QStringList{"--script="} << "--script";
        QTest::newRow("unknown language") << QStringList{"--lang", "de"} << "--lang";
        // Language codes are matched in lower case only: "EN" is refused.
        QTest::newRow("language in capitals") << QStringList{"--lang=EN"} << "--lang";
        QTest::newRow("empty language") << QStringList{"--lang="} << "--lang";
        QTest::newRow("language missing") << QStringList{"--lang"} << "lang";
        // An accepted --lang earlier on does not save the line from a later bad one.
        QTest::newRow("a bad language after a good one")
            << QStringList{"--lang=ru", "--lang=zh_CN"} << "--lang";
    }

    // --script FILE alone runs it in the window; --no-window needs a port,
    // or the simulated drive for a dry run.
    void scriptOptions_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<bool>("noWindow");
        QTest::newRow("in the window") << QStringList{"--script", "a.lua"} << false;
        QTest::newRow("without a window")
            << QStringList{"--no-window", "--script=a.lua", "--port", "/dev/x"} << true;
        // --simulate stands in for --port, and the order of the options does not matter.
        QTest::newRow("dry run") << QStringList{"--simulate", "--script", "a.lua", "--no-window"}
                                 << true;
    }
    void scriptOptions() {
        QFETCH(QStringList, args);
        StartupOptions options;
        QString error;
        QVERIFY2(options.Parse(args, error), qPrintable(error));
        QCOMPARE(options.script, QStringLiteral("a.lua"));
        QTEST(options.noWindow, "noWindow");
    }

    // Each row from refused_data runs here; extraPorts is filled beforehand to show that a refused
    // Parse neither clears nor appends to it.
    void refused() {
        QFETCH(QStringList, args);
        QFETCH(QString, named);
        StartupOptions options;
        options.extraPorts << "/dev/before";
        QString error;
        QVERIFY(!options.Parse(args, error));
        QVERIFY2(error.contains(named), qPrintable(error));
        // programWithoutDisplay expects the message and the hint as exactly two stderr lines, so
        // the message itself must not contain a line break.
        QVERIFY(!error.contains(QLatin1Char('\n')));
        QCOMPARE(options.extraPorts, QStringList{"/dev/before"});
        QVERIFY(!options.noLog);
        QVERIFY(!options.simulate);
        QCOMPARE(options.scrollback, kDefault);
        QVERIFY(!options.showHelp);
        QVERIFY(options.script.isEmpty());
        QVERIFY(!options.noWindow);
        QVERIFY(!options.listen);
        QVERIFY(!options.connectAtStart);
        QVERIFY(options.lang.isEmpty());
    }

    // --lang: the language of this run, the last one given; none leaves the
    // choice to the menu's memory.
    void language_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("lang");
        // Without --lang, lang stays a null QString.
        QTest::newRow("none") << QStringList{} << QString();
        QTest::newRow("zh") << QStringList{"--lang", "zh"} << "zh";
        QTest::newRow("en") << QStringList{"--lang=en"} << "en";
        QTest::newRow("ru") << QStringList{"--lang", "ru"} << "ru";
        QTest::newRow("last counts") << QStringList{"--lang=en", "--lang=ru"} << "ru";
    }

    void language() {
        QFETCH(QStringList, args);
        StartupOptions options;
        QString error;
        QVERIFY2(options.Parse(args, error), qPrintable(error));
        QTEST(options.lang, "lang");
    }

    // Every option on one line of its own that fits a terminal.
    void helpListsEveryOption() {
        const QStringList lines = StartupOptions::HelpText().split(QLatin1Char('\n'));
        for (const QString& line : lines) {
            // The line itself is shown on failure, so an over-long one is easy to find.
            QVERIFY2(line.size() <= 80, qPrintable(line));
        }
        // The trailing spaces make "--simulate" and "--connect" match only where the name ends, so
        // "--simulate-rate N" is not counted as "--simulate".
        for (const char* option :
             {"--port PATH", "--simulate ", "--simulate-rate N", "--script FILE", "--no-window",
              "--scrollback N", "--listen [WHERE]", "--connect ", "--no-log", "--lang CODE",
              "-h, --help", "--version"}) {
            // Two leading spaces and a pattern anchored at the start, with the name escaped, so
            // exactly one help line must begin with each option.
            const QString start = QStringLiteral("  ") + QLatin1String(option);
            QCOMPARE(lines
                         .filter(QRegularExpression(QLatin1Char('^') +
                                                    QRegularExpression::escape(start)))
                         .size(),
                     1);
        }
    }

    // An option added to the parser but forgotten in the manual page shows
    // here: each name --help lists is the subject of a bold line there.
    void manualPageHasEveryOption() {
        // VORNIK_MANPAGE is the path of the manual page source; a missing file fails with that
        // path as the message.
        QFile page(QStringLiteral(VORNIK_MANPAGE));
        QVERIFY2(page.open(QIODevice::ReadOnly), qPrintable(page.fileName()));
        QSet<QString> boldWords;
        for (const QString& line : QString::fromUtf8(page.readAll()).split(QLatin1Char('\n'))) {
            // Lines starting ".B" are troff bold lines; ".BR" and ".BI" lines begin the same way
            // and are collected too.
            if (line.startsWith(QLatin1String(".B"))) {
                // mid(1) skips the macro itself; quotes and commas are removed so that "\-h,"
                // matches the bare name.
                for (QString word : line.split(QLatin1Char(' '), Qt::SkipEmptyParts).mid(1)) {
                    boldWords << word.remove(QLatin1Char('"')).remove(QLatin1Char(','));
                }
            }
        }
        int options = 0;
        for (const QString& line : StartupOptions::HelpText().split(QLatin1Char('\n'))) {
            // Only option lines in the help text begin with two spaces and a dash.
            if (!line.startsWith(QLatin1String("  -"))) {
                continue;
            }
            // "-h, --help" or "--port PATH", up to the gap before the text.
            const QString names = line.trimmed().section(QStringLiteral("  "), 0, 0);
            // "-h, --help" splits into "-h" and "--help", and "--port PATH" into "--port" and
            // "PATH"; only the words starting with a dash are checked.
            for (QString option : names.split(QRegularExpression(QStringLiteral("[ ,]+")))) {
                if (option.startsWith(QLatin1Char('-'))) {
                    // The manual page writes each hyphen as "\-", so "--help" is looked up as
                    // "\-\-help".
                    QVERIFY2(
                        boldWords.contains(option.replace(QLatin1Char('-'), QLatin1String("\\-"))),
                        qPrintable(line));
                    ++options;
                }
            }
        }
        // A help text in which no line matched would otherwise pass without checking anything.
        QVERIFY(options > 0);
    }

    // Neither the answers nor the usage error wait for a display.
    void programWithoutDisplay_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("out");

        QTest::newRow("--help") << QStringList{"--help"} << 0 << StartupOptions::HelpText();
        // -h still prints the help and exits with status 0 when other valid options come with it.
        QTest::newRow("-h with other options")
            << QStringList{"--simulate", "-h"} << 0 << StartupOptions::HelpText();
        QTest::newRow("--version")
            << QStringList{"--version"} << 0 << QStringLiteral("vornik " VORNIK_VERSION "\n");
        // A usage error exits with status 2 and prints nothing on standard output.
        QTest::newRow("unknown option") << QStringList{"--bogus"} << 2 << QString();
        QTest::newRow("bad value") << QStringList{"--scrollback", "0"} << 2 << QString();
        QTest::newRow("not an option") << QStringList{"/dev/ttyUSB0"} << 2 << QString();
        QTest::newRow("no-window without a script")
            << QStringList{"--simulate", "--no-window"} << 2 << QString();
        QTest::newRow("no-window without a port")
            << QStringList{"--script", "a.lua", "--no-window"} << 2 << QString();
        QTest::newRow("bad --listen") << QStringList{"--listen", "tcp:x"} << 2 << QString();
        // A listen is refused when the program runs without a window.
        QTest::newRow("listen without a window")
            << QStringList{"--simulate", "--script", "a.lua", "--no-window", "--listen"} << 2
            << QString();
        QTest::newRow("unknown language") << QStringList{"--lang", "xx"} << 2 << QString();
    }

    void programWithoutDisplay() {
        QFETCH(QStringList, args);
        QFETCH(int, status);
        QFETCH(QString, out);
        QProcess program;
        StartWithoutDisplay(program, args);
        // Twenty seconds bounds the run, so a program that waits instead of answering fails here
        // rather than stalling the suite.
        QVERIFY(program.waitForFinished(20000));
        // A crash would end with CrashExit, and its exit code would mean nothing.
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), status);
        QCOMPARE(QString::fromUtf8(program.readAllStandardOutput()), out);
        // SkipEmptyParts drops the empty piece that follows the last newline.
        const QStringList err = QString::fromUtf8(program.readAllStandardError())
                                    .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        if (status == 0) {
            QCOMPARE(err, QStringList{});
        } else {
            // Any usage error must print exactly two lines: one starting "vornik: " and then the
            // fixed hint.
            QCOMPARE(err.size(), 2);
            QVERIFY(err[0].startsWith(QLatin1String("vornik: ")));
            QCOMPARE(err[1], QStringLiteral("Try 'vornik --help' for more information."));
        }
    }

    // A misspelt variable in the generated header would leave it empty.
    void versionIsFilledIn() {
        // The version must be three dot-separated numbers such as "2.10.3"; an empty or partial
        // value fails the match.
        QVERIFY(QRegularExpression(QStringLiteral("^\\d+\\.\\d+\\.\\d+$"))
                    .match(QLatin1String(VORNIK_VERSION))
                    .hasMatch());
    }
};

// QTEST_MAIN supplies main(), which creates the application object and runs each private slot,
// each _data slot before its test.
QTEST_MAIN(TestCommandLine)
#include "test_commandline.moc"
