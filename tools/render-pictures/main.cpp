// vornik-render-pictures OUTDIR: writes the program's pictures as PNG files,
// so they can be looked at and checked after a change to their painting code.
#include "resources/Pictures.h"

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>

#include <cstdio>

namespace {

bool Save(const QImage& image, const QDir& dir, const QString& name) {
    const QString path = dir.filePath(name);
    if (image.save(path, "PNG"))
        return true;
    std::fprintf(stderr, "vornik-render-pictures: cannot write %s\n", qPrintable(path));
    return false;
}

} // namespace

int main(int argc, char** argv) {
    // Needs no display: the pictures are painted into images.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);

    if (argc != 2) {
        std::fprintf(stderr, "usage: vornik-render-pictures OUTDIR\n");
        return 2;
    }
    const QDir dir(QString::fromLocal8Bit(argv[1]));
    if (!dir.mkpath(QStringLiteral("."))) {
        std::fprintf(stderr, "vornik-render-pictures: cannot create %s\n", argv[1]);
        return 1;
    }

    bool ok = Save(resources::NoticePicture(), dir, QStringLiteral("notice.png"));
    ok = Save(resources::SchematicPicture(), dir, QStringLiteral("schematic.png")) && ok;
    ok = Save(resources::LampPicture(true), dir, QStringLiteral("lamp-on.png")) && ok;
    ok = Save(resources::LampPicture(false), dir, QStringLiteral("lamp-off.png")) && ok;
    const QIcon icon = resources::ProgramIcon();
    for (int size : {16, 32, 48, 64, 128, 256}) {
        const QImage image = icon.pixmap(QSize(size, size)).toImage();
        ok = Save(image, dir, QStringLiteral("icon-%1.png").arg(size)) && ok;
    }
    return ok ? 0 : 1;
}
