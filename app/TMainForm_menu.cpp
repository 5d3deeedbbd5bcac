// The menu tree, in bar order, from one table: each entry's name, parent,
// caption, visibility and enabled state, and the handler it runs. The table
// is also the map from the form's names to their captions.
#include "app/TMainForm.h"
#include "windows/base/Vcl.h"

#include <QAction>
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
    {"File1", nullptr, &F::File1, nullptr, "文件", Plain, nullptr},
    {"N36", &F::File1, nullptr, &F::N36, "终端窗口", Hidden, &F::N36Click},
    {"N25", &F::File1, nullptr, &F::N25, "执行", Hidden, nullptr},
    {"N27", &F::File1, nullptr, &F::N27, "创建", Hidden, &F::N27Click},
    {"Open1", &F::File1, nullptr, &F::Open1, "打开...", Hidden, &F::Open1Click},
    {"Save1", &F::File1, nullptr, &F::Save1, "保存...", Hidden, &F::Save1Click},
    {"N41", &F::File1, nullptr, &F::N41, "打开会话日志文件夹", Plain, &F::N41Click},
    {"RunScript1", &F::File1, nullptr, &F::RunScript1, "运行脚本…", Disabled, &F::RunScript1Click},
    {"StopScript1", &F::File1, nullptr, &F::StopScript1, "停止脚本", Disabled, &F::StopScript1Click},
    {"Exit1", &F::File1, nullptr, &F::Exit1, "退出", Plain, &F::Exit1Click},

    {"N10", nullptr, &F::N10, nullptr, "测试", Plain, nullptr},
    {"N1", &F::N10, nullptr, &F::N1, "转入 \"T\" 级 (Certification test)", Plain, &F::N1Click},
    {"N11", &F::N10, nullptr, &F::N11, "转入 \"1\" 级 (Verifications of Memory)", Plain, &F::N11Click},
    {"N21", &F::N10, nullptr, &F::N21, "转入 \"2\" 级 (Low level commands)", Plain, &F::N21Click},

    {"Send1", nullptr, &F::Send1, nullptr, "命令", Plain, nullptr},
    {"N3", &F::Send1, nullptr, &F::N3, "ROM 型号与版本", Plain, &F::N3Click},
    {"N2", &F::Send1, nullptr, &F::N2, "配置跳线", Plain, &F::N2Click},
    {"N13", &F::Send1, nullptr, &F::N13, "工厂测试...", Plain, &F::N13Click},
    {"N15", &F::Send1, nullptr, &F::N15, "选择磁头...", Hidden | Disabled, &F::N15Click},
    {"N17", &F::Send1, nullptr, &F::N17, "解开主轴", Plain, &F::N17Click},
    {"N18", &F::Send1, nullptr, &F::N18, "停止主轴电机", Plain, &F::N18Click},
    {"N16", &F::Send1, nullptr, &F::N16, "选择驱动器类型", Plain, &F::N16Click},
    {"N29", &F::Send1, nullptr, &F::N29, "记录驱动器类型", Plain, &F::N29Click},

    {"N28", nullptr, &F::N28, nullptr, "操作", Plain, nullptr},
    {"SelfScan1", &F::N28, nullptr, &F::SelfScan1, "启动 Seagate SELFSCAN", Plain, &F::SelfScan1Click},
    {"overley1", &F::N28, nullptr, &F::overley1, "下载 ATA Overlay", Disabled, &F::overley1Click},
    {"CERT1", &F::N28, nullptr, &F::CERT1, "下载 CERT 表 到 RAM", Disabled, &F::CERT1Click},
    {"N14", &F::N28, nullptr, &F::N14, "记录 RAM内容", Plain, nullptr},
    {"N12", &F::N28, nullptr, &F::N12, "在 RAM读一个系统轨道", Plain, &F::N12Click},
    {"N26", &F::N28, nullptr, &F::N26, "删除系统信息", Plain, &F::N26Click},
    {"N30", &F::N28, nullptr, &F::N30, "使用备份轨道覆盖FlashROM", Plain, &F::N30Click},
    {"CERT2", &F::N28, nullptr, &F::CERT2, "使用备份轨道覆盖CERT", Plain, &F::CERT2Click},

    {"SMART1", nullptr, &F::SMART1, nullptr, "SMART", Plain, nullptr},
    {"N4", &F::SMART1, nullptr, &F::N4, "创建新的", Plain, &F::N4Click},
    {"N5", &F::SMART1, nullptr, &F::N5, "升级属性", Plain, &F::N5Click},
    {"N6", &F::SMART1, nullptr, &F::N6, "升级版本", Plain, &F::N6Click},
    {"N7", &F::SMART1, nullptr, &F::N7, "查看属性", Plain, &F::N7Click},
    {"DSTShortTes1", &F::SMART1, nullptr, &F::DSTShortTes1, "启动DST短测试", Plain, &F::DSTShortTes1Click},
    {"DSTLongTestBDSTLongTestB1", &F::SMART1, nullptr, &F::DSTLongTestBDSTLongTestB1, "启动DST长测试 B", Plain, &F::DSTLongTestBDSTLongTestB1Click},
    {"N8", &F::SMART1, &F::N8, nullptr, "附加", Plain, nullptr},
    {"N9", &F::N8, nullptr, &F::N9, "G-List ", Plain, &F::N9Click},
    {"PList1", &F::N8, nullptr, &F::PList1, "P-List", Plain, &F::PList1Click},
    {"CriticalEventLog1", &F::N8, nullptr, &F::CriticalEventLog1, "Critical Event Log", Plain, &F::CriticalEventLog1Click},
    {"HealthLog1", &F::N8, nullptr, &F::HealthLog1, "Health Log", Plain, &F::HealthLog1Click},

    {"N31", nullptr, &F::N31, nullptr, "适配", Plain, nullptr},
    {"N32", &F::N31, nullptr, &F::N32, "复位参数...", Plain, &F::N32Click},
    {"N33", &F::N31, nullptr, &F::N33, "估算偏差...", Plain, &F::N33Click},
    {"N34", &F::N31, nullptr, &F::N34, "查看自适应设置...", Hidden, &F::N34Click},
    {"N35", &F::N31, nullptr, &F::N35, "改变自适应设置...", Plain, &F::N35Click},

    {"N20", nullptr, &F::N20, nullptr, "列表", Hidden, nullptr},
    {"N22", &F::N20, nullptr, &F::N22, "运行命令", Plain, &F::N22Click},
    {"N24", &F::N20, nullptr, &F::N24, "删除命令", Plain, &F::N24Click},
    {"N23", &F::N20, nullptr, &F::N23, "使用组工作...", Plain, &F::N23Click},

    {"N37", nullptr, &F::N37, nullptr, "缺陷", Disabled, nullptr},
    {"N38", &F::N37, nullptr, &F::N38, "开启缺陷模式", Hidden, &F::N38Click},
    {"Rending1", &F::N37, nullptr, &F::Rending1, "依据缺陷扇区工作...", Plain, &F::Rending1Click},
    {"N39", &F::N37, nullptr, &F::N39, "实际读/写", Plain, &F::N39Click},
    {"N40", &F::N37, nullptr, &F::N40, "长读扇区", Plain, &F::N40Click},

    {"Help1", nullptr, &F::Help1, nullptr, "帮助", Plain, nullptr},
    {"N19", &F::Help1, nullptr, &F::N19, "终端图解", Plain, &F::N19Click},
    {"About1", &F::Help1, nullptr, &F::About1, "关于本程序", Plain, &F::About1Click},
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
        const QString caption = QString::fromUtf8(entry.caption);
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
}
