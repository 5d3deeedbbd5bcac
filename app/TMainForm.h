// The main window: a fixed strip of two tool bars and a status line under
// the menu bar, a view of the drive session (session/DriveSession.h). Its
// handlers read the controls and call the session; the session's signals
// set the enabled states, lamps, status texts and boxes. Controls are public
// under the names of the form, so that the other windows and the tests reach
// them as the handlers do. Everything here runs on the UI thread.
#pragma once

#include "app/StartupOptions.h"
#include "console/ConsoleView.h"
#include "script/ScriptTypes.h"
#include "serial/TBComPort.h"
#include "session/DriveSession.h"

#include <QMainWindow>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class QAction;
class QCheckBox;
class QComboBox;
class QFileDialog;
class QInputDialog;
class QLabel;
class QLineEdit;
class QMenu;
class QMenuBar;
class QProgressBar;
class QPushButton;
class QToolBar;
class QTimer;
class QToolButton;
class BoxFinder;
class ScriptJob;
class PortBox;
class TStatusBar;
namespace serial {
class ReceivePath;
struct HeldText;
struct SkippedText;
} // namespace serial
namespace download {
struct DownloadMember;
}
namespace sessionlog {
class SessionLog;
}
namespace remote {
struct ListenSpec;
}
namespace session {
class RemoteService;
}
namespace vcl {
class ModalForm;
}

class TMainForm : public QMainWindow {
    Q_OBJECT
    session::DriveSession* session_; // a child, made first: BComPort1 is its port

public:
    explicit TMainForm(const StartupOptions& options, QWidget* parent = nullptr);
    ~TMainForm() override;

    // Shows the window; its first showing runs FormActivate once.
    void ShowMain();

    // The caption of the menu or menu item of that form name, as specified
    // (the source text, whatever the language); empty when the menu has
    // none of that name.
    static QString MenuCaption(const QString& name);

    // --- The session, its port and the unit's globals ---
    session::DriveSession& Session() { return *session_; }
    // The session's port, for what only reads it; writes go through the
    // session.
    serial::TBComPort& BComPort1;
    // The session as the other windows write to it.
    session::LineLink& Link;
    bool NoticeShown = false;
    char LineEnd = '\r';

    // --- ToolBar1 ---
    QToolBar* ToolBar1;
    QComboBox* cbPort;
    QComboBox* cbBaudRate;
    QPushButton* btnConnect;
    QPushButton* btnDisconnect;
    QCheckBox* cbSetRTS;
    QCheckBox* cbSetDTR;

    // --- ToolBar2 ---
    QToolBar* ToolBar2;
    QLineEdit* Edit1;
    QPushButton* btnSend;
    QPushButton* btnClear;
    QCheckBox* cbCRLF;
    QToolButton* SpeedButton1;

    // --- Client area and status line ---
    console::ConsoleView* Memo1;
    TStatusBar* StatusBar1;
    QLabel* Image1; // CTS lamp
    QLabel* Image2; // DSR lamp
    QLabel* Image3; // RLSD lamp
    QLabel* Label3;
    QLabel* Label4;
    QLabel* Label5;
    QProgressBar* ProgressBar1;
    QPushButton* btnStop; // ends a running download between blocks
    // Made when first asked for: a file dialog lists its folder on threads
    // of its own, which a run that opens no file need not start.
    QFileDialog* OpenDialog1();

    // --- Menu tree: each menu, then its items (captions: TMainForm_menu.cpp) ---
    QMenuBar* MainMenu1;
    QMenu* File1;
    QAction *N36, *N25, *N27, *Open1, *Save1, *N41, *RunScript1, *StopScript1, *Exit1;
    QMenu* N10;
    QAction *N1, *N11, *N21;
    QMenu* Send1;
    QAction *N3, *N2, *N13, *N15, *N17, *N18, *N16, *N29;
    QMenu* N28;
    QAction *SelfScan1, *overley1, *CERT1, *N14, *N12, *N26, *N30, *CERT2;
    QMenu* SMART1;
    QAction *N4, *N5, *N6, *N7, *DSTShortTes1, *DSTLongTestBDSTLongTestB1;
    QMenu* N8;
    QAction *N9, *PList1, *CriticalEventLog1, *HealthLog1;
    QMenu* N31;
    QAction *N32, *N33, *N34, *N35;
    QMenu* N20;
    QAction *N22, *N24, *N23;
    QMenu* N37;
    QAction *N38, *Rending1, *N39, *N40;
    QMenu* Help1;
    QAction *N19, *About1;
    QMenu* LanguageMenu;
    QAction *LanguageZh, *LanguageEn, *LanguageRu;

    // Shows form modally for the window-opening menu item whose handler is
    // named (form may be null where the item opens none), then makes the
    // item's write and console clearing; the clearing waits for the write
    // (app/StepChain.h). A failed write ends it there.
    void ShowWindowItem(std::string_view handler, vcl::ModalForm* form);

