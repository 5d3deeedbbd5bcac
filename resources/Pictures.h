// The program's pictures. Each is painted by our own code on first use, so
// the drawing can be corrected in source; tools/render-pictures writes them
// out as PNG files. Call from the UI thread, after QGuiApplication exists.
#pragma once

#include <QIcon>
#include <QImage>

namespace resources {

// 576 x 171: a drive beside the program's name and version in the upper 89
// rows, the Russian disclaimer below. Shown by the notice window and, cut to
// its upper 89 rows, by the About box.
QImage NoticePicture();

// 581 x 312: the wiring of the level adapter between the PC's COM port and
// the drive's service connector.
QImage SchematicPicture();

// 16 x 10 modem line lamp: "ON" green, "OFF" grey.
QImage LampPicture(bool on);

// The program's icon, for windows and the desktop entry.
QIcon ProgramIcon();

} // namespace resources
