// Decimal formatting and full file names, in plain C++.
#include "platform/SysUtils.h"

#include <system_error>

#include "platform/Utf8Path.h"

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
    const std::filesystem::path Full = std::filesystem::absolute(PathFromUtf8(FileName), Error);
    // Without a current folder (it was removed meanwhile) the name as given still says the most.
    if (Error)
        return FileName;
    return Utf8FromPath(Full.lexically_normal());
}
