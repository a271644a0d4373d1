// Decimal formatting, full file names and the system's error texts, in plain C++.
#include "platform/SysUtils.h"

#include <cerrno>
#include <filesystem>
#include <system_error>

#ifdef _WIN32
const char PathDelim = '\\';
#else
const char PathDelim = '/';
#endif

std::string IntToStr(int Value)
{
    return std::to_string(Value);
}

std::string ExpandFileName(const std::string& FileName)
{
    if (FileName.empty())
        return {};
    std::error_code Error;
    const std::filesystem::path Full = std::filesystem::absolute(FileName, Error);
    // Without a current folder (it was removed meanwhile) the name as given still says the most.
    if (Error)
        return FileName;
    return Full.lexically_normal().string();
}

std::string SysErrorMessage(int ErrorCode)
{
    switch (ErrorCode) {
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
    default:
        return "системная ошибка с кодом " + std::to_string(ErrorCode);
    }
}
