// The reports of the file functions, in the same words on every system. ErrorCode is the system's
// own number, as SysErrorMessage takes it; each text names the file's full path.
#pragma once

#include <string>

#include "platform/SysUtils.h"

namespace FileErrors {

// What failed, the file's full path in quotes and the system's reason, ending in a stop. Built
// by appending: GCC 12 at -O3 takes a literal joined to a string for an overlapping copy.
inline std::string Report(const char* What, const std::string& FileName, int ErrorCode)
{
    std::string Text = What;
    Text += " \"";
    Text += ExpandFileName(FileName);
    Text += "\": ";
    Text += SysErrorMessage(ErrorCode);
    Text += '.';
    return Text;
}

[[noreturn]] inline void OpenFailed(const std::string& FileName, int ErrorCode)
{
    throw EFOpenError(Report("Не удаётся открыть файл", FileName, ErrorCode));
}

[[noreturn]] inline void OpenForWritingFailed(const std::string& FileName, int ErrorCode)
{
    throw EFOpenError(Report("Не удаётся открыть для записи файл", FileName, ErrorCode));
}

[[noreturn]] inline void ReadFailed(const std::string& FileName, int ErrorCode)
{
    throw EInOutError(Report("Не удаётся прочесть файл", FileName, ErrorCode));
}

[[noreturn]] inline void WriteFailed(const std::string& FileName, int ErrorCode)
{
    throw EInOutError(Report("Не удаётся записать файл", FileName, ErrorCode));
}

} // namespace FileErrors
