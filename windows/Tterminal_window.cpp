#include "windows/Tterminal_window.h"

#include "windows/base/ConsoleKeys.h"
#include "windows/base/ConsoleMemo.h"
#include "windows/base/Vcl.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QFrame>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSettings>
#include <QShortcut>
#include <QTextCursor>
#include <QTextDocument>
#include <QToolButton>

Tterminal_window* terminal_window = nullptr;

namespace {

constexpr int kFormWidth = 313;
constexpr int kFormHeight = 256;
const char* const kGeometryKey = "terminal_window/geometry";

QToolButton* NewSpeedButton(QWidget* parent, const char* name, const QString& caption) {
    auto* button = new QToolButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setText(caption);
    button->setAutoRaise(true);
    return button;
}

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
    setWindowTitle(QStringLiteral("终端窗口"));

    Bevel1 = new QFrame(this);
    Bevel1->setObjectName(QStringLiteral("Bevel1"));
    Bevel1->setFrameShape(QFrame::Box);
    Bevel1->setFrameShadow(QFrame::Sunken);

    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    SpeedButton1 = NewSpeedButton(this, "SpeedButton1", QStringLiteral("发送"));

    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo1->setFont(FixedPitchFont());
    new vcl::ConsoleMemo(Memo1);

    SpeedButton2 = NewSpeedButton(this, "SpeedButton2", QStringLiteral("取消"));
    SpeedButton3 = NewSpeedButton(this, "SpeedButton3", QStringLiteral("关闭"));

    FindEdit = new QLineEdit(this);
    FindEdit->setObjectName(QStringLiteral("FindEdit"));
    FindEdit->setPlaceholderText(QStringLiteral("查找"));
    FindEdit->setToolTip(QStringLiteral("Enter: 下一个  Shift+Enter: 上一个  Esc: 关闭"));
    FindEdit->hide();

    connect(SpeedButton1, &QToolButton::clicked, this,
            [this] { vcl::Guard([this] { SpeedButton1Click(); }); });
    connect(Edit1, &QLineEdit::returnPressed, this,
            [this] { vcl::Guard([this] { Edit1KeyPress('\r'); }); });
    vcl::InstallConsoleKeys(Edit1, [this] { return Link(); });
    connect(SpeedButton2, &QToolButton::clicked, this,
            [this] { vcl::Guard([this] { SpeedButton2Click(); }); });
    connect(SpeedButton3, &QToolButton::clicked, this,
            [this] { vcl::Guard([this] { SpeedButton3Click(); }); });

    auto* find = new QShortcut(QKeySequence::Find, this);
    connect(find, &QShortcut::activated, this, [this] { ShowFind(); });
    connect(FindEdit, &QLineEdit::returnPressed, this,
            [this] { FindNext(QGuiApplication::keyboardModifiers().testFlag(Qt::ShiftModifier)); });
    auto* closeFind = new QShortcut(QKeySequence(Qt::Key_Escape), FindEdit);
    closeFind->setContext(Qt::WidgetShortcut);
    connect(closeFind, &QShortcut::activated, this, [this] {
        FindEdit->hide();
        Memo1->setFocus();
    });

    SetClientSize(kFormWidth, kFormHeight);
    setMinimumSize(kFormWidth, kFormHeight);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    restoreGeometry(ProgramSettings().value(QLatin1String(kGeometryKey)).toByteArray());
    PlaceControls();
}

void Tterminal_window::PlaceControls() {
    // The form's layout, anchored: what is right or below grows or moves
    // with the window.
    const int dx = width() - kFormWidth;
    const int dy = height() - kFormHeight;
    Bevel1->setGeometry(8, 8, 297 + dx, 209 + dy);
    Edit1->setGeometry(16, 16, 209 + dx, 21);
    SpeedButton1->setGeometry(232 + dx, 15, 65, 23);
    Memo1->setGeometry(16, 44, 281 + dx, 169 + dy);
    SpeedButton2->setGeometry(160 + dx, 225 + dy, 70, 25);
    SpeedButton3->setGeometry(235 + dx, 225 + dy, 70, 25);
    FindEdit->setGeometry(8, 227 + dy, 146 + dx, 21);
}

void Tterminal_window::resizeEvent(QResizeEvent* event) {
    vcl::LinkedForm::resizeEvent(event);
    PlaceControls();
}

void Tterminal_window::hideEvent(QHideEvent* event) {
    ProgramSettings().setValue(QLatin1String(kGeometryKey), saveGeometry());
    vcl::LinkedForm::hideEvent(event);
}

void Tterminal_window::SetScrollbackLines(int lines) {
    vcl::ConsoleMemo::Of(Memo1)->SetLineLimit(lines);
}

void Tterminal_window::FormShow() {
    Edit1->setFocus();
}

void Tterminal_window::SpeedButton1Click() {
    // Reached only while connected, so the open flag is not tested.
    SendToDrive({vcl::ToBytes(Edit1->text()) + '\r'});
    Edit1->clear();
    Edit1->setFocus();
}

void Tterminal_window::Edit1KeyPress(char key) {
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
    if (text.isEmpty()) {
        return false;
    }
    const QTextDocument::FindFlags flags =
        backwards ? QTextDocument::FindBackward : QTextDocument::FindFlags();
    bool found = Memo1->find(text, flags);
    if (!found) {
        // Round the end: from the other end once more.
        const QTextCursor before = Memo1->textCursor();
        QTextCursor from(Memo1->document());
        from.movePosition(backwards ? QTextCursor::End : QTextCursor::Start);
        Memo1->setTextCursor(from);
        found = Memo1->find(text, flags);
        if (!found) {
            Memo1->setTextCursor(before);
        }
    }
    QPalette palette = FindEdit->palette();
    palette.setColor(QPalette::Base,
                     found ? QPalette().color(QPalette::Base) : QColor(255, 220, 220));
    FindEdit->setPalette(palette);
    return found;
}
