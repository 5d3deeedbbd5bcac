#include "serial/ClaimTexts.h"

#include "serial/EComPort.h"

#include <sys/stat.h>

namespace serial {

namespace {

std::string TypeName(mode_t type) {
    switch (type) {
    case S_IFIFO:
        return "именованный канал";
    case S_IFDIR:
        return "каталог";
    case S_IFLNK:
        return "символическая ссылка";
    case S_IFCHR:
    case S_IFBLK:
        return "файл устройства";
    case S_IFSOCK:
        return "сокет";
    default:
        return "не обычный файл";
    }
}

std::string RemoveCommand(const std::string& path, mode_t type) {
    return std::string("sudo rm ") + (type == S_IFDIR ? "-r " : "") + path;
}

} // namespace

std::string InvalidLockText(const std::string& path, LockFault fault, mode_t type) {
    const std::string file = "файл блокировки " + path;
    if (fault == LockFault::Unreadable)
        return std::string(texts::kPortBusy) + ": " + file +
               " нельзя прочитать. Если программа, которая его создала, уже закрыта, удалите "
               "его: " +
               RemoveCommand(path, type);
    const std::string why = fault == LockFault::NoPid
                                ? "в нём нет номера процесса"
                                : "это " + TypeName(type) + ", а не обычный файл";
    return "Порт не открыт: " + file + " не является блокировкой (" + why +
           "), а удалить его не удалось. Удалите его: " + RemoveCommand(path, type);
}

std::string HolderScanUnfinishedText(const std::string& procRoot, std::chrono::milliseconds limit) {
    return "Порт не открыт: за " + std::to_string(limit.count()) +
           " мс не удалось проверить, не держит ли его другая программа (просмотр " + procRoot +
           " не закончился; возможно, не отвечает сетевая папка). Попробуйте подключиться позже";
}

} // namespace serial
