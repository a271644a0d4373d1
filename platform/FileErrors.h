// The reports of the file functions, in the same words on every system. ErrorCode is the system's
// own number, as SysErrorMessage takes it; each text names the file's full path.
#pragma once

#include <string>

#include "platform/SysUtils.h"

namespace FileErrors {

inline std::string Reason(const std::string& FileName, int ErrorCode)
{
    return "\"" + ExpandFileName(FileName) + "\": " + SysErrorMessage(ErrorCode) + ".";
}

[[noreturn]] inline void OpenFailed(const std::string& FileName, int ErrorCode)
{
    throw EFOpenError("Не удаётся открыть файл " + Reason(FileName, ErrorCode));
}

[[noreturn]] inline void OpenForWritingFailed(const std::string& FileName, int ErrorCode)
{
    throw EFOpenError("Не удаётся открыть для записи файл " + Reason(FileName, ErrorCode));
}

[[noreturn]] inline void ReadFailed(const std::string& FileName, int ErrorCode)
{
    throw EInOutError("Не удаётся прочесть файл " + Reason(FileName, ErrorCode));
}

[[noreturn]] inline void WriteFailed(const std::string& FileName, int ErrorCode)
{
    throw EInOutError("Не удаётся записать файл " + Reason(FileName, ErrorCode));
}

} // namespace FileErrors
