// The system's error texts for the codes of GetLastError, in Russian.
#include <windows.h>

#include "platform/SysUtils.h"

namespace {

// Codes that the compiler's headers may lack.
constexpr DWORD DirectoryNotSupported = 336; // ERROR_DIRECTORY_NOT_SUPPORTED
// These constants stand as case labels beside the header's macros, so each value must differ from
// every other label in the switch.
constexpr DWORD DiskQuotaExceeded = 1295;    // ERROR_DISK_QUOTA_EXCEEDED
constexpr DWORD NoSuchDevice = 433;          // ERROR_NO_SUCH_DEVICE: Wine's answer for a socket

} // namespace

// Gives a lower-case phrase without a full stop. Codes that mean the same to the user share one
// text, and a code without a text of its own falls to the default.
std::string SysErrorMessage(int ErrorCode)
{
    // The cast gives the code the unsigned type that GetLastError returns; a negative value
    // becomes a large number and ends in the default.
    switch (static_cast<DWORD>(ErrorCode)) {
    // Zero means that the system recorded no error, so the text calls the reason unknown instead
    // of reporting success.
    case ERROR_SUCCESS:
        return "причина неизвестна";
    case ERROR_FILE_NOT_FOUND:
        return "такого файла или папки нет";
    case ERROR_PATH_NOT_FOUND:
        return "такой папки нет";
    case ERROR_INVALID_DRIVE:
        return "такого диска нет";
    case ERROR_ACCESS_DENIED:
        return "доступ запрещён";
    case ERROR_SHARING_VIOLATION:
        return "файл занят другой программой";
    case ERROR_LOCK_VIOLATION:
        return "часть файла заблокирована другой программой";
    // Told apart from ERROR_DIRECTORY below: here a folder stands where a file was wanted, there
    // the folder's name is not valid.
    case DirectoryNotSupported:
        return "это папка, а не файл";
    case ERROR_DIRECTORY:
        return "недопустимое имя папки";
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
        return "на диске нет места";
    case DiskQuotaExceeded:
        return "исчерпана дисковая квота";
    case ERROR_FILE_TOO_LARGE:
        return "файл превышает допустимый размер";
    case ERROR_WRITE_PROTECT:
        return "диск защищён от записи";
    case ERROR_NOT_READY:
        return "устройство не готово";
    // A failed checksum, read, write or device request all come out as one input/output error.
    case ERROR_CRC:
    case ERROR_READ_FAULT:
    case ERROR_WRITE_FAULT:
    case ERROR_IO_DEVICE:
        return "ошибка ввода-вывода на диске";
    case ERROR_TOO_MANY_OPEN_FILES:
        return "программа открыла слишком много файлов";
    case ERROR_FILENAME_EXCED_RANGE:
        return "имя файла слишком длинное";
    case ERROR_INVALID_NAME:
    case ERROR_BAD_PATHNAME:
        return "недопустимое имя файла";
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
        return "файл уже существует";
    case ERROR_NOT_SAME_DEVICE:
        return "файл нельзя перенести на другой диск";
    case ERROR_DELETE_PENDING:
        return "файл удаляется";
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY:
        return "недостаточно памяти";
    case NoSuchDevice:
        return "такого устройства нет";
    case ERROR_NOT_SUPPORTED:
        return "действие не поддерживается";
    case ERROR_INVALID_PARAMETER:
        return "недопустимый параметр";
    // The first code concerns the network path, the second the share name; both read as a path not
    // found.
    case ERROR_BAD_NETPATH:
    case ERROR_BAD_NET_NAME:
        return "сетевой путь не найден";
    case ERROR_UNEXP_NET_ERR:
    case ERROR_NETNAME_DELETED:
        return "сетевая ошибка";
    default:
        // Keeps the number so that the error can still be looked up: 1234 gives "системная ошибка
        // с кодом 1234".
        return "системная ошибка с кодом " + std::to_string(static_cast<DWORD>(ErrorCode));
    }
}
