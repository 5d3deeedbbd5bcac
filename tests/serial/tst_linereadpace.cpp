// How often modem lines that cannot be waited for are read: fast after a
// change, slower step by step while they stay quiet, fast again at the next
// change.
#include "serial/LineReadPace.h"

#include <QtTest>

#include <vector>

using namespace serial;
using namespace std::chrono_literals;

namespace {

struct Read {
    int atMs;     // since the open
    bool changed; // the read found a change
    int waitMs;   // the wait it leads to
};

} // namespace

Q_DECLARE_METATYPE(std::vector<Read>)

class LineReadPaceTest : public QObject {
    Q_OBJECT
private slots:
    void pace_data() {
        QTest::addColumn<std::vector<Read>>("reads");
        QTest::newRow("fast while a change is recent")
            << std::vector<Read>{{20, false, 20}, {500, false, 20}, {999, false, 20}};
        QTest::newRow("slower step by step once quiet, up to the slowest")
            << std::vector<Read>{{1000, false, 40},
                                 {1040, false, 80},
                                 {1120, false, 160},
                                 {1280, false, 160},
                                 {60000, false, 160}};
        QTest::newRow("a change snaps back, and the quiet time counts from it")
            << std::vector<Read>{{1000, false, 40}, {1040, false, 80}, {1120, true, 20},
                                 {1140, false, 20}, {2119, false, 20}, {2120, false, 40}};
        QTest::newRow("changes in a row stay fast")
            << std::vector<Read>{{3000, true, 20}, {3020, true, 20}, {3040, true, 20}};
    }
    void pace() {
        QFETCH(std::vector<Read>, reads);
        const auto opened = LineReadPace::Clock::time_point{} + 1h;
        LineReadPace pace(opened);
        for (const Read& read : reads) {
            const auto wait =
                pace.After(read.changed, opened + std::chrono::milliseconds(read.atMs));
            QCOMPARE(wait.count(), read.waitMs);
        }
    }
};

QObject* NewLineReadPaceTest() {
    return new LineReadPaceTest;
}

#include "tst_linereadpace.moc"
