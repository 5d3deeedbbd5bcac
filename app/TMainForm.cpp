/*
 * Builds the main window as a fixed strip: the menu, two tool bars holding the port, speed, line
 * and console-input controls, and a status line carrying a hidden progress bar, a stop button and
 * three modem-line lamps. The constructor builds the widgets, wires them and the session's
 * signals, then runs FormCreate to restore the kept port and speed. The window is centred on the
 * primary screen, then moved to its kept place if a screen still shows it. FormActivate runs once,
 * at the first ShowMain. Closing ends any script, may be deferred while a download runs, and keeps
 * the window position.
 */
#include "app/TMainForm.h"

#include "app/PortBox.h"
#include "app/ScriptJob.h"
#include "app/StatusLine.h"
#include "app/StepChain.h"
#include "app/Workplace.h"
#include "commands/MenuCommands.h"
#include "resources/Pictures.h"
#include "serial/ComPortTypes.h"
#include "session/RemoteService.h"
#include "version/Version.h"
#include "windows/base/ModalForm.h"
#include "windows/base/Vcl.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QToolBar>
#include <QToolButton>

#include <algorithm>
#include <optional>
#include <stdexcept>

// The destructor clears this only while it still points at that window.
TMainForm* MainForm = nullptr;

namespace {

// FormCreate looks the kept speed up in this list; a rate not listed gets no entry selected and
// shows only as edit text.
const QStringList kBaudRateEntries = {"9600",  "14400", "19200", "38400",
                                      "56000", "57600", "115200"};

// Not movable, not floatable, with its toggle action disabled and no context menu, so the operator
// can neither hide nor move the bar.
QToolBar* NewToolBar(QMainWindow* window, const char* name) {
    auto* bar = new QToolBar(window);
    bar->setObjectName(QLatin1String(name));
    bar->setMovable(false);
    bar->setFloatable(false);
    bar->toggleViewAction()->setEnabled(false);
    bar->setContextMenuPolicy(Qt::PreventContextMenu);
    bar->setMinimumHeight(29);
    return bar;
}

void AddSpacer(QToolBar* bar, int width) {
    auto* gap = new QWidget(bar);
    gap->setFixedWidth(width);
    bar->addWidget(gap);
}

// A turn of the mouse wheel over the speed box would choose the next rate
// and retune the running connection; only a deliberate choice may do that.
class IgnoreWheel : public QObject {
public:
    using QObject::QObject;
    // Returns true only for wheel events, which swallows them; every other event reaches the box.
    bool eventFilter(QObject*, QEvent* event) override { return event->type() == QEvent::Wheel; }
};

// Returns the widget it was given, so it can wrap a new expression in place.
template <class W> W* Named(W* widget, const char* name, int width) {
    widget->setObjectName(QLatin1String(name));
    widget->setMinimumWidth(width);
    return widget;
}

} // namespace

// session_ is declared first in the class, so it exists before BComPort1 and Link are bound to its
// port and to itself.
TMainForm::TMainForm(const StartupOptions& options, QWidget* parent)
    : QMainWindow(parent), session_(new session::DriveSession(this)), BComPort1(session_->Port()),
      Link(*session_), options_(options) {
    setObjectName(QStringLiteral("MainForm"));
    setWindowTitle(QStringLiteral("Vornik " VORNIK_VERSION));
    setWindowIcon(resources::ProgramIcon());
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);

    // The widgets must exist before the Wire functions connect to them and before SetEditColours,
    // which skips any widget still null.
    BuildMenu();
    BuildToolBars();
    BuildStatusLine();

    // The console memo takes what is left of the fixed height: nothing.
    Memo1 = new console::ConsoleView(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setFont(QFont(QStringLiteral("Courier New"), -1));
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo1->setEnabled(false);
    Memo1->setMaximumHeight(0);
    setCentralWidget(Memo1);

    SetEditColours(false);
    WireConnection();
    WireConsole();
    WireDownload();
    WireSession();
    WireScript();

    // Must follow WireConnection, which creates the portBox_ that FormCreate fills.
    vcl::Guard([this] { FormCreate(); });

    // A fixed strip: as wide as the form asks, as tall as the fonts need.
    adjustSize();
    // The width is never below 579 pixels: a hint of 540 gives 579, while a hint of 600 stays 600.
    setFixedSize(std::max(579, sizeHint().width()), sizeHint().height());
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect frame = frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
    PlaceAsKept();
}

void TMainForm::PlaceAsKept() {
    // The kept point is used only if a frame of the current size placed there lies on some
    // available screen area; otherwise the centred place stays.
    const std::optional<QPoint> kept = workplace::WindowPosition();
    if (!kept) {
        return;
    }
    QList<QRect> screens;
    for (const QScreen* screen : QGuiApplication::screens()) {
        screens << screen->availableGeometry();
    }
    if (workplace::OnSomeScreen(QRect(*kept, frameGeometry().size()), screens)) {
        move(*kept);
    }
}

