// Reliability runs of the real windows (offscreen) on the simulated drive:
// many RAM downloads of random sizes, each checked against the drive's own
// report, and the cable pulled and plugged back many times over. Each run prints what
// the process holds before and after; the exit status is 1 when a run lost
// something, left a descriptor or a thread behind, or kept growing in memory.
//
//   bench_reliability [--downloads N] [--cycles N] [--seed S]
#include "app/TMainForm.h"
#include "tests/support/Session.h"
#include "tests/support/SimSession.h"
#include "tools/drive-sim/RamLoad.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTemporaryDir>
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

// One download of data through the window's menu item; true when the drive
// reported a good load of exactly this name, size and checksum.
bool Download(SimSession& session, QAction* item, const QString& path, const QByteArray& data,
              std::string& why) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size()) {
        why = "cannot write " + path.toStdString();
        return false;
    }
    file.close();
    const std::size_t before = session.Drive().loadReports().size();
    PickFile(path);
    item->trigger();
    if (!WaitUntil([&] { return session.Drive().loadReports().size() > before; }, 60000) ||
        !WaitUntil([] { return !MainForm->DownloadRunning(); })) {
        why = "no load report";
        return false;
    }
    const drivesim::LoadReport report = session.Drive().loadReports().back();
    const std::string name = QFileInfo(path).fileName().toStdString();
    if (!report.ok || report.name != name || report.announced != std::uint64_t(data.size()) ||
        report.received != std::uint64_t(data.size()) ||
        report.crc32 != drivesim::crc32(0, std::string_view(data.constData(), data.size()))) {
        why = "report does not match: " + report.name + " " + std::to_string(report.received) +
              " bytes " + report.error;
        return false;
    }
    if (!session.Boxes().Boxes().empty()) {
        why = "boxes: " + session.Boxes().Texts().join(" | ").toStdString();
        return false;
    }
    return true;
}

bool DownloadRun(int count, quint32 seed) {
    SimSession session;
    session.Connect();
    QTest::keyClick(MainForm->Edit1, Qt::Key_Z, Qt::ControlModifier); // wakes the drive
    QTemporaryDir dir;
    QRandomGenerator random(seed);
    std::string why;
    // The file dialog starts its helpers at its first showing; the baseline
    // follows the first download.
    Footprint before;
    QElapsedTimer clock;
    clock.start();
    qint64 bytes = 0;
    int good = 0;
    for (int i = 0; i < count; ++i) {
        QByteArray data(random.bounded(100 * 1024 + 1), '\0');
        for (char& c : data) {
            c = static_cast<char>(random.bounded(256));
        }
        QAction* item = i % 2 ? MainForm->CERT1 : MainForm->overley1;
        const QString path = dir.filePath(QStringLiteral("load-%1.bin").arg(i));
        if (!Download(session, item, path, data, why)) {
            std::printf("download %d (%lld bytes) failed: %s\n", i + 1,
                        static_cast<long long>(data.size()), why.c_str());
            break;
        }
        QFile::remove(path);
        session.Drive().clearTranscript(); // the drive's record, not the program's memory
        bytes += data.size();
        if (++good == 1) {
            before = Now();
        }
    }
    const double seconds = clock.elapsed() / 1000.0;
    const Footprint after = Now();
    const auto reports = session.Drive().loadReports();
    std::printf("downloads: %d of %d verified by the drive's report (%zu reports, seed %u), "
                "%.1f KiB in %.1f s\n",
                good, count, reports.size(), seed, bytes / 1024.0, seconds);
    Print("downloads", before, after);
    // The file dialog's helper thread opens and drops a descriptor of its own
    // at its own pace; a leak per download would show as hundreds.
    return good == count && reports.size() == std::size_t(count) && after.fds <= before.fds + 1 &&
           after.threads <= before.threads;
}

// One pull of the cable while connected: the lost-port box, the idle window,
// then the drive back on a new line behind the same name, reconnected by the
// program itself.
bool UnplugCycle(SimSession& session, std::string& why) {
    session.Boxes().Clear();
    if (!MainForm->BComPort1.IsOpen()) {
        session.Connect();
    }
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
    if (!WaitUntil([] { return MainForm->BComPort1.IsOpen(); })) {
        why = "no reconnect after plugging back in";
        return false;
    }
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
    return done == cycles && after.fds <= before.fds && after.threads <= before.threads &&
           after.rssKb - before.rssKb < 1024;
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    int cycles = 50;
    int downloads = 200;
    quint32 seed = 7;
    for (int i = 1; i < argc; ++i) {
        const bool value = i + 1 < argc;
        if (std::strcmp(argv[i], "--cycles") == 0 && value) {
            cycles = std::atoi(argv[++i]);
        } else if (std::strcmp(argv[i], "--downloads") == 0 && value) {
            downloads = std::atoi(argv[++i]);
        } else if (std::strcmp(argv[i], "--seed") == 0 && value) {
            seed = static_cast<quint32>(std::strtoul(argv[++i], nullptr, 10));
        } else {
            std::fprintf(stderr,
                         "usage: bench_reliability [--downloads N] [--cycles N] [--seed S]\n");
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
    bool ok = DownloadRun(downloads, seed);
    ok = UnplugRun(cycles) && ok;
    const Footprint end = Now();
    Print("after the sessions", start, end);
    ok = ok && end.fds <= start.fds && end.threads <= start.threads;
    std::printf("%s\n", ok ? "PASS" : "FAIL");
    return ok ? 0 : 1;
}
