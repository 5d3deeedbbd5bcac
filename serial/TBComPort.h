// The program's one serial port: a tty opened raw at 8N1, written from one
// thread and watched by a worker thread that reports line events.
//
// Thread contract
// - The owner's thread (the one that opens and closes): SetPort, OpenPort,
//   ClosePort, SetDTRLine, SetRTSLine, ModemLines, SetTxQueueProbe,
//   SetModemLineProbe, SetHolderSearch, SetLineTap, and assigning the
//   handlers. OpenPort takes copies of the handlers: assign them before it.
// - SendText, OutputQueued and SetBaudRate: the owner's thread or one writing thread, never
//   both at once, and never while SetPort, OpenPort or ClosePort runs (the
//   owner keeps its writer idle around those).
// - Any thread: IsOpen, Port, BaudRate, OutBufSize, WorkerWakeups.
// - ReceiveText: inside OnRxChar (the worker), or on the UI thread.
// - Handlers (OnRxChar, OnTxEmpty, OnCTSChange, OnDSRChange, OnRLSDChange,
//   OnDeviceLost) run on the worker thread. They must not wait on the UI
//   thread: hand work over with a queued call. ClosePort and the destructor
//   stop and join the worker before they clear or close anything a handler
//   may still be using, so a close may meet a handler at any point.
//   An exception out of a handler ends the worker; it is reported through
//   OnDeviceLost like a lost device.
// - A device with modem lines gets a second thread that waits for them to
//   change (TIOCMIWAIT) and tells the worker, which raises the events; a
//   silent port wakes neither. That thread is stopped with a real-time signal
//   sent to it alone (SIGRTMIN+4, whose handler the port installs on first
//   use). Where the driver cannot wait, or the program already handles that
//   signal, the lines are read every 20 ms instead.
//
// Failures are raised as EComPort with the component's fixed Russian texts and
// the kind each text names (EComPort.h). A step that finds the device gone
// raises kind DeviceLost with that step's text.
#pragma once

#include "serial/ComPortTypes.h"
#include "serial/EComPort.h"
#include "serial/PortClaim.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace serial {

class LineTap;
class TComThread;
class TxQueueProbe;
class ModemLineProbe;

class TBComPort {
public:
    TBComPort();
    // Closes an open port (drops DTR and RTS first); never throws.
    ~TBComPort();
    TBComPort(const TBComPort&) = delete;
    TBComPort& operator=(const TBComPort&) = delete;

    // A bare name ("ttyUSB0") opens /dev/NAME; an absolute path opens itself,
    // a relative one ("./drive") from the working folder (DevicePath).
    // Raises "Нельзя менять свойство, пока порт открыт" while open, even for
    // the same name; the open port is left as it was.
    void SetPort(const std::string& name);
    std::string Port() const;

    // While open and different, the line is reprogrammed at once (raises
    // "Ошибка функции SetCommState" and keeps the old rate on failure); while
    // closed, it takes effect at the next OpenPort.
    void SetBaudRate(TBaudRate rate);
    TBaudRate BaudRate() const;

    // Size of the transmit queue we promise to fill at most; also the
    // download's block size.
    int OutBufSize() const { return 2048; }

    // Closed: claims Port for this process (a UUCP lock file while connected,
    // flock and TIOCEXCL, and no other program holding it: PortClaim.h), opens
    // it raw 8N1, no flow control, DTR and RTS raised, starts the worker,
    // returns true. Open: does nothing, returns true. Every failure raises
    // EComPort and leaves the port closed, its lock removed:
    //   no such path                 NoSuchPort
    //                                "Попытка открыть несуществующий COM-порт"
    //   held by another open/process Busy "Порт занят другой программой",
    //                                then ": " and who holds it where known
    //                                ("cat (PID 4242)", or the lock's holder
    //                                and "файл блокировки PATH")
    //   no permission (EACCES)       AccessDenied AccessDeniedText(device)
    //   not a tty, other open errors Setup "Ошибка функции SetupComm"
    //   line settings refused        LineSettings "Ошибка функции SetCommState"
    bool OpenPort();