TMainForm::~TMainForm() {
    // A script not ended by closing ends here; its link goes before the
    // session it uses.
    script_.reset();
    if (MainForm == this) {
        MainForm = nullptr;
    }
}

void TMainForm::BuildToolBars() {
    ToolBar1 = NewToolBar(this, "ToolBar1");
    addToolBar(Qt::TopToolBarArea, ToolBar1);
    cbPort = Named(new PortCombo(ToolBar1), "cbPort", 79);
    cbPort->setEditable(false);
    ToolBar1->addWidget(cbPort);
    AddSpacer(ToolBar1, 8);
    cbBaudRate = Named(new QComboBox(ToolBar1), "cbBaudRate", 79);
    cbBaudRate->setEditable(true);
    cbBaudRate->setInsertPolicy(QComboBox::NoInsert);
    cbBaudRate->addItems(kBaudRateEntries);
    // The filter is parented to the box, so it is deleted with it.
    cbBaudRate->installEventFilter(new IgnoreWheel(cbBaudRate));
    // With no entry selected, the box shows 9600 as plain text until FormCreate sets the kept
    // speed.
    cbBaudRate->setCurrentIndex(-1);
    cbBaudRate->setEditText(QStringLiteral("9600"));
    ToolBar1->addWidget(cbBaudRate);
    ToolBar1->addSeparator();
    btnConnect = Named(new QPushButton(tr("连接"), ToolBar1), "btnConnect", 72);
    ToolBar1->addWidget(btnConnect);
    btnDisconnect = Named(new QPushButton(tr("断开"), ToolBar1), "btnDisconnect", 67);
    // Enabled only by EnterConnected and disabled again by EnterIdleAfterClose.
    btnDisconnect->setEnabled(false);
    ToolBar1->addWidget(btnDisconnect);
    ToolBar1->addSeparator();
    cbSetRTS = Named(new QCheckBox(tr("Set RTS"), ToolBar1), "cbSetRTS", 72);
    cbSetRTS->setChecked(true);
    cbSetRTS->setEnabled(false);
    ToolBar1->addWidget(cbSetRTS);
    cbSetDTR = Named(new QCheckBox(tr("Set DTR"), ToolBar1), "cbSetDTR", 71);
    cbSetDTR->setChecked(true);
    cbSetDTR->setEnabled(false);
    ToolBar1->addWidget(cbSetDTR);

    // The break puts ToolBar2 on a second row under ToolBar1.
    addToolBarBreak(Qt::TopToolBarArea);

    ToolBar2 = NewToolBar(this, "ToolBar2");
    addToolBar(Qt::TopToolBarArea, ToolBar2);
    AddSpacer(ToolBar2, 8);
    Edit1 = Named(new QLineEdit(ToolBar2), "Edit1", 310);
    Edit1->setFont(QFont(QStringLiteral("Courier New"), -1));
    Edit1->setEnabled(false);
    ToolBar2->addWidget(Edit1);
    ToolBar2->addSeparator();
    btnSend = Named(new QPushButton(tr("发送"), ToolBar2), "btnSend", 63);
    btnSend->setEnabled(false);
    ToolBar2->addWidget(btnSend);
    btnClear = Named(new QPushButton(tr("清除"), ToolBar2), "btnClear", 60);
    btnClear->setEnabled(false);
    ToolBar2->addWidget(btnClear);
    cbCRLF = Named(new QCheckBox(tr("CR+LF"), ToolBar2), "cbCRLF", 64);
    cbCRLF->setChecked(true);
    cbCRLF->setEnabled(false);
    ToolBar2->addWidget(cbCRLF);
    SpeedButton1 = Named(new QToolButton(ToolBar2), "SpeedButton1", 64);
    SpeedButton1->setText(tr("终端"));
    SpeedButton1->setAutoRaise(true);
    SpeedButton1->setEnabled(false);
    ToolBar2->addWidget(SpeedButton1);
}

