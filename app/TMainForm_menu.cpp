// The menu tree, in bar order, with the captions, visibility and enabled
// state the form gives each item.
#include "app/TMainForm.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

namespace {

// A menu on the bar or inside another menu; it and its item carry the name.
template <class Parent> QMenu* NewMenu(Parent* parent, const char* name, const QString& caption) {
    auto* menu = parent->addMenu(caption);
    menu->setObjectName(QLatin1String(name));
    menu->menuAction()->setObjectName(QLatin1String(name));
    return menu;
}

enum Flags { Plain = 0, Hidden = 1, Disabled = 2 };

QAction* NewItem(QMenu* menu, const char* name, const QString& caption, int flags = Plain) {
    auto* item = menu->addAction(caption);
    item->setObjectName(QLatin1String(name));
    item->setVisible(!(flags & Hidden));
    item->setEnabled(!(flags & Disabled));
    return item;
}

} // namespace

void TMainForm::BuildMenu() {
    MainMenu1 = menuBar();
    MainMenu1->setObjectName(QStringLiteral("MainMenu1"));
    MainMenu1->setNativeMenuBar(false);

    File1 = NewMenu(MainMenu1, "File1", QStringLiteral("文件"));
    N36 = NewItem(File1, "N36", QStringLiteral("终端窗口"), Hidden);
    N25 = NewItem(File1, "N25", QStringLiteral("执行"), Hidden);
    N27 = NewItem(File1, "N27", QStringLiteral("创建"), Hidden);
    Open1 = NewItem(File1, "Open1", QStringLiteral("打开..."), Hidden);
    Save1 = NewItem(File1, "Save1", QStringLiteral("保存..."), Hidden);
    N41 = NewItem(File1, "N41", QStringLiteral("打开会话日志文件夹"));
    Exit1 = NewItem(File1, "Exit1", QStringLiteral("退出"));

    N10 = NewMenu(MainMenu1, "N10", QStringLiteral("测试"));
    N1 = NewItem(N10, "N1", QStringLiteral("转入 \"T\" 级 (Certification test)"));
    N11 = NewItem(N10, "N11", QStringLiteral("转入 \"1\" 级 (Verifications of Memory)"));
    N21 = NewItem(N10, "N21", QStringLiteral("转入 \"2\" 级 (Low level commands)"));

    Send1 = NewMenu(MainMenu1, "Send1", QStringLiteral("命令"));
    N3 = NewItem(Send1, "N3", QStringLiteral("ROM 型号与版本"));
    N2 = NewItem(Send1, "N2", QStringLiteral("配置跳线"));
    N13 = NewItem(Send1, "N13", QStringLiteral("工厂测试..."));
    N15 = NewItem(Send1, "N15", QStringLiteral("选择磁头..."), Hidden | Disabled);
    N17 = NewItem(Send1, "N17", QStringLiteral("解开主轴"));
    N18 = NewItem(Send1, "N18", QStringLiteral("停止主轴电机"));
    N16 = NewItem(Send1, "N16", QStringLiteral("选择驱动器类型"));
    N29 = NewItem(Send1, "N29", QStringLiteral("记录驱动器类型"));

    N28 = NewMenu(MainMenu1, "N28", QStringLiteral("操作"));
    SelfScan1 = NewItem(N28, "SelfScan1", QStringLiteral("启动 Seagate SELFSCAN"));
    overley1 = NewItem(N28, "overley1", QStringLiteral("下载 ATA Overlay"), Disabled);
    CERT1 = NewItem(N28, "CERT1", QStringLiteral("下载 CERT 表 到 RAM"), Disabled);
    N14 = NewItem(N28, "N14", QStringLiteral("记录 RAM内容"));
    N12 = NewItem(N28, "N12", QStringLiteral("在 RAM读一个系统轨道"));
    N26 = NewItem(N28, "N26", QStringLiteral("删除系统信息"));
    N30 = NewItem(N28, "N30", QStringLiteral("使用备份轨道覆盖FlashROM"));
    CERT2 = NewItem(N28, "CERT2", QStringLiteral("使用备份轨道覆盖CERT"));

    SMART1 = NewMenu(MainMenu1, "SMART1", QStringLiteral("SMART"));
    N4 = NewItem(SMART1, "N4", QStringLiteral("创建新的"));
    N5 = NewItem(SMART1, "N5", QStringLiteral("升级属性"));
    N6 = NewItem(SMART1, "N6", QStringLiteral("升级版本"));
    N7 = NewItem(SMART1, "N7", QStringLiteral("查看属性"));
    DSTShortTes1 = NewItem(SMART1, "DSTShortTes1", QStringLiteral("启动DST短测试"));
    DSTLongTestBDSTLongTestB1 =
        NewItem(SMART1, "DSTLongTestBDSTLongTestB1", QStringLiteral("启动DST长测试 B"));
    N8 = NewMenu(SMART1, "N8", QStringLiteral("附加"));
    N9 = NewItem(N8, "N9", QStringLiteral("G-List "));
    PList1 = NewItem(N8, "PList1", QStringLiteral("P-List"));
    CriticalEventLog1 = NewItem(N8, "CriticalEventLog1", QStringLiteral("Critical Event Log"));
    HealthLog1 = NewItem(N8, "HealthLog1", QStringLiteral("Health Log"));

    N31 = NewMenu(MainMenu1, "N31", QStringLiteral("适配"));
    N32 = NewItem(N31, "N32", QStringLiteral("复位参数..."));
    N33 = NewItem(N31, "N33", QStringLiteral("估算偏差..."));
    N34 = NewItem(N31, "N34", QStringLiteral("查看自适应设置..."), Hidden);
    N35 = NewItem(N31, "N35", QStringLiteral("改变自适应设置..."));

    N20 = NewMenu(MainMenu1, "N20", QStringLiteral("列表"));
    N20->menuAction()->setVisible(false);
    N22 = NewItem(N20, "N22", QStringLiteral("运行命令"));
    N24 = NewItem(N20, "N24", QStringLiteral("删除命令"));
    N23 = NewItem(N20, "N23", QStringLiteral("使用组工作..."));

    N37 = NewMenu(MainMenu1, "N37", QStringLiteral("缺陷"));
    N37->menuAction()->setEnabled(false);
    N38 = NewItem(N37, "N38", QStringLiteral("开启缺陷模式"), Hidden);
    Rending1 = NewItem(N37, "Rending1", QStringLiteral("依据缺陷扇区工作..."));
    N39 = NewItem(N37, "N39", QStringLiteral("实际读/写"));
    N40 = NewItem(N37, "N40", QStringLiteral("长读扇区"));

    Help1 = NewMenu(MainMenu1, "Help1", QStringLiteral("帮助"));
    N19 = NewItem(Help1, "N19", QStringLiteral("终端图解"));
    About1 = NewItem(Help1, "About1", QStringLiteral("关于本程序"));

    connect(Exit1, &QAction::triggered, this, [this] { Exit1Click(); });
}
