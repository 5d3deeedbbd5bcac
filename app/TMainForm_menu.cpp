// The menu tree, in bar order, from one table: each entry's name, parent,
// caption, visibility and enabled state, and the handler it runs. The table
// is also the map from the form's names to their captions. The captions are
// the source texts; each is translated as its menu or item is made.
#include "app/Language.h"
#include "app/TMainForm.h"
#include "windows/base/Vcl.h"

#include <QAction>
#include <QActionGroup>
#include <QCoreApplication>
#include <QMenu>
#include <QMenuBar>

namespace {

enum Flags { Plain = 0, Hidden = 1, Disabled = 2 };

using Menu = QMenu* TMainForm::*;
using Item = QAction* TMainForm::*;
using Handler = void (TMainForm::*)();

struct MenuEntry {
    const char* name;
    Menu parent; // null: the menu bar
    Menu menu;   // set for a menu, null for an item
    Item item;   // set for an item, null for a menu
    const char* caption;
    int flags;
    Handler handler; // null: the entry runs nothing
};

using F = TMainForm;
// clang-format off
const MenuEntry kMenu[] = {
    {"File1", nullptr, &F::File1, nullptr, QT_TRANSLATE_NOOP("MainMenu", "文件"), Plain, nullptr},
    {"N36", &F::File1, nullptr, &F::N36, QT_TRANSLATE_NOOP("MainMenu", "终端窗口"), Hidden, &F::N36Click},
    //: File menu: run a command file (hidden item)
    {"N25", &F::File1, nullptr, &F::N25, QT_TRANSLATE_NOOP("MainMenu", "执行"), Hidden, nullptr},
    //: File menu: create a command file (hidden item)
    {"N27", &F::File1, nullptr, &F::N27, QT_TRANSLATE_NOOP("MainMenu", "创建"), Hidden, &F::N27Click},
    {"Open1", &F::File1, nullptr, &F::Open1, QT_TRANSLATE_NOOP("MainMenu", "打开..."), Hidden, &F::Open1Click},
    {"Save1", &F::File1, nullptr, &F::Save1, QT_TRANSLATE_NOOP("MainMenu", "保存..."), Hidden, &F::Save1Click},
    {"N41", &F::File1, nullptr, &F::N41, QT_TRANSLATE_NOOP("MainMenu", "打开会话日志文件夹"), Plain, &F::N41Click},
    {"RunScript1", &F::File1, nullptr, &F::RunScript1, QT_TRANSLATE_NOOP("MainMenu", "运行脚本…"), Disabled, &F::RunScript1Click},
    {"StopScript1", &F::File1, nullptr, &F::StopScript1, QT_TRANSLATE_NOOP("MainMenu", "停止脚本"), Disabled, &F::StopScript1Click},
    {"Exit1", &F::File1, nullptr, &F::Exit1, QT_TRANSLATE_NOOP("MainMenu", "退出"), Plain, &F::Exit1Click},

    {"N10", nullptr, &F::N10, nullptr, QT_TRANSLATE_NOOP("MainMenu", "测试"), Plain, nullptr},
    //: Switches the drive's diagnostic monitor to level T; the English in brackets is part of the caption
    {"N1", &F::N10, nullptr, &F::N1, QT_TRANSLATE_NOOP("MainMenu", "转入 \"T\" 级 (Certification test)"), Plain, &F::N1Click},
    {"N11", &F::N10, nullptr, &F::N11, QT_TRANSLATE_NOOP("MainMenu", "转入 \"1\" 级 (Verifications of Memory)"), Plain, &F::N11Click},
    {"N21", &F::N10, nullptr, &F::N21, QT_TRANSLATE_NOOP("MainMenu", "转入 \"2\" 级 (Low level commands)"), Plain, &F::N21Click},

    {"Send1", nullptr, &F::Send1, nullptr, QT_TRANSLATE_NOOP("MainMenu", "命令"), Plain, nullptr},
    {"N3", &F::Send1, nullptr, &F::N3, QT_TRANSLATE_NOOP("MainMenu", "ROM 型号与版本"), Plain, &F::N3Click},
    {"N2", &F::Send1, nullptr, &F::N2, QT_TRANSLATE_NOOP("MainMenu", "配置跳线"), Plain, &F::N2Click},
    {"N13", &F::Send1, nullptr, &F::N13, QT_TRANSLATE_NOOP("MainMenu", "工厂测试..."), Plain, &F::N13Click},
    {"N15", &F::Send1, nullptr, &F::N15, QT_TRANSLATE_NOOP("MainMenu", "选择磁头..."), Hidden | Disabled, &F::N15Click},
    {"N17", &F::Send1, nullptr, &F::N17, QT_TRANSLATE_NOOP("MainMenu", "解开主轴"), Plain, &F::N17Click},
    {"N18", &F::Send1, nullptr, &F::N18, QT_TRANSLATE_NOOP("MainMenu", "停止主轴电机"), Plain, &F::N18Click},
    {"N16", &F::Send1, nullptr, &F::N16, QT_TRANSLATE_NOOP("MainMenu", "选择驱动器类型"), Plain, &F::N16Click},
    {"N29", &F::Send1, nullptr, &F::N29, QT_TRANSLATE_NOOP("MainMenu", "记录驱动器类型"), Plain, &F::N29Click},

    {"N28", nullptr, &F::N28, nullptr, QT_TRANSLATE_NOOP("MainMenu", "操作"), Plain, nullptr},
    {"SelfScan1", &F::N28, nullptr, &F::SelfScan1, QT_TRANSLATE_NOOP("MainMenu", "启动 Seagate SELFSCAN"), Plain, &F::SelfScan1Click},
    {"overley1", &F::N28, nullptr, &F::overley1, QT_TRANSLATE_NOOP("MainMenu", "下载 ATA Overlay"), Disabled, &F::overley1Click},
    {"CERT1", &F::N28, nullptr, &F::CERT1, QT_TRANSLATE_NOOP("MainMenu", "下载 CERT 表 到 RAM"), Disabled, &F::CERT1Click},
    //: Saves (records) the drive's RAM contents; no item is bound to it
    {"N14", &F::N28, nullptr, &F::N14, QT_TRANSLATE_NOOP("MainMenu", "记录 RAM内容"), Plain, nullptr},
    {"N12", &F::N28, nullptr, &F::N12, QT_TRANSLATE_NOOP("MainMenu", "在 RAM读一个系统轨道"), Plain, &F::N12Click},
    {"N26", &F::N28, nullptr, &F::N26, QT_TRANSLATE_NOOP("MainMenu", "删除系统信息"), Plain, &F::N26Click},
    {"N30", &F::N28, nullptr, &F::N30, QT_TRANSLATE_NOOP("MainMenu", "使用备份轨道覆盖FlashROM"), Plain, &F::N30Click},
    {"CERT2", &F::N28, nullptr, &F::CERT2, QT_TRANSLATE_NOOP("MainMenu", "使用备份轨道覆盖CERT"), Plain, &F::CERT2Click},

    {"SMART1", nullptr, &F::SMART1, nullptr, QT_TRANSLATE_NOOP("MainMenu", "SMART"), Plain, nullptr},
    //: SMART menu: create a new SMART attribute set on the drive
    {"N4", &F::SMART1, nullptr, &F::N4, QT_TRANSLATE_NOOP("MainMenu", "创建新的"), Plain, &F::N4Click},
    //: SMART menu: update (refresh) the SMART attributes
    {"N5", &F::SMART1, nullptr, &F::N5, QT_TRANSLATE_NOOP("MainMenu", "升级属性"), Plain, &F::N5Click},
    //: SMART menu: update the SMART version
    {"N6", &F::SMART1, nullptr, &F::N6, QT_TRANSLATE_NOOP("MainMenu", "升级版本"), Plain, &F::N6Click},
    {"N7", &F::SMART1, nullptr, &F::N7, QT_TRANSLATE_NOOP("MainMenu", "查看属性"), Plain, &F::N7Click},
    {"DSTShortTes1", &F::SMART1, nullptr, &F::DSTShortTes1, QT_TRANSLATE_NOOP("MainMenu", "启动DST短测试"), Plain, &F::DSTShortTes1Click},
    {"DSTLongTestBDSTLongTestB1", &F::SMART1, nullptr, &F::DSTLongTestBDSTLongTestB1, QT_TRANSLATE_NOOP("MainMenu", "启动DST长测试 B"), Plain, &F::DSTLongTestBDSTLongTestB1Click},
    //: SMART menu: submenu of additional logs
    {"N8", &F::SMART1, &F::N8, nullptr, QT_TRANSLATE_NOOP("MainMenu", "附加"), Plain, nullptr},
    {"N9", &F::N8, nullptr, &F::N9, QT_TRANSLATE_NOOP("MainMenu", "G-List "), Plain, &F::N9Click},
    {"PList1", &F::N8, nullptr, &F::PList1, QT_TRANSLATE_NOOP("MainMenu", "P-List"), Plain, &F::PList1Click},
    {"CriticalEventLog1", &F::N8, nullptr, &F::CriticalEventLog1, QT_TRANSLATE_NOOP("MainMenu", "Critical Event Log"), Plain, &F::CriticalEventLog1Click},
    {"HealthLog1", &F::N8, nullptr, &F::HealthLog1, QT_TRANSLATE_NOOP("MainMenu", "Health Log"), Plain, &F::HealthLog1Click},

    //: Menu of the adaptives (the drive's adaptive parameters)
    {"N31", nullptr, &F::N31, nullptr, QT_TRANSLATE_NOOP("MainMenu", "适配"), Plain, nullptr},
    //: Adaptives: reset the adaptive parameters
    {"N32", &F::N31, nullptr, &F::N32, QT_TRANSLATE_NOOP("MainMenu", "复位参数..."), Plain, &F::N32Click},
    //: Adaptives: estimate the head/zone offsets
    {"N33", &F::N31, nullptr, &F::N33, QT_TRANSLATE_NOOP("MainMenu", "估算偏差..."), Plain, &F::N33Click},
    {"N34", &F::N31, nullptr, &F::N34, QT_TRANSLATE_NOOP("MainMenu", "查看自适应设置..."), Hidden, &F::N34Click},
    {"N35", &F::N31, nullptr, &F::N35, QT_TRANSLATE_NOOP("MainMenu", "改变自适应设置..."), Plain, &F::N35Click},

    {"N20", nullptr, &F::N20, nullptr, QT_TRANSLATE_NOOP("MainMenu", "列表"), Hidden, nullptr},
    {"N22", &F::N20, nullptr, &F::N22, QT_TRANSLATE_NOOP("MainMenu", "运行命令"), Plain, &F::N22Click},
    {"N24", &F::N20, nullptr, &F::N24, QT_TRANSLATE_NOOP("MainMenu", "删除命令"), Plain, &F::N24Click},
    {"N23", &F::N20, nullptr, &F::N23, QT_TRANSLATE_NOOP("MainMenu", "使用组工作..."), Plain, &F::N23Click},

    {"N37", nullptr, &F::N37, nullptr, QT_TRANSLATE_NOOP("MainMenu", "缺陷"), Disabled, nullptr},
    //: Defects: switch the drive into defect mode
    {"N38", &F::N37, nullptr, &F::N38, QT_TRANSLATE_NOOP("MainMenu", "开启缺陷模式"), Hidden, &F::N38Click},
    {"Rending1", &F::N37, nullptr, &F::Rending1, QT_TRANSLATE_NOOP("MainMenu", "依据缺陷扇区工作..."), Plain, &F::Rending1Click},
    //: Defects: physical (actual) read/write of sectors
    {"N39", &F::N37, nullptr, &F::N39, QT_TRANSLATE_NOOP("MainMenu", "实际读/写"), Plain, &F::N39Click},
    //: Defects: long read of a sector (read with ECC data)
    {"N40", &F::N37, nullptr, &F::N40, QT_TRANSLATE_NOOP("MainMenu", "长读扇区"), Plain, &F::N40Click},

    {"Help1", nullptr, &F::Help1, nullptr, QT_TRANSLATE_NOOP("MainMenu", "帮助"), Plain, nullptr},
    {"N19", &F::Help1, nullptr, &F::N19, QT_TRANSLATE_NOOP("MainMenu", "终端图解"), Plain, &F::N19Click},
    {"About1", &F::Help1, nullptr, &F::About1, QT_TRANSLATE_NOOP("MainMenu", "关于本程序"), Plain, &F::About1Click},
    // Bilingual in every language and the languages by their own names, so
    // that an operator who reads none of the others finds them.
    {"LanguageMenu", &F::Help1, &F::LanguageMenu, nullptr, "语言 / Language", Plain, nullptr},
    {"LanguageZh", &F::LanguageMenu, nullptr, &F::LanguageZh, "中文", Plain, &F::LanguageZhClick},
    {"LanguageEn", &F::LanguageMenu, nullptr, &F::LanguageEn, "English", Plain, &F::LanguageEnClick},
    {"LanguageRu", &F::LanguageMenu, nullptr, &F::LanguageRu, "Русский", Plain, &F::LanguageRuClick},
};
// clang-format on

} // namespace

