// The hand-over from a worker thread to the UI thread, without windows.
#include "serial/ReceivePath.h"

#include <QTest>

#include <string>
#include <thread>
#include <vector>

using serial::ReceivePath;

class ReceivePathTest : public QObject {
    Q_OBJECT

private slots:
    // Text and events queued by another thread arrive in the order queued,
    // neighbouring chunks joined into one append, and the line-end rule
    // taken per chunk as the worker read it.
    void orderAndCoalescing() {
        ReceivePath path;
        std::vector<std::string> seen;
        path.OnText = [&](const std::string& text) { seen.push_back("T:" + text); };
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

    // Without an explicit flush, the frame timer delivers; a flood of
    // chunks costs a handful of appends.
    void frameDeliversFlood() {
        ReceivePath path;
        std::string got;
        int appends = 0;
        path.OnText = [&](const std::string& text) {
            got += text;
            ++appends;
        };
        const int chunks = 20000;
        std::thread worker([&] {
            for (int i = 0; i < chunks; ++i) {
                path.Receive(std::string(1, char('0' + i % 10)));
            }
        });
        worker.join();
        QTRY_COMPARE(int(got.size()), chunks);
        QVERIFY2(appends < 10, qPrintable(QString::number(appends)));
        for (int i = 0; i < chunks; ++i) {
            QCOMPARE(got[size_t(i)], char('0' + i % 10));
        }
        // The next chunk is delivered again by itself.
        path.Receive("z");
        QTRY_COMPARE(got.back(), 'z');
    }
};

QObject* NewReceivePathTest() {
    return new ReceivePathTest;
}

#include "tst_receivepath.moc"
