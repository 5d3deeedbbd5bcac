// The hand-over from a worker thread to the UI thread and the display reading
// of the received bytes, without windows.
#include "serial/ReceivePath.h"

#include <QTest>
#include <QThread>
#include <QTimer>

#include <string>
#include <thread>
#include <vector>

using serial::HeldText;
using serial::ReceivePath;
using serial::SkippedText;

namespace {

// What a general serial terminal shows of bytes however they were read: CR
// LF, a lone CR and a lone LF each end a line; NUL shows nothing.
QString TerminalShows(const std::string& bytes) {
    std::string lines;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\r') {
            lines += '\n';
            if (i + 1 < bytes.size() && bytes[i + 1] == '\n') {
                ++i;
            }
        } else if (bytes[i] != '\0') {
            lines += bytes[i];
        }
    }
    return QString::fromUtf8(lines);
}

// What the path hands over, gathered.
struct Seen {
    std::string held;
    QString shown;
    std::vector<std::string> order; // "T" per text, "S" per skip, events by name
    std::size_t skippedLines = 0;
    std::size_t largestText = 0;

    void Attach(ReceivePath& path) {
        path.OnText = [this](const HeldText& text, const QString& display) {
            held.append(text.bytes);
            shown += display;
            order.push_back("T");
            largestText = std::max(largestText, text.bytes.size());
        };
        path.OnSkip = [this](const SkippedText& skipped) {
            held += skipped.bytes;
            skippedLines += skipped.lines;
            order.push_back("S");
        };
    }
};

std::string Listing(int lines) {
    std::string out;
    for (int i = 0; i < lines; ++i) {
        out += "line " + std::to_string(i) + "\r\n";
    }
    return out;
}

} // namespace

class ReceivePathTest : public QObject {
    Q_OBJECT

private slots:
    // Text and events queued by another thread arrive in the order queued,
    // neighbouring chunks joined into one append, and the line-end rule
    // taken per chunk as the worker read it.
    void orderAndCoalescing() {
        ReceivePath path;
        std::vector<std::string> seen;
        path.OnText = [&](const HeldText& text, const QString&) {
            seen.push_back("T:" + std::string(text.bytes));
        };
        std::thread worker([&] {
            path.Receive("a\r");
            path.HandOver([&] { seen.push_back("E1"); });
            path.Receive("b");
            path.Receive("");
            path.SetAddLf(false);
            path.Receive("c\r");
            path.HandOver([&] { seen.push_back("E2"); });
        });
        worker.join();
        QVERIFY(seen.empty()); // nothing runs on the worker
        path.Flush();
        QCOMPARE(seen, (std::vector<std::string>{"T:a\r\n", "E1", "T:bc\r", "E2"}));
    }

    // Every way of cutting a listing into two reads, and into single bytes,
    // with CR+LF on and off: the memos hold each chunk as the line-end rule
    // made it, and the display shows what a general terminal shows of the
    // drive's bytes, with no blank line the drive did not send.
    void lineBreaksWhateverTheChunking() {
        const std::string listing = "T>/1M\r\nROM 3.41\r\n\r\nblank above\r\n\n"
                                    "CR LF LF above\rlone CR\nlone LF\r\n磁头 2\r\n"
                                    "with NUL\0!\r\rtwo CRs\r";
        const std::string drive(listing.data(), listing.size());
        const QString expected = TerminalShows(drive);
        QVERIFY(expected.contains("\n\nblank above\n\nCR LF LF above\n"));
        auto check = [&](const std::vector<std::string>& chunks, bool addLf, const char* how) {
            ReceivePath path;
            Seen seen;
            seen.Attach(path);
            path.SetAddLf(addLf);
            std::string held;
            for (const std::string& chunk : chunks) {
                path.Receive(chunk);
                held += chunk;
                if (addLf && chunk.back() == '\r') {
                    held += '\n';
                }
                path.Flush(); // one read, then the next
            }
            QVERIFY2(seen.held == held, how);
            QVERIFY2(seen.shown == expected, qPrintable(QStringLiteral("%1: %2").arg(
                                                 how, QString(seen.shown).replace('\n', '|'))));
        };
        for (bool addLf : {true, false}) {
            for (std::size_t cut = 1; cut < drive.size(); ++cut) {
                const std::string how = "cut at " + std::to_string(cut) + (addLf ? ", CR+LF" : "");
                check({drive.substr(0, cut), drive.substr(cut)}, addLf, how.c_str());
            }
            std::vector<std::string> bytes;
            for (char c : drive) {
                bytes.emplace_back(1, c);
            }
            check(bytes, addLf, addLf ? "byte by byte, CR+LF" : "byte by byte");
            check({drive}, addLf, addLf ? "whole, CR+LF" : "whole");
        }
    }

    // The added LF is known where chunks were joined before the display saw
    // them: a split CR LF is one break, a drive's CR LF LF keeps its blank
    // line.
    void addedLfKnownAcrossJoinedChunks() {
        ReceivePath path;
        Seen seen;
        seen.Attach(path);
        std::thread worker([&] {
            for (const char* chunk : {"A\r", "\nB\r", "\n\nC\r", "D"}) {
                path.Receive(chunk);
            }
        });
        worker.join();
        path.Flush();
        QCOMPARE(seen.order.size(), size_t(1)); // all joined
        QCOMPARE(seen.held, std::string("A\r\n\nB\r\n\n\nC\r\nD"));
        QCOMPARE(seen.shown, QStringLiteral("A\nB\n\nC\nD"));
    }