    // Open: drops DTR and RTS, discards unsent output, stops and joins the
    // worker, discards unread input, restores the device's previous termios,
    // closes. Closed: nothing. Returns true. A failure of the first three
    // steps raises EComPort and leaves the port open with the worker running;
    // from then on it cannot fail. After OnDeviceLost it always succeeds:
    // steps that a gone device refuses are skipped.
    bool ClosePort();

    bool IsOpen() const { return open_.load(); }

    // Writes all of text, blocking until the device has accepted every byte,
    // bounded by 100 ms per byte plus 1000 ms. Empty text: returns 0 at once,
    // open or not. Non-empty text on a closed port, a failed write or an
    // expired limit: raises "Ошибка записи в порт", kind DeviceLost when the
    // device has gone, Write otherwise. Returns text.size().
    int SendText(std::string_view text);

    // Bytes written and not yet sent, as the driver counts them (TIOCOUTQ);
    // 0 while closed, when the driver keeps no count (a pseudo-terminal) or
    // cannot be asked. The writing thread, as SendText.
    int OutputQueued() const;

    // At most count bytes, only those already queued; never waits. Returns
    // an empty string on a closed port. A failed read raises "Ошибка чтения
    // из порта", kind DeviceLost when the device has gone, Read otherwise.
    // Bytes that OnRxChar announced and its handler did not take are dropped
    // after the handler returns, so an unread queue cannot keep the worker
    // busy; bytes that arrived meanwhile are kept for the next event.
    std::string ReceiveText(int count);

    // Bit set of ComPortTypes.h (CTS, DSR, RING, RLSD). A device without
    // modem lines (a pseudo-terminal) reports 0. Raises
    // "Ошибка функции GetCommModemStatus" on a device that has them, and on
    // a closed port.
    int ModemLines();

    // A device without modem lines accepts these without effect. Raises
    // "Ошибка функции EscapeCommFunction" on a device that has them, and on
    // a closed port.
    void SetDTRLine(bool on);
    void SetRTSLine(bool on);

    // Replaces how the worker learns whether output is still queued. Tests
    // use it to script a pending queue; the default (also for nullptr) asks
    // the driver. Only while the port is closed.
    void SetTxQueueProbe(std::shared_ptr<TxQueueProbe> probe);
    // The same for reading and waiting for the modem input lines (ModemLines
    // and the change events); the default asks the driver. Tests and
    // benchmarks use ScriptedModemLines. Only while the port is closed.
    void SetModemLineProbe(std::shared_ptr<ModemLineProbe> probe);
    // Sees every byte ReceiveText reads and SendText writes (LineTap.h);
    // nullptr: none. Kept across ClosePort and OpenPort until replaced.
    // Raises "Нельзя менять свойство, пока порт открыт" while open.
    void SetLineTap(std::shared_ptr<LineTap> tap);
    // Where OpenPort looks for other holders of the device (/proc and
    // /var/lock); tests point it at fake trees. Only while the port is closed.
    void SetHolderSearch(HolderSearch where);

    // How often the port's threads (the worker and the modem-line waiter)
    // have woken since OpenPort (0 while closed). A silent port must not
    // make it grow. Any thread.
    std::uint64_t WorkerWakeups() const;

    std::function<void(int count)> OnRxChar;
    std::function<void()> OnTxEmpty;
    std::function<void(bool state)> OnCTSChange;
    std::function<void(bool state)> OnDSRChange;
    std::function<void(bool state)> OnRLSDChange;
    // The device went away (adapter pulled, pty master closed) or the worker
    // failed. The worker has stopped and delivers nothing more; the port
    // stays "open" until ClosePort, which then succeeds. kind is DeviceLost
    // (message DeviceLostText) or WorkerFailed (message WorkerFailedText).
    std::function<void(PortError kind, const std::string& message)> OnDeviceLost;

private:
    // Stops the worker, restores the line, lets go of the device.
    void Release() noexcept;

    struct Impl;
    std::unique_ptr<Impl> d_;
    std::atomic<bool> open_{false};
};

} // namespace serial
