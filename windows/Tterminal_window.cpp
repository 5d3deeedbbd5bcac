/*
 * Builds the terminal window, a resizable console with an input line, a send button, a clear
 * button, a close button and a hidden find field. Typed lines go to History and then to the drive
 * with a CR. Ctrl+Z and Ctrl+C go to the link that Link() returns at the moment of the key press.
 * PlaceControls derives every control's rectangle from the current size minus the design size, and
 * it runs on construction, resize and show. Size, place and the open-on-connect choice go through
 * ProgramSettings. OpenBeside sets beside_, and the next showEvent uses it once to place the
 * window next to another one.
 */
#include "windows/Tterminal_window.h"

#include "windows/base/ConsoleKeys.h"
#include "windows/base/Vcl.h"

#include <QAction>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFrame>
#include <QGuiApplication>
#include <QLineEdit>
#include <QScreen>
#include <QSettings>
#include <QShortcut>
#include <QToolButton>

Tterminal_window* terminal_window = nullptr;

namespace {

// Design size of the form; PlaceControls measures growth from it, and it is also the smallest size
// allowed.
constexpr int kFormWidth = 313;
constexpr int kFormHeight = 256;
const char* const kGeometryKey = "terminal_window/geometry";
const char* const kOpenOnConnectKey = "terminal_window/open_on_connect";
const char* const kHistoryKey = "terminal_window/history";

// Auto-raise draws the button flat until the pointer is over it.
QToolButton* NewSpeedButton(QWidget* parent, const char* name, const QString& caption) {
    auto* button = new QToolButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setText(caption);
    button->setAutoRaise(true);
    return button;
}

// The laid-out width, or the text's own where that is wider.
int FitWidth(QToolButton* button, int width) {
    return std::max(width, button->sizeHint().width());
}

// Each call opens the same user-scope settings store, so a value written through one instance can
// be read through the next.
QSettings ProgramSettings() {
    return QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("vornik"),
                     QStringLiteral("vornik"));
}

// The drive's tables line up only in a fixed pitch. The system's fixed font
// is that where fontconfig knows "monospace"; elsewhere any installed
// fixed-pitch family serves.
QFont FixedPitchFont() {
    QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    fixed.setStyleHint(QFont::TypeWriter);
    fixed.setFixedPitch(true);
    // QFontInfo reports the font actually resolved; if that is not fixed pitch, the first
    // fixed-pitch family in database order is taken, and with none the font is returned as it was.
    if (!QFontInfo(fixed).fixedPitch()) {
        for (const QString& family : QFontDatabase::families()) {
            if (QFontDatabase::isFixedPitch(family)) {
                fixed.setFamily(family);
                break;
            }
        }
    }
    return fixed;
}

} // namespace