QString TMainForm::MenuCaption(const QString& name) {
    for (const MenuEntry& entry : kMenu) {
        if (name == QLatin1String(entry.name)) {
            return QString::fromUtf8(entry.caption);
        }
    }
    return {};
}

void TMainForm::BuildMenu() {
    MainMenu1 = menuBar();
    MainMenu1->setObjectName(QStringLiteral("MainMenu1"));
    MainMenu1->setNativeMenuBar(false);

    for (const MenuEntry& entry : kMenu) {
        const QString caption = QCoreApplication::translate("MainMenu", entry.caption);
        QAction* action = nullptr;
        if (entry.menu) {
            // A menu and its item on the parent carry the name.
            QMenu* menu = entry.parent ? (this->*entry.parent)->addMenu(caption)
                                       : MainMenu1->addMenu(caption);
            menu->setObjectName(QLatin1String(entry.name));
            action = menu->menuAction();
            this->*entry.menu = menu;
        } else {
            action = (this->*entry.parent)->addAction(caption);
            this->*entry.item = action;
        }
        action->setObjectName(QLatin1String(entry.name));
        action->setVisible(!(entry.flags & Hidden));
        action->setEnabled(!(entry.flags & Disabled));
        if (const Handler handler = entry.handler) {
            connect(action, &QAction::triggered, this,
                    [this, handler] { vcl::Guard([this, handler] { (this->*handler)(); }); });
        }
    }
    // One choice of three, shown as such.
    auto* languages = new QActionGroup(this);
    for (QAction* item : {LanguageZh, LanguageEn, LanguageRu}) {
        item->setCheckable(true);
        languages->addAction(item);
    }
    CheckLanguage(language::Current());
}