void TMainForm::BuildStatusLine() {
    StatusBar1 = new TStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->SetSimpleText(tr("程序正常启动"));
    setStatusBar(StatusBar1);

    ProgressBar1 = new QProgressBar(StatusBar1);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    // Wide enough for the sizes, the rate and the time left.
    ProgressBar1->setFixedWidth(290);
    StatusBar1->addPermanentWidget(ProgressBar1);
    ProgressBar1->hide();
    // Shown with the progress bar; enabled while blocks are being sent.
    btnStop = new QPushButton(tr("停止"), StatusBar1);
    btnStop->setObjectName(QStringLiteral("btnStop"));
    btnStop->setEnabled(false);
    // The button is as wide as its caption plus 24 pixels, so it fits a translated caption.
    btnStop->setFixedWidth(btnStop->fontMetrics().horizontalAdvance(btnStop->text()) + 24);
    StatusBar1->addPermanentWidget(btnStop);
    btnStop->hide();

    QLabel** lamps[] = {&Image1, &Image2, &Image3};
    QLabel** labels[] = {&Label3, &Label4, &Label5};
    const char* lampNames[] = {"Image1", "Image2", "Image3"};
    const char* labelNames[] = {"Label3", "Label4", "Label5"};
    const char* captions[] = {"CTS", "DSR", "RLSD"};
    // Each pass adds a lamp and then its caption, in the order CTS, DSR, RLSD, matching Image1 to
    // Image3.
    for (int i = 0; i < 3; ++i) {
        *lamps[i] = new QLabel(StatusBar1);
        (*lamps[i])->setObjectName(QLatin1String(lampNames[i]));
        (*lamps[i])->setFixedSize(16, 10);
        *labels[i] = new QLabel(QLatin1String(captions[i]), StatusBar1);
        (*labels[i])->setObjectName(QLatin1String(labelNames[i]));
        StatusBar1->addPermanentWidget(*lamps[i]);
        StatusBar1->addPermanentWidget(*labels[i]);
    }
}

void TMainForm::FormCreate() {
    NoticeShown = false;
    portBox_->Fill(workplace::Port());
    // The speed last used, where it is one the port knows.
    QString speed = workplace::Speed();
    // An empty or unparsable kept speed falls back to 9600.
    if (!serial::BaudRateFromText(speed.toStdString())) {
        speed = QStringLiteral("9600");
    }
    // For a valid rate missing from the list, such as 250000, indexOf gives -1 and no entry is
    // selected; the next line still shows the text.
    cbBaudRate->setCurrentIndex(static_cast<int>(kBaudRateEntries.indexOf(speed)));
    cbBaudRate->setEditText(speed);
    // The session learns the rate text before any connect.
    session_->SetRateText(speed);
    SetCTSLamp(false);
    SetDSRLamp(false);
    SetRLSDLamp(false);
}

QFileDialog* TMainForm::OpenFileDialog(QFileDialog*& dialog, const QString& name,
                                       const QString& filter) {
    // Made on the first call only; later calls return the same dialog and ignore name and filter.
    if (!dialog) {
        dialog = new QFileDialog(this);
        dialog->setObjectName(name);
        dialog->setNameFilter(filter);
        dialog->setDirectory(QDir::homePath());
        dialog->setFileMode(QFileDialog::ExistingFile);
        dialog->setAcceptMode(QFileDialog::AcceptOpen);
    }
    return dialog;
}

QFileDialog* TMainForm::OpenDialog1() {
    return OpenFileDialog(openDialog_, QStringLiteral("OpenDialog1"), tr("All Files (*)"));
}

void TMainForm::ShowMain() {
    show();
    // activated_ makes FormActivate run at the first showing only, however often ShowMain is
    // called.
    if (!activated_) {
        activated_ = true;
        vcl::Guard([this] { FormActivate(); });
    }
}

void TMainForm::ShowWindowItem(std::string_view handler, vcl::ModalForm* form) {
    const commands::WindowItem* item = commands::findWindowItem(handler);
    if (!item) {
        // An unknown handler name is a programming error and throws rather than doing nothing.
        throw std::logic_error("no window item " + std::string(handler));
    }
    if (form) {
        // ShowModal blocks until the dialog closes, so the steps below are built and run only
        // afterwards.
        form->ShowModal();
    }
    std::vector<ChainStep> steps;
    if (!item->writeAfter.empty()) {
        // The write step below uses LineEnd, so it is set to CR before the step is queued.
        LineEnd = '\r';
        // The true flag marks a write step; the clearing added after it waits for that write to
        // finish.
        steps.push_back({true, [this, bytes = std::string(item->writeAfter)] { Send(bytes); }});
    }
    if (item->clearAfter) {
        AddClear(steps, *Memo1);
    }
    // RunChain gets the chain even when it is empty, that is, when the item has neither a write
    // nor a clearing.
    RunChain(*session_, std::move(steps));
}

void TMainForm::Exit1Click() {
    close();
}

void TMainForm::closeEvent(QCloseEvent* event) {
    // Closing ends the program; the port is closed when the window goes.
    EndScriptForClose();
    // While a download runs, the close is ignored and the window stays, without keeping its
    // position yet.
    if (DeferCloseForDownload()) {
        event->ignore();
        return;
    }
    // The position is kept before the base class closes the window.
    workplace::KeepWindowPosition(pos());
    QMainWindow::closeEvent(event);
}
