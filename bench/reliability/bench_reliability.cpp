// Reliability runs of the real windows (offscreen) on the simulated drive:
// the cable pulled and plugged back many times over. Each run prints what
// the process holds before and after; the exit status is 1 when a run lost
// something, left a descriptor or a thread behind, or kept growing in memory.
//
//   bench_reliability [--cycles N]
#include "app/TMainForm.h"
#include "tests/support/SimSession.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <string>

namespace {

struct Footprint {
    int fds = 0;
    int threads = 0;
    long rssKb = 0;
};

// Entries of a /proc folder, without the descriptor that reads it.
int Entries(const char* path) {
    DIR* dir = opendir(path);
    if (!dir) {
        return -1;
    }
    int count = 0;
    while (const dirent* entry = readdir(dir)) {
        if (entry->d_name[0] != '.' && std::atoi(entry->d_name) != dirfd(dir)) {
            ++count;
        }
    }
    closedir(dir);
    return count;
}

long RssKb() {
    QFile status("/proc/self/status");
    if (!status.open(QIODevice::ReadOnly)) {
        return -1;
    }
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:")) {
            return line.mid(6).trimmed().split(' ').front().toLong();
        }
    }
    return -1;
}

// Objects the windows handed to deleteLater go first: they are not held.
Footprint Now() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    return {Entries("/proc/self/fd"), Entries("/proc/self/task"), RssKb()};
}

void Print(const char* run, const Footprint& before, const Footprint& after) {
    std::printf("%s: fds %d -> %d, threads %d -> %d, RSS %ld -> %ld KiB (%+ld)\n", run, before.fds,
                after.fds, before.threads, after.threads, before.rssKb, after.rssKb,
                after.rssKb - before.rssKb);
}

// One pull of the cable while connected: the lost-port box, the idle window,
// then the drive back on a new line that the same name reaches.
bool UnplugCycle(SimSession& session, std::string& why) {
    session.Boxes().Clear();
    session.Connect();
    session.Drive().clearTranscript();
    QTest::keyClick(MainForm->Edit1, Qt::Key_Z, Qt::ControlModifier);
    if (!WaitUntil([&] { return session.Heard() == "\x1a"; })) {
        why = "the drive did not hear Ctrl+Z";
        return false;
    }
    session.Drive().unplug();
    if (!WaitUntil([&] { return !session.Boxes().Boxes().empty(); })) {
        why = "no error box after the unplug";
        return false;
    }
    const QString text = session.Boxes().Boxes().front().text;
    if (session.Boxes().Boxes().size() != 1 || !text.contains(session.Port())) {
        why = "unexpected boxes: " + session.Boxes().Texts().join(" | ").toStdString();
        return false;
    }
    if (MainForm->BComPort1.IsOpen() || !MainForm->btnConnect->isEnabled()) {
        why = "the window did not go idle";
        return false;
    }
    session.PlugIn();
    return true;
}

// Cycles of unplug and reconnect; a few first so that lazily made resources
// (fonts, pixmaps, the port's worker) are in the baseline.
bool UnplugRun(int cycles) {
    SimSession session;
    std::string why;
    for (int i = 0; i < 3; ++i) {
        if (!UnplugCycle(session, why)) {
            std::printf("unplug warm-up %d failed: %s\n", i + 1, why.c_str());
            return false;
        }
    }
    const Footprint before = Now();
    int done = 0;
    for (; done < cycles; ++done) {
        if (!UnplugCycle(session, why)) {
            std::printf("unplug cycle %d failed: %s\n", done + 1, why.c_str());
            break;
        }
    }
    const Footprint after = Now();
    std::printf("unplug cycles: %d of %d ended in the lost-port path and reconnected\n", done,
                cycles);
    Print("unplug cycles", before, after);
    // Memory may move by a page or two as allocators settle, never by a
    // cycle's worth each time.
    return done == cycles && after.fds == before.fds && after.threads == before.threads &&
           after.rssKb - before.rssKb < 1024;
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    int cycles = 50;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--cycles") == 0 && i + 1 < argc) {
            cycles = std::atoi(argv[++i]);
        } else {
            std::fprintf(stderr, "usage: bench_reliability [--cycles N]\n");
            return 2;
        }
    }
    // A first session leaves Qt's own lazily made threads and files in place
    // (the file dialog maps the MIME cache a moment after it is created);
    // after that, a whole session must leave nothing behind.
    {
        SimSession warmUp;
        std::string why;
        if (!UnplugCycle(warmUp, why)) {
            std::printf("warm-up failed: %s\n", why.c_str());
            return 1;
        }
        WaitUntil([] { return false; }, 500);
    }
    const Footprint start = Now();
    bool ok = UnplugRun(cycles);
    const Footprint end = Now();
    Print("after the sessions", start, end);
    ok = ok && end.fds == start.fds && end.threads == start.threads;
    std::printf("%s\n", ok ? "PASS" : "FAIL");
    return ok ? 0 : 1;
}