Tterminal_window::Tterminal_window(QWidget* parent)
    : vcl::LinkedForm(BorderIcons::CloseBox, parent) {
    setObjectName(QStringLiteral("terminal_window"));
    setWindowTitle(tr("终端窗口"));

    Bevel1 = new QFrame(this);
    Bevel1->setObjectName(QStringLiteral("Bevel1"));
    Bevel1->setFrameShape(QFrame::Box);
    Bevel1->setFrameShadow(QFrame::Sunken);

    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    //: Button: sends the input line to the drive.
    SpeedButton1 = NewSpeedButton(this, "SpeedButton1", tr("发送"));

    Memo1 = new console::ConsoleView(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo1->setFont(FixedPitchFont());
    Memo1->SetInputLine(Edit1);
    //: Shown in the empty console; Ctrl+Z stays as it is.
    Memo1->SetHint(tr("按 Ctrl+Z 唤醒驱动器"));
    OpenOnConnect = new QAction(tr("连接时打开终端窗口"), this);
    OpenOnConnect->setCheckable(true);
    // With no saved value the window opens on connect by default.
    OpenOnConnect->setChecked(
        ProgramSettings().value(QLatin1String(kOpenOnConnectKey), true).toBool());
    // Each toggle is stored at once, so the choice holds across runs.
    connect(OpenOnConnect, &QAction::toggled, this,
            [](bool on) { ProgramSettings().setValue(QLatin1String(kOpenOnConnectKey), on); });
    Memo1->AddMenuAction(OpenOnConnect);
    History = new vcl::InputHistory(Edit1, QLatin1String(kHistoryKey));

    //: Button: clears the console (the text the drive sent); it cancels nothing.
    SpeedButton2 = NewSpeedButton(this, "SpeedButton2", tr("取消"));
    SpeedButton3 = NewSpeedButton(this, "SpeedButton3", tr("关闭"));

    FindEdit = new QLineEdit(this);
    FindEdit->setObjectName(QStringLiteral("FindEdit"));
    //: Placeholder of the search field over the console.
    FindEdit->setPlaceholderText(tr("查找"));
    FindEdit->setToolTip(tr("Enter: 下一个  Shift+Enter: 上一个  Esc: 关闭"));
    FindEdit->hide();

    connect(SpeedButton1, &QToolButton::clicked, this,
            [this] { vcl::Guard([this] { SpeedButton1Click(); }); });
    connect(Edit1, &QLineEdit::returnPressed, this,
            [this] { vcl::Guard([this] { Edit1KeyPress('\r'); }); });
    // The lambda is called on each key press, so the keys always use the current link, or none.
    vcl::InstallConsoleKeys(Edit1, [this] { return Link(); });
    connect(SpeedButton2, &QToolButton::clicked, this,
            [this] { vcl::Guard([this] { SpeedButton2Click(); }); });
    connect(SpeedButton3, &QToolButton::clicked, this,
            [this] { vcl::Guard([this] { SpeedButton3Click(); }); });

    connect(Memo1, &console::ConsoleView::FindRequested, this, [this] { ShowFind(); });
    auto* find = new QShortcut(QKeySequence::Find, this);
    connect(find, &QShortcut::activated, this, [this] { ShowFind(); });
    connect(FindEdit, &QLineEdit::returnPressed, this,
            [this] { FindNext(QGuiApplication::keyboardModifiers().testFlag(Qt::ShiftModifier)); });
    auto* closeFind = new QShortcut(QKeySequence(Qt::Key_Escape), FindEdit);
    // A widget shortcut fires only while FindEdit has focus, so Esc elsewhere keeps its meaning
    // for the dialog.
    closeFind->setContext(Qt::WidgetShortcut);
    connect(closeFind, &QShortcut::activated, this, [this] {
        FindEdit->hide();
        Memo1->setFocus();
    });

    // Placed by PlaceControls below, which fits the buttons to their texts.
    setFixedSize(kFormWidth, kFormHeight);
    // Centres at the design size first; the limits are lifted afterwards, so the window can grow
    // but never shrink below that size.
    CentreOnScreen();
    setMinimumSize(kFormWidth, kFormHeight);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    // Saved geometry, when there is any, overrides the centred place; with nothing saved,
    // restoreGeometry fails and the centred place stays.
    restoreGeometry(ProgramSettings().value(QLatin1String(kGeometryKey)).toByteArray());
    PlaceControls();
}

void Tterminal_window::PlaceControls() {
    // The form's layout, anchored: what is right or below grows or moves
    // with the window. A button whose text is longer than its place grows
    // to the left, into the input line or the search field.
    const int dx = width() - kFormWidth;
    // Example: a window 100 pixels wider than the design size gives dx = 100; with a send text
    // needing 80 pixels, Edit1 is 209 + 100 - 15 = 294 wide (16..309) and SpeedButton1 starts at
    // 297 + 100 - 80 = 317, keeping the original 7-pixel gap.
    const int dy = height() - kFormHeight;
    const int send = FitWidth(SpeedButton1, 65);
    const int clear = FitWidth(SpeedButton2, 70);
    const int close = FitWidth(SpeedButton3, 70);
    Bevel1->setGeometry(8, 8, 297 + dx, 209 + dy);
    Edit1->setGeometry(16, 16, 209 + dx - (send - 65), 21);
    SpeedButton1->setGeometry(297 + dx - send, 15, send, 23);
    Memo1->setGeometry(16, 44, 281 + dx, 169 + dy);
    SpeedButton3->setGeometry(305 + dx - close, 225 + dy, close, 25);
    // The clear button sits 5 pixels left of the close button; at design size close and clear are
    // 70, giving x = 235 and 160.
    SpeedButton2->setGeometry(SpeedButton3->x() - 5 - clear, 225 + dy, clear, 25);
    // The find field ends 6 pixels before the clear button, so at design size it is 146 wide.
    FindEdit->setGeometry(8, 227 + dy, SpeedButton2->x() - 14, 21);
}

void Tterminal_window::resizeEvent(QResizeEvent* event) {
    vcl::LinkedForm::resizeEvent(event);
    PlaceControls();
}

void Tterminal_window::hideEvent(QHideEvent* event) {
    // Saved on every hide, so the next run restores the last size and place.
    ProgramSettings().setValue(QLatin1String(kGeometryKey), saveGeometry());
    vcl::LinkedForm::hideEvent(event);
}

void Tterminal_window::SetConsoleBuffer(std::shared_ptr<console::ConsoleBuffer> buffer) {
    Memo1->SetBuffer(std::move(buffer));
}

void Tterminal_window::OpenBeside(const QWidget* other) {
    // Used once by the next showEvent; FormShow is called here directly so focus goes to the input
    // line.
    beside_ = other;
    show();
    raise();
    activateWindow();
    FormShow();
}

void Tterminal_window::showEvent(QShowEvent* event) {
    vcl::LinkedForm::showEvent(event);
    // The buttons' text widths are final only once the window is polished.
    PlaceControls();
    const QWidget* other = beside_;
    // Cleared at once, so a later showing without OpenBeside keeps its own place.
    beside_ = nullptr;
    const QScreen* screen = other ? other->screen() : nullptr;
    // With no other window or screen the position is left unchanged.
    if (!screen) {
        return;
    }
    const QRect free = screen->availableGeometry();
    const QRect busy = other->frameGeometry();
    const QSize size = frameGeometry().size();
    // Three candidates touch the other window's frame: below it, to its right, to its left.
    const QRect below(QPoint(busy.left(), busy.bottom() + 1), size);
    const QRect right(QPoint(busy.right() + 1, busy.top()), size);
    const QRect left(QPoint(busy.left() - size.width(), busy.top()), size);
    // The first candidate that lies wholly inside the available area wins.
    for (const QRect& place : {below, right, left}) {
        if (free.contains(place)) {
            move(place.topLeft());
            return;
        }
    }
    // Nowhere whole: below, as much as the screen shows.
    move(std::clamp(below.left(), free.left(), std::max(free.left(), free.right() - size.width())),
         std::min(below.top(), free.bottom() - 40));
}

void Tterminal_window::FormShow() {
    Edit1->setFocus();
}

void Tterminal_window::SpeedButton1Click() {
    // Reached only while connected, so the open flag is not tested.
    History->Add(Edit1->text());
    // Line and CR go out as one write.
    SendToDrive({vcl::ToBytes(Edit1->text()) + '\r'});
    Edit1->clear();
    Edit1->setFocus();
}

void Tterminal_window::Edit1KeyPress(char key) {
    // Only CR acts; any other character is ignored here.
    if (key == '\r') {
        SpeedButton1Click();
    }
}

void Tterminal_window::SpeedButton2Click() {
    Memo1->clear();
}

void Tterminal_window::SpeedButton3Click() {
    done(QDialog::Rejected);
}

void Tterminal_window::ShowFind() {
    FindEdit->show();
    FindEdit->setFocus();
    FindEdit->selectAll();
}

bool Tterminal_window::FindNext(bool backwards) {
    const QString text = FindEdit->text();
    // An empty search leaves the field's colour as it was and reports no match.
    if (text.isEmpty()) {
        return false;
    }
    const bool found = Memo1->Find(text, backwards);
    QPalette palette = FindEdit->palette();
    palette.setColor(QPalette::Base,
                     found ? QPalette().color(QPalette::Base) : QColor(255, 220, 220));
    FindEdit->setPalette(palette);
    return found;
}