    // Without an explicit flush, frames deliver; a flood of chunks costs a
    // handful of appends.
    void frameDeliversFlood() {
        ReceivePath path;
        Seen seen;
        seen.Attach(path);
        const int chunks = 20000;
        std::thread worker([&] {
            for (int i = 0; i < chunks; ++i) {
                path.Receive(std::string(1, char('0' + i % 10)));
            }
        });
        worker.join();
        QTRY_COMPARE(int(seen.held.size()), chunks);
        QVERIFY2(seen.order.size() < 10, qPrintable(QString::number(seen.order.size())));
        for (int i = 0; i < chunks; ++i) {
            QCOMPARE(seen.held[size_t(i)], char('0' + i % 10));
        }
        // The next chunk is delivered again by itself.
        path.Receive("z");
        QTRY_COMPARE(seen.held.back(), 'z');
    }

    // A backlog that takes the views long to show is handed over in slices,
    // and the window's other events run between them; text and events keep
    // their order and nothing is lost.
    void slowViewsDoNotStarveTheWindow() {
        ReceivePath path;
        Seen seen;
        seen.Attach(path);
        auto slowText = path.OnText;
        std::size_t deliveredWhenTimerRan = 0;
        path.OnText = [&](const HeldText& text, const QString& shown) {
            if (seen.held.empty()) {
                // Another event of the window, due as soon as it can run.
                QTimer::singleShot(0, [&] { deliveredWhenTimerRan = seen.held.size() + 1; });
            }
            QThread::msleep(5); // a view that takes its time
            slowText(text, shown);
        };
        const std::string lines = Listing(40000); // about 500 KB
        path.SetAddLf(false);
        std::thread worker([&] {
            path.Receive(lines.substr(0, lines.size() / 2));
            path.HandOver([&] { seen.order.push_back("lamp"); });
            path.Receive(lines.substr(lines.size() / 2));
        });
        worker.join();
        QTRY_COMPARE(seen.held.size(), lines.size());
        QVERIFY(deliveredWhenTimerRan > 0);
        QVERIFY2(deliveredWhenTimerRan - 1 < lines.size(),
                 "the timer waited for the whole backlog");
        QVERIFY(seen.largestText <= 2 * ReceivePath::kSliceBytes);
        QCOMPARE(seen.held, lines);
        const auto lamp = std::find(seen.order.begin(), seen.order.end(), "lamp");
        QVERIFY(lamp != seen.order.end());
        QVERIFY(lamp != seen.order.begin() && lamp + 1 != seen.order.end());
    }

    // A drive sending faster than the views take it: queued text beyond the
    // views' line limit is skipped whole lines at a time with its line count,
    // what is handed over still ends with the last lines in full, events
    // survive, and the queue stays bounded. The bytes come along only for
    // byte records.
    void backlogBeyondTheLimitIsSkipped_data() {
        QTest::addColumn<bool>("keep");
        QTest::newRow("bytes kept for a record") << true;
        QTest::newRow("nothing kept") << false;
    }
    void backlogBeyondTheLimitIsSkipped() {
        QFETCH(bool, keep);
        const int limit = 1000;
        ReceivePath path;
        path.SetLineLimit(limit);
        path.SetKeepSkipped(keep);
        Seen seen;
        seen.Attach(path);
        int lamps = 0;
        const int total = 100000;
        std::string sent;
        std::thread worker([&] {
            for (int i = 0; i < total; ++i) {
                const std::string line = "line " + std::to_string(i) + "\r";
                path.Receive(line); // each chunk-final CR gets LF
                sent += line + "\n";
                if (i % 10000 == 5000) {
                    path.HandOver([&] { ++lamps; });
                }
            }
        });
        worker.join();
        path.Flush();
        QCOMPARE(lamps, total / 10000);
        QVERIFY(seen.skippedLines > 0);
        QCOMPARE(seen.order.front(), std::string("S"));
        // What is shown is whole lines: the last ones, at least the limit,
        // not much more than the slack.
        const QStringList shown = seen.shown.split('\n', Qt::SkipEmptyParts);
        QVERIFY2(shown.size() >= limit && shown.size() <= limit * 5 / 4 + 1,
                 qPrintable(QString::number(shown.size())));
        QCOMPARE(seen.skippedLines + std::size_t(shown.size()), std::size_t(total));
        QCOMPARE(shown.last(), QStringLiteral("line %1").arg(total - 1));
        QCOMPARE(shown.first(), QStringLiteral("line %1").arg(total - shown.size()));
        if (keep) {
            QCOMPARE(seen.held, sent);
        } else {
            QVERIFY(seen.held.size() < sent.size() / 50);
        }
    }

    // Skipped text restarts the display on a line: a character or a CR LF
    // pair cut at the skip does not leak into what follows.
    void displayGoesOnAfterASkip() {
        ReceivePath path;
        path.SetLineLimit(2);
        Seen seen;
        seen.Attach(path);
        std::thread worker([&] {
            path.SetAddLf(false);
            path.Receive("a\rb\rc\rd\re\r");
            path.Receive("\nf\r\ng\xe4\xb8");
            path.Receive("\xad\r\nh");
        });
        worker.join();
        path.Flush();
        QVERIFY(seen.skippedLines >= 4);
        QVERIFY2(seen.shown.endsWith(QStringLiteral("f\ng中\nh")) && !seen.shown.startsWith('\n'),
                 qPrintable(QString(seen.shown).replace('\n', '|')));
    }
};

QObject* NewReceivePathTest() {
    return new ReceivePathTest;
}

#include "tst_receivepath.moc"
