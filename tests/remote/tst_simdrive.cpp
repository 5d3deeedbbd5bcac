// The server in front of the simulated drive: what clients type reaches the
// drive whole and in order, and what the drive says reaches every client.
#include "remote/RemoteServer.h"
#include "tests/remote/Clients.h"
#include "tools/drive-sim/DriveSim.h"

#include <QFile>
#include <QSocketNotifier>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

using remote::ListenSpec;
using remote::RemoteServer;

namespace {

// The host's end of the drive's line, standing in for the session: lines go
// straight to the drive, what it sends goes to the server's broadcast.
class SimLink : public remote::LineSink {
public:
    explicit SimLink(const std::string& path)
        : fd_(::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC)) {
        termios t{};
        if (fd_ >= 0 && ::tcgetattr(fd_, &t) == 0) {
            ::cfmakeraw(&t);
            ::tcsetattr(fd_, TCSANOW, &t);
        }
    }
    ~SimLink() override {
        delete notifier_;
        if (fd_ >= 0)
            ::close(fd_);
    }
    bool IsOpen() const { return fd_ >= 0; }
    void FeedTo(RemoteServer& server) {
        notifier_ = new QSocketNotifier(fd_, QSocketNotifier::Read);
        QObject::connect(notifier_, &QSocketNotifier::activated, [this, &server] {
            char buf[4096];
            const ssize_t n = ::read(fd_, buf, sizeof buf);
            if (n > 0)
                server.Broadcast(QByteArray(buf, n));
        });
    }
    bool LineOwned() const override { return false; }
    Result Submit(const QByteArray& line) override {
        // Short lines into an empty pseudo-terminal: taken whole at once.
        if (::write(fd_, line.constData(), line.size()) != line.size())
            return {Verdict::Refused, QStringLiteral("write failed")};
        return {Verdict::Accepted, {}};
    }

private:
    int fd_ = -1;
    QSocketNotifier* notifier_ = nullptr;
};

} // namespace

class TestSimDrive : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    std::unique_ptr<drivesim::DriveSim> drive_;
    std::unique_ptr<SimLink> link_;
    std::unique_ptr<RemoteServer> server_;

    QString Path() const { return dir_.filePath("drive.sock"); }

private slots:
    void init() {
        drivesim::SimOptions options;
        options.terminal.startAwake = true;
        options.keepTranscript = true;
        drive_ = std::make_unique<drivesim::DriveSim>(options);
        std::string error;
        QVERIFY2(drive_->start(error), error.c_str());
        link_ = std::make_unique<SimLink>(drive_->slavePath());
        QVERIFY(link_->IsOpen());
        server_ = std::make_unique<RemoteServer>(*link_);
        QString listenError;
        QVERIFY2(server_->Listen({ListenSpec::Kind::Unix, Path(), {}, 0}, listenError),
                 qPrintable(listenError));
        link_->FeedTo(*server_);
    }
    void cleanup() {
        server_.reset();
        link_.reset();
        drive_.reset();
    }

    // What the manual's example does: connect, send "/1\r", read the answer.
    void oneClientAsksAndHears() {
        RawClient c = RawClient::Unix(Path());
        QVERIFY(c.Send("/1\r"));
        QTRY_VERIFY(c.WaitReceived(1) && c.Received().endsWith("1>"));
        QCOMPARE(QByteArray::fromStdString(drive_->transcript()), "/1\r");
    }

    void twoClientsInterleavingReachTheDriveWhole() {
        RawClient a = RawClient::Unix(Path());
        RawClient b = RawClient::Unix(Path());
        QTRY_COMPARE(server_->ClientCount(), 2);
        QVERIFY(a.Send("/2H") && a.WaitTaken());
        QVERIFY(b.Send("/7O0,") && b.WaitTaken());
        QVERIFY(a.Send("2\r") && a.WaitTaken());
        QVERIFY(b.Send(",deff\r") && b.WaitTaken());
        QTRY_COMPARE(QByteArray::fromStdString(drive_->transcript()), "/2H2\r/7O0,,deff\r");
        // Both see the drive's answers to both, the same bytes.
        QTRY_VERIFY(b.WaitReceived(1) && b.Received().endsWith("7>"));
        QVERIFY(a.WaitReceived(b.Received().size()));
        QCOMPARE(a.Received(), b.Received());
    }

    void aClientLeavingMidLineSendsNothingOfIt() {
        RawClient a = RawClient::Unix(Path());
        RawClient b = RawClient::Unix(Path());
        QTRY_COMPARE(server_->ClientCount(), 2);
        QVERIFY(a.Send("/9B11") && a.WaitTaken());
        a.Close();
        QTRY_COMPARE(server_->ClientCount(), 1);
        QVERIFY(b.Send("/1\r"));
        QTRY_VERIFY(b.WaitReceived(1) && b.Received().endsWith("1>"));
        QCOMPARE(QByteArray::fromStdString(drive_->transcript()), "/1\r");
    }
};

QObject* NewSimDriveTest() {
    return new TestSimDrive;
}

#include "tst_simdrive.moc"