    // --- Start-up and program end ---
    void FormCreate();
    void FormActivate();
    void Exit1Click();

    // --- Connection control ---
    void btnConnectClick();
    void btnDisconnectClick();
    void cbPortChange();
    void cbSetRTSClick();
    void cbSetDTRClick();
    void SetCTSLamp(bool on);
    void SetDSRLamp(bool on);
    void SetRLSDLamp(bool on);

    // --- Menu commands and drive set-up dialogs ---
    void N1Click();
    void N11Click();
    void N21Click();
    void N3Click();
    void N2Click();
    void N17Click();
    void N18Click();
    void SelfScan1Click();
    void N12Click();
    void N26Click();
    void N30Click();
    void CERT2Click();
    void N4Click();
    void N5Click();
    void N6Click();
    void N7Click();
    void DSTShortTes1Click();
    void DSTLongTestBDSTLongTestB1Click();
    void N9Click();
    void PList1Click();
    void CriticalEventLog1Click();
    void HealthLog1Click();
    void N38Click();
    void test1Click(); // bound to no control
    void N13Click();
    void N15Click();
    void N16Click();
    void N29Click();
    // --- Console and link speed ---
    // The operator's write, queued for the line. Raises "Ошибка записи в
    // порт" while closed or when the queue is full; while a download owns
    // the line it is refused and the status line says so.
    void Send(std::string bytes);
    void btnSendClick();
    void Edit1KeyPress(char key);
    void btnClearClick();
    void SpeedButton1Click();
    void N36Click();
    // A confirmed change of the speed box: a chosen entry, or typed text
    // confirmed by Enter or by leaving the box; once per change of value.
    void cbBaudRateChange();
    // Runs the line events the worker has handed over now rather than at the
    // next frame; the text before them follows in frames.
    void FlushReceived();
    // Test hook: both memos record the bytes handed to them from now on
    // (also those the display skips), until each is emptied.
    void RecordReceived();
    // Lines each console memo keeps (--scrollback).
    int ScrollbackLines() const { return options_.scrollback; }

    // --- Adaptive parameter and defect dialogs ---
    void N32Click();
    void N33Click();
    void N34Click();
    void N35Click();
    void Rending1Click();
    void N39Click();
    void N40Click();
    // --- Information and command list windows, hidden file items ---
    QFileDialog* SaveDialog1(); // offered for command files; nothing opens it; made as OpenDialog1
    void N19Click();
    void About1Click();
    void N22Click();
    void N24Click();
    void N23Click();
    void N27Click();
    void Open1Click();
    void Save1Click();

    // --- Interface language (TMainForm_language.cpp) ---
    // Remembers the chosen language for the next start and says so in that
    // language; the running windows keep theirs. The item of the language
    // chosen stays checked.
    void ChooseLanguage(const QString& code);
    void LanguageZhClick() { ChooseLanguage(QStringLiteral("zh")); }
    void LanguageEnClick() { ChooseLanguage(QStringLiteral("en")); }
    void LanguageRuClick() { ChooseLanguage(QStringLiteral("ru")); }

    // --- Session log (TMainForm_sessionlog.cpp) ---
    // Opens the folder of session logs in the desktop's file manager,
    // creating it when missing.
    void N41Click();
    // The log of the connection, also across a gap; null while idle and
    // with --no-log. (After a connect whose port did not open, the log made
    // for it is kept, never started, until the next connect.)
    sessionlog::SessionLog* CurrentSessionLog() const { return session_->Log(); }

    // --- Command scripts (TMainForm_script.cpp) ---
    // Asks for a *.lua file and runs it on the connected port.
    void RunScript1Click();
    // Ends the running script at once, between two writes.
    void StopScript1Click();
    // Runs the script file at path (local encoding) on the connected port:
    // the script holds the line until it ends, and the operator's writes are
    // refused meanwhile. False, with the status line saying why, when it
    // cannot start.
    bool RunScriptFile(const QString& path);
    // From the start until it ends or is stopped.
    bool ScriptRunning() const;
    QFileDialog* ScriptDialog1(); // made when first asked for

    // --- RAM download ---
    void overley1Click();
    void CERT1Click();
    // The port reported its transmitter empty (tests script it).
    void BComPort1TxEmpty() { session_->TxEmpty(); }
    void btnStopClick();
    // A download owns the port: from its opening command until it has ended.
    bool DownloadRunning() const { return session_->DownloadRunning(); }

    // --- Other programs at the drive (TMainForm_remote.cpp) ---
    // Serves the drive as --listen says; a Unix spec without a path is the
    // default socket of the port selected now. From then on the status line
    // shows how many programs are attached and the consoles note their
    // comings and goings. False with a one-line error, nothing served.
    bool ServeRemote(const remote::ListenSpec& spec, QString& error);
    QLabel* RemoteCount = nullptr; // on the status line while serving

