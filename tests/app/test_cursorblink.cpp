// The text cursor stops blinking after a quiet time and blinks again at the
// next key, click or focus change.
#include "app/CursorBlink.h"

#include <QApplication>
#include <QGuiApplication>
#include <QLineEdit>
#include <QStyleHints>
#include <QTest>

#include <memory>

using namespace std::chrono_literals;

class TestCursorBlink : public QObject {
    Q_OBJECT

    int platformFlash = 0;

    static int Flash() { return QGuiApplication::styleHints()->cursorFlashTime(); }

private slots:
    void initTestCase() {
        platformFlash = Flash();
        QVERIFY(platformFlash > 0);
    }

    void stopsWhenQuietAndResumesOnInput() {
        QLineEdit edit;
        QLineEdit other;
        edit.show();
        other.show();
        QVERIFY(QTest::qWaitForWindowExposed(&edit));
        auto timeout = std::make_unique<CursorBlinkTimeout>(nullptr, 100ms);
        qApp->installEventFilter(timeout.get());
        QCOMPARE(Flash(), platformFlash); // blinking at first
        QTRY_COMPARE(Flash(), 0);

        QTest::keyClick(&edit, Qt::Key_A);
        QCOMPARE(Flash(), platformFlash);
        QCOMPARE(edit.text(), QStringLiteral("a")); // the key is not taken
        QTRY_COMPARE(Flash(), 0);

        QTest::mouseClick(&edit, Qt::LeftButton);
        QCOMPARE(Flash(), platformFlash);
        QTRY_COMPARE(Flash(), 0);

        other.activateWindow();
        other.setFocus();
        QTRY_COMPARE(Flash(), platformFlash);

        // Input keeps it blinking: each key starts the quiet time again.
        for (int i = 0; i < 6; ++i) {
            QTest::qWait(40);
            QTest::keyClick(&other, Qt::Key_B);
            QCOMPARE(Flash(), platformFlash);
        }
        timeout.reset();
        QGuiApplication::styleHints()->setCursorFlashTime(platformFlash);
    }
};

QTEST_MAIN(TestCursorBlink)
#include "test_cursorblink.moc"
