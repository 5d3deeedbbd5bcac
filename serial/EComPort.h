// The port component's error and its fixed operator texts (UTF-8).
#pragma once

#include <stdexcept>
#include <string>

namespace serial {

class EComPort : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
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
} // namespace texts

// "Нет доступа к устройству /dev/ttyUSB0: ..." -- the user may not open it.
std::string AccessDeniedText(const std::string& device);
// The device went away while open.
std::string DeviceLostText(const std::string& device);

} // namespace serial
