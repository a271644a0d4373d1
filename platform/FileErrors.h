// The reports of the file functions, in the same words on every system. ErrorCode is the system's
// own number, as SysErrorMessage takes it; each text names the file's full path.
#pragma once

#include <string>

#include "platform/SysUtils.h"

namespace FileErrors {

// What failed, the file's full path in quotes and the reason, ending in a stop. Built by
// appending: GCC 12 at -O3 takes a literal joined to a string for an overlapping copy.
inline std::string Report(const char* What, const std::string& FileName, const std::string& Why)
{
    std::string Text = What;
    Text += " \"";
    Text += ExpandFileName(FileName);
    Text += "\": ";
    Text += Why;
    Text += '.';
    return Text;
}

inline constexpr const char* Opening = "Не удаётся открыть файл";
inline constexpr const char* OpeningForWriting = "Не удаётся открыть для записи файл";

// What stands under a name that is no regular file, as its reason says it.
enum class TNotAFile
{
    Pipe,
    Socket,
    Device,
    Other
};

inline std::string Reason(TNotAFile Kind)
{
    switch (Kind) {
    case TNotAFile::Pipe:
        return "это канал, а не файл";
    case TNotAFile::Socket:
        return "это сокет, а не файл";
    case TNotAFile::Device:
        return "это устройство, а не файл";
    case TNotAFile::Other:
        break;
    }
    return "это не обычный файл";
}

[[noreturn]] inline void OpenFailed(const std::string& FileName, int ErrorCode)
{
    throw EFOpenError(Report(Opening, FileName, SysErrorMessage(ErrorCode)));
}

[[noreturn]] inline void OpenForWritingFailed(const std::string& FileName, int ErrorCode)
{
    throw EFOpenError(Report(OpeningForWriting, FileName, SysErrorMessage(ErrorCode)));
}

// A pipe, a socket or a device is neither read nor written: reading one may wait for ever, and
// what is written into one is gone.
[[noreturn]] inline void NotAFile(const char* What, const std::string& FileName, TNotAFile Kind)
{
    throw EFOpenError(Report(What, FileName, Reason(Kind)));
}

[[noreturn]] inline void ReadFailed(const std::string& FileName, int ErrorCode)
{
    throw EInOutError(Report("Не удаётся прочесть файл", FileName, SysErrorMessage(ErrorCode)));
}

[[noreturn]] inline void WriteFailed(const std::string& FileName, int ErrorCode)
{
    throw EInOutError(Report("Не удаётся записать файл", FileName, SysErrorMessage(ErrorCode)));
}

} // namespace FileErrors
