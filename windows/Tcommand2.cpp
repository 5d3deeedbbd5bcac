/*
 * Builds the command list window: a toolbar holding a row of five painted, disabled navigator
 * buttons, a read-only three-column grid with no rows that takes all spare height, and a panel of
 * three buttons at the right. The OK and Cancel clicks run their empty handlers through vcl::Guard
 * and then end the dialog as Accepted or Rejected. Button1 ends it as Rejected from its own
 * handler. The helper functions here only build widgets and keep no state.
 */
#include "windows/Tcommand2.h"

#include "windows/base/Vcl.h"

#include <QBoxLayout>
#include <QCoreApplication>
#include <QFrame>
#include <QHeaderView>
#include <QIcon>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QStyle>
#include <QTableWidget>
#include <QToolBar>
#include <QToolButton>

vcl::FormSlot<Tcommand2> command2;

namespace {

// The order matches the navButtons table in NewNavigator.
enum class Glyph { Insert, Delete, Edit, Post, Cancel };

// Draws in a 16 by 16 box with a 2 px pen: Insert is a plus through the centre 8,8 running from 3
// to 13 on both axes, and Delete is its horizontal stroke alone.
void PaintGlyph(QPainter& p, Glyph glyph, const QColor& colour) {
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(colour, 2));
    switch (glyph) {
    case Glyph::Insert:
        p.drawLine(QPointF(3, 8), QPointF(13, 8));
        p.drawLine(QPointF(8, 3), QPointF(8, 13));
        break;
    case Glyph::Delete:
        p.drawLine(QPointF(3, 8), QPointF(13, 8));
        break;
    case Glyph::Edit:
        // Only the filled triangle needs a brush; each pixmap gets a new painter, so the brush
        // does not carry over.
        p.setBrush(colour);
        p.drawPolygon(QPolygonF({QPointF(8, 4), QPointF(13, 12), QPointF(3, 12)}));
        break;
    case Glyph::Post:
        p.drawPolyline(QPolygonF({QPointF(3, 8), QPointF(7, 12), QPointF(13, 4)}));
        break;
    case Glyph::Cancel:
        p.drawLine(QPointF(4, 4), QPointF(12, 12));
        p.drawLine(QPointF(12, 4), QPointF(4, 12));
        break;
    }
}

// The navigator's small pictures, with a grey one for the disabled state
// the buttons always show.
QIcon NavigatorIcon(Glyph glyph) {
    QIcon icon;
    // Two pixmaps per icon: dark for Normal and light grey for Disabled. The Disabled one is the
    // one shown, since every button is created disabled.
    const std::pair<QIcon::Mode, QColor> modes[] = {{QIcon::Normal, QColor(0x20, 0x20, 0x20)},
                                                    {QIcon::Disabled, QColor(0xa8, 0xa8, 0xa8)}};
    for (const auto& [mode, colour] : modes) {
        QPixmap pixmap(16, 16);
        // A new QPixmap's contents are undefined, so it is cleared before drawing.
        pixmap.fill(Qt::transparent);
        QPainter p(&pixmap);
        PaintGlyph(p, glyph, colour);
        // Painting is ended before the pixmap is given to the icon.
        p.end();
        icon.addPixmap(pixmap, mode);
    }
    return icon;
}

QWidget* NewNavigator(QWidget* parent, std::array<QToolButton*, 5>& buttons) {
    struct NavButton {
        Glyph glyph;
        const char* name;
        const char* hint;
    };
    // The hints name records of the command list.
    const NavButton navButtons[] = {
        {Glyph::Insert, "nbInsert", QT_TRANSLATE_NOOP("Tcommand2", "插入记录")},
        {Glyph::Delete, "nbDelete", QT_TRANSLATE_NOOP("Tcommand2", "删除记录")},
        {Glyph::Edit, "nbEdit", QT_TRANSLATE_NOOP("Tcommand2", "编辑记录")},
        {Glyph::Post, "nbPost", QT_TRANSLATE_NOOP("Tcommand2", "提交编辑")},
        {Glyph::Cancel, "nbCancel", QT_TRANSLATE_NOOP("Tcommand2", "取消编辑")}};
    auto* navigator = new QWidget(parent);
    navigator->setObjectName(QStringLiteral("DBNavigator1"));
    auto* row = new QHBoxLayout(navigator);
    row->setContentsMargins(0, 0, 0, 0);
    // No margins or spacing: five 24 px buttons make a 120 px row.
    row->setSpacing(0);
    // buttons.size() is 5 and the table has five entries, so slot i gets table entry i.
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        auto* button = new QToolButton(navigator);
        button->setObjectName(QLatin1String(navButtons[i].name));
        button->setIcon(NavigatorIcon(navButtons[i].glyph));
        // Translated here with the same context the strings were marked with in the table.
        button->setToolTip(QCoreApplication::translate("Tcommand2", navButtons[i].hint));
        button->setAutoRaise(true);
        button->setFixedSize(24, 24);
        button->setEnabled(false);
        row->addWidget(button);
        buttons[i] = button;
    }
    return navigator;
}

