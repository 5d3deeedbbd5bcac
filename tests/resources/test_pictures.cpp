// The pictures are painted by code; these checks catch a painter that went
// wrong: a wrong size, an empty picture, lamps that cannot be told apart, or
// a drawing that runs into the strip the About box writes its labels over.
#include "resources/Pictures.h"

#include <QtTest>

namespace {

// Pixels inside area that differ from the colour of reference.
int CountDiffering(const QImage& image, const QRect& area, QRgb reference) {
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            count += image.pixel(x, y) != reference;
    return count;
}

struct Mean {
    double red = 0, green = 0, blue = 0;
};

Mean MeanColour(const QImage& image) {
    Mean mean;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            mean.red += qRed(pixel);
            mean.green += qGreen(pixel);
            mean.blue += qBlue(pixel);
        }
    const double pixels = double(image.width()) * image.height();
    mean.red /= pixels;
    mean.green /= pixels;
    mean.blue /= pixels;
    return mean;
}

} // namespace

class TestPictures : public QObject {
    Q_OBJECT

private slots:
    void sizes_data() {
        QTest::addColumn<QImage>("image");
        QTest::addColumn<QSize>("size");
        QTest::newRow("notice") << resources::NoticePicture() << QSize(576, 171);
        QTest::newRow("schematic") << resources::SchematicPicture() << QSize(581, 312);
        QTest::newRow("lamp on") << resources::LampPicture(true) << QSize(16, 10);
        QTest::newRow("lamp off") << resources::LampPicture(false) << QSize(16, 10);
    }

    // The windows place these pictures unscaled by exact pixel positions,
    // and they are opaque like the bitmaps they stand for.
    void sizes() {
        QFETCH(QImage, image);
        QFETCH(QSize, size);
        QCOMPARE(image.size(), size);
        QVERIFY(!image.hasAlphaChannel());
    }

    void lampsShowTheLineState() {
        const QImage on = resources::LampPicture(true);
        const QImage off = resources::LampPicture(false);
        QVERIFY(on != off);

        const Mean lit = MeanColour(on);
        QVERIFY2(lit.green > lit.red + 40 && lit.green > lit.blue + 40, "ON is not green");

        for (int y = 0; y < off.height(); ++y)
            for (int x = 0; x < off.width(); ++x) {
                const QRgb pixel = off.pixel(x, y);
                QVERIFY2(qAbs(qRed(pixel) - qGreen(pixel)) <= 8 &&
                             qAbs(qGreen(pixel) - qBlue(pixel)) <= 8,
                         qPrintable(QStringLiteral("OFF not grey at %1,%2").arg(x).arg(y)));
            }
    }

    // The About box shows rows 0..88 and writes its labels from x 104 at
    // y 80; the notice window shows the whole picture.
    void noticeFitsTheAboutBox() {
        const QImage notice = resources::NoticePicture();
        const QRgb background = notice.pixel(0, 0);
        const QRect upper(0, 0, 576, 89);
        const QRect lower(0, 89, 576, 171 - 89);
        QVERIFY2(CountDiffering(notice, upper, background) > upper.width() * upper.height() / 20,
                 "the upper part that the About box shows is nearly blank");
        QVERIFY2(CountDiffering(notice, lower, background) > lower.width() * lower.height() / 20,
                 "the disclaimer part is nearly blank");
        QCOMPARE(CountDiffering(notice, QRect(104, 78, 576 - 104, 11), background), 0);
    }

    void schematicIsDrawn() {
        const QImage schematic = resources::SchematicPicture();
        const QRgb background = schematic.pixel(0, schematic.height() - 1);
        // Every quarter carries part of the circuit.
        for (int quarter = 0; quarter < 4; ++quarter) {
            const QRect area((quarter % 2) * 290, (quarter / 2) * 156, 290, 156);
            QVERIFY2(CountDiffering(schematic, area, background) >
                         area.width() * area.height() / 50,
                     qPrintable(QStringLiteral("quarter %1 is nearly blank").arg(quarter)));
        }
    }

    void iconHasEverySize_data() {
        QTest::addColumn<int>("side");
        for (int side : {16, 32, 48, 64, 128, 256})
            QTest::addRow("%d", side) << side;
    }

    void iconHasEverySize() {
        QFETCH(int, side);
        const QImage image = resources::ProgramIcon().pixmap(QSize(side, side)).toImage();
        QCOMPARE(image.size(), QSize(side, side));
        int opaque = 0;
        for (int y = 0; y < side; ++y)
            for (int x = 0; x < side; ++x)
                opaque += qAlpha(image.pixel(x, y)) == 255;
        QVERIFY2(opaque > side * side / 2, "the icon is mostly empty");
    }
};

QTEST_MAIN(TestPictures)
#include "test_pictures.moc"
