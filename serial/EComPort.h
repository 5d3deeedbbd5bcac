// The port component's error and its fixed operator texts (UTF-8).
#pragma once

#include <stdexcept>
#include <string>

namespace serial {

// What went wrong, beside the text shown to the operator: callers decide by
// the kind, never by the text.
enum class PortError {
    NoSuchPort,        // kNoSuchPort
    Busy,              // kPortBusy, maybe with who holds the device
    AccessDenied,      // AccessDeniedText
    Setup,             // kSetupComm: not a tty, a descriptor or thread not made
    LineSettings,      // kSetCommState
    Timeouts,          // kSetCommTimeouts
    Write,             // kWriteFailed
    Read,              // kReadFailed
    ModemStatus,       // kModemStatus
    EscapeComm,        // kEscapeComm
    Purge,             // kPurgeComm
    PropertyWhileOpen, // kPropertyWhileOpen
    Registry,          // kRegistry
    DeviceLost,        // the device went away; the text is the failed step's own
    WorkerFailed,      // WorkerFailedText
};

class EComPort : public std::runtime_error {
public:
    EComPort(PortError kind, const std::string& text) : std::runtime_error(text), kind_(kind) {}
    PortError Kind() const noexcept { return kind_; }

private:
    PortError kind_;
};

namespace texts {
inline constexpr const char* kNoSuchPort = "Попытка открыть несуществующий COM-порт";
inline constexpr const char* kPortBusy = "Порт занят другой программой";
inline constexpr const char* kSetupComm = "Ошибка функции SetupComm";
inline constexpr const char* kSetCommState = "Ошибка функции SetCommState";
inline constexpr const char* kSetCommTimeouts = "Ошибка функции SetCommTimeouts";
inline constexpr const char* kWriteFailed = "Ошибка записи в порт";
inline constexpr const char* kModemStatus = "Ошибка функции GetCommModemStatus";
inline constexpr const char* kEscapeComm = "Ошибка функции EscapeCommFunction";
inline constexpr const char* kPurgeComm = "Ошибка функции PurgeComm";
inline constexpr const char* kPropertyWhileOpen = "Нельзя менять свойство, пока порт открыт";
inline constexpr const char* kRegistry = "Ошибка обращения к системному реестру";
// ReceiveText: reading the queued bytes failed for another reason than a lost
// device (which reports DeviceLostText).
inline constexpr const char* kReadFailed = "Ошибка чтения из порта";
} // namespace texts

// OpenPort: the user may not open the device (EACCES, not in the dialout
// group). Names the device and the fix.
std::string AccessDeniedText(const std::string& device);
// The device went away while open (adapter pulled, hang-up).
std::string DeviceLostText(const std::string& device);
// The worker stopped on another failure (a handler threw, FIONREAD failed);
// reason is that failure's own text.
std::string WorkerFailedText(const std::string& device, const std::string& reason);

} // namespace serial