QTableWidget* NewGrid(QWidget* parent) {
    auto* grid = new QTableWidget(0, 3, parent);
    grid->setObjectName(QStringLiteral("DBGrid1"));
    grid->setHorizontalHeaderLabels({
        //: Column: the name of a command in the command list (field NAME).
        QCoreApplication::translate("Tcommand2", "队列名"),
        //: Column: the command text sent to the drive (field COMAND).
        QCoreApplication::translate("Tcommand2", "队列"),
        //: Column: the drive's command level the command needs (field UROVEN).
        QCoreApplication::translate("Tcommand2", "水平"),
    });
    const int widths[] = {175, 142, 49};
    // A title longer than its column (a translation) widens the column.
    QHeaderView* header = grid->horizontalHeader();
    // The header margin counts once per side. With a margin of 4, margins is 8, and a 60 px title
    // gives the third column max(49, 68) = 68 px.
    const int margins = 2 * header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
    for (int column = 0; column < 3; ++column) {
        const QString title = grid->horizontalHeaderItem(column)->text();
        grid->setColumnWidth(
            column,
            std::max(widths[column], header->fontMetrics().horizontalAdvance(title) + margins));
    }
    // Fixed sizes, no highlighted titles and no edit triggers keep the operator from resizing or
    // editing the grid.
    grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    grid->horizontalHeader()->setHighlightSections(false);
    grid->verticalHeader()->setMinimumWidth(11);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    return grid;
}

QPushButton* NewButton(QWidget* parent, const char* name, const QString& caption) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(QLatin1String(name));
    // A longer translation widens the button; the row's stretch gives way.
    button->setFixedSize(std::max(75, button->sizeHint().width()), 25);
    return button;
}

} // namespace

Tcommand2::Tcommand2(QWidget* parent) : vcl::ModalForm(BorderIcons::CloseBox, parent) {
    setObjectName(QStringLiteral("command2"));
    //: Window title: the list of named commands.
    setWindowTitle(tr("工作于队列"));

    ToolBar1 = new QToolBar(this);
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    ToolBar1->setMovable(false);
    ToolBar1->setFloatable(false);
    ToolBar1->addSeparator();
    DBNavigator1 = NewNavigator(ToolBar1, NavigatorButtons);
    ToolBar1->addWidget(DBNavigator1);

    DBGrid1 = NewGrid(this);

    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFrameShape(QFrame::NoFrame);
    //: Button: adds a command to the list.
    OKBtn = NewButton(Panel1, "OKBtn", tr("增加"));
    //: Button: saves the list.
    CancelBtn = NewButton(Panel1, "CancelBtn", tr("保存"));
    Button1 = NewButton(Panel1, "Button1", tr("关闭"));
    // The leading stretch pushes the three buttons to the right edge.
    auto* buttons = new QHBoxLayout(Panel1);
    buttons->setContentsMargins(8, 8, 8, 8);
    buttons->addStretch();
    buttons->addWidget(OKBtn);
    buttons->addWidget(CancelBtn);
    buttons->addWidget(Button1);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(ToolBar1);
    // Stretch 1 gives the grid all extra height; the toolbar and panel keep their own.
    column->addWidget(DBGrid1, 1);
    column->addWidget(Panel1);

    SetDefaultButton(OKBtn);
    // The cancel role goes to the "保存" button, not to "关闭".
    SetCancelButton(CancelBtn);
    connect(OKBtn, &QPushButton::clicked, this, [this] {
        vcl::Guard([this] { OKBtnClick(); });
        // done follows the guarded call in the same lambda, so the result does not depend on the
        // handler, which is empty.
        done(QDialog::Accepted);
    });
    connect(CancelBtn, &QPushButton::clicked, this, [this] {
        vcl::Guard([this] { CancelBtnClick(); });
        done(QDialog::Rejected);
    });
    connect(Button1, &QPushButton::clicked, this,
            [this] { vcl::Guard([this] { Button1Click(); }); });

    SetClientSize(400, 270);
}

void Tcommand2::Button1Click() {
    done(QDialog::Rejected);
}
