/*
 * Builds the operator texts that need the device's path spliced in; each returns a new string, and
 * the caller that raises EComPort picks the PortError.
 */
#include "serial/EComPort.h"

namespace serial {

std::string AccessDeniedText(const std::string& device) {
    return "Нет доступа к устройству " + device +
           ": у пользователя нет прав на последовательные порты. Добавьте пользователя в "
           "группу dialout (sudo usermod -aG dialout $USER) и войдите в систему заново";
}

std::string DeviceLostText(const std::string& device) {
    return "Устройство " + device + " отключено, связь через порт потеряна";
}

// reason is appended unchanged, so the failure's own text follows the port's name.
std::string WorkerFailedText(const std::string& device, const std::string& reason) {
    return "Обслуживание порта " + device + " прекращено из-за ошибки: " + reason;
}

} // namespace serial
