// The system's error texts for errno values, in Russian.
#include <cerrno>

#include "platform/SysUtils.h"

// Turns an errno value into a short Russian phrase through one switch and keeps no state. The
// value comes in as an argument and errno itself is not read here, so the caller has to take it
// before another call overwrites it.
std::string SysErrorMessage(int ErrorCode)
{
    switch (ErrorCode) {
    // Zero means that no error was recorded, so the text admits an unknown cause instead of
    // reporting success.
    case 0:
        return "причина неизвестна";
    case ENOENT:
        return "такого файла или папки нет";
    case EACCES:
        return "доступ запрещён";
    case EPERM:
        return "действие не разрешено";
    case EISDIR:
        return "это папка, а не файл";
    case ENOTDIR:
        return "часть пути не является папкой";
    case ENOSPC:
        return "на диске нет места";
    case EFBIG:
        return "файл превышает допустимый размер";
    case EROFS:
        return "диск доступен только для чтения";
    case EIO:
        return "ошибка ввода-вывода на диске";
    case EMFILE:
        return "программа открыла слишком много файлов";
    case ENFILE:
        return "в системе открыто слишком много файлов";
    case ENAMETOOLONG:
        return "имя файла слишком длинное";
    case EEXIST:
        return "файл уже существует";
    case EXDEV:
        return "файл нельзя перенести на другой диск";
    case EBUSY:
        return "файл занят";
    case ENOMEM:
        return "недостаточно памяти";
    case ENXIO:
        return "такого устройства нет";
    case EINVAL:
        return "недопустимое имя файла или действие";
#ifdef ELOOP
    case ELOOP:
        return "в пути слишком много символических ссылок";
#endif
#ifdef EDQUOT
    case EDQUOT:
        return "исчерпана дисковая квота";
#endif
    // A value without a phrase still gives a text that tells it apart: 1000 ends in "с кодом
    // 1000".
    default:
        return "системная ошибка с кодом " + std::to_string(ErrorCode);
    }
}
