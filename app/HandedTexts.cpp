// Texts the lower rooms hand to the main window as they are (commands/
// holds no translation calls), listed here so that the translations carry
// them; the window translates them where it shows them, under these
// contexts. tests/i18n checks that every such text has its translation.
#include <QtGlobal>

namespace {

// commands/MenuCommands.cpp: the Message and Status steps.
[[maybe_unused]] const char* const kMenuCommandTexts[] = {
    //: Status line after a level change; the quoted letter is the level
    QT_TRANSLATE_NOOP("MenuCommands", "转换到级别“T”"),
    QT_TRANSLATE_NOOP("MenuCommands", "转换到级别“1”"),
    QT_TRANSLATE_NOOP("MenuCommands", "转换到级别“2”"),
    QT_TRANSLATE_NOOP("MenuCommands", "完成后要重起硬盘！"),
    QT_TRANSLATE_NOOP("MenuCommands", "命令执行以后必须重起硬盘！"),
    QT_TRANSLATE_NOOP("MenuCommands",
                      "谦虚谨慎注意！选择 Seagate selfscan 操作，在整个测试过程，硬盘要求电源支持。"
                      "据硬盘的型号而异，操作有可能长达 72 小时。"),
};

// download/DownloadMembers.h: the status texts of the two downloads. The
// overlay's end text keeps its BEL in every language.
[[maybe_unused]] const char* const kDownloadTexts[] = {
    QT_TRANSLATE_NOOP("TMainForm", "加载 Overlay覆盖..."),
    QT_TRANSLATE_NOOP("TMainForm", "加载工厂 Overlay 覆盖\a..."),
    QT_TRANSLATE_NOOP("TMainForm", "加载 CERT Table..."),
    QT_TRANSLATE_NOOP("TMainForm", "加载工厂 CERT Table..."),
};

} // namespace