    // The port box's list, which follows adapters as they come and go.
    PortBox* Ports() const { return portBox_; }

    // Back after a cable pull. From a lost device until it is open again or
    // the wait ends, a reconnect is pending; the session log keeps its file
    // open meanwhile (the gap is marked at the loss).
    bool ReconnectPending() const { return session_->ReconnectPending(); }

signals:
    // The port came back after a loss and is open again, on port, at the
    // same rate and lines; nothing was written to it. The session log goes
    // on in the same file from here.
    void ConnectionResumed(const QString& port);
    // The wait ended without it: the window passed, or the operator pressed
    // "连接" or chose another port or speed.
    void ReconnectAbandoned();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    // dialog, made when first asked for: a file to open, from the home folder.
    QFileDialog* OpenFileDialog(QFileDialog*& dialog, const QString& name, const QString& filter);
    QFileDialog* openDialog_ = nullptr;
    QFileDialog* scriptDialog_ = nullptr;
    QFileDialog* saveDialog_ = nullptr;
    // Moves the window where it stood when it last closed, if a screen
    // still shows that place.
    void PlaceAsKept();
    void BuildToolBars();
    void BuildStatusLine();
    void BuildMenu();
    void CheckLanguage(const QString& code);
    void WireConnection();
    void WireSession();
    // Runs the menu command of that handler name from commands/MenuCommands.h;
    // its steps after a write wait for it (app/StepChain.h).
    void RunMenuCommand(std::string_view handler);

    // Enabled state and colours of the idle (false) or connected (true)
    // state, for the controls and menus both states switch.
    void SetEditColours(bool connected);
    void SetLampsFromLines();
    void EnterIdleAfterClose();
    // Steps 7 to 13 of a connect; checkLines checks both line boxes (which
    // sets the lines), otherwise they keep their marks.
    void EnterConnected(bool checkLines);
    // The session lost the port and closed it.
    void ShowLost(const QString& message, bool waiting);
    void ShowResumed(const QString& shown);
    PortBox* portBox_ = nullptr;
    std::unique_ptr<session::PortFinder> portFinder_;
    BoxFinder* boxFinder_ = nullptr; // portFinder_, as the window sees it

    // --- Console and link speed ---
    void WireConsole();
    void AppendReceived(const serial::HeldText& held, const QString& shown);
    void SkipReceived(const serial::SkippedText& skipped);
    // Leaving the speed box: only a typed rate counts; else it shows the
    // rate in force.
    void cbBaudRateLeave();
    QString rateTyped_; // what the operator's own edits made of the box's text
    // RAM download (TMainForm_download.cpp).
    void WireDownload();
    void RunDownload(const download::DownloadMember& member);
    // The file the operator picks: its path as the bytes to open, or empty
    // when none (the dialog and the list of files it cannot show declined).
    QByteArray PickDownloadFile();
    void ShowDownloadProgress(int blocksSent, int blockCount,
                              const download::TransferProgress& progress);
    std::vector<QObject*> PortWriters() const;
    void LockPortWriters();
    void UnlockPortWriters();
    // Once per download: the controls come back, then the status line and,
    // for a failure other than a lost port, the error box; nobody waits for
    // a file any more.
    void DownloadEnded(const session::DownloadEnd& end);
    // A cancel or a stop left the drive waiting for the file: says so on
    // the status line after the text ended, and as a note in the consoles.
    void SayDriveStillWaits(const QString& ended);
    // Closing while a download runs waits for its end; true when deferred.
    bool DeferCloseForDownload();

    const download::DownloadMember* downloadMember_ = nullptr;
    QInputDialog* unshownFiles_ = nullptr; // while it asks, else null
    bool writersLocked_ = false;
    bool rtsWasEnabled_ = false;
    bool dtrWasEnabled_ = false;
    bool closeAfterDownload_ = false;

    void SessionLogFailed(const QString& message);
    void SayLineHeld(session::Refusal refusal); // who holds the line, on the status line

    // Command scripts (TMainForm_script.cpp): the job runs, the window shows.
    void WireScript();
    void SetScriptMenu();
    void ShowScriptJob(ScriptJob& job);
    void ScriptEnded(script::ScriptOutcome::Kind kind, const QString& message);
    void ScriptLinesBack(); // the line boxes and menu after a script
    // Ends the running script now (stopped, or failed with why).
    void CutScript(const QString& failedWhy = {});
    // Closing: the script stopped and its thread ended or given up on.
    void EndScriptForClose();
    std::unique_ptr<ScriptJob> script_;
    // Other programs at the drive.
    void ShowRemoteCount(int count);
    void NoteInConsoles(const QString& text);
    std::unique_ptr<session::RemoteService> remote_; // goes before the session

    StartupOptions options_;
    bool activated_ = false;
};

extern TMainForm* MainForm;
