// Decimal formatting and the folder separator, in plain C++. The full names of files are each
// system's own (platform/posix/FullNames.cpp, platform/win32/FullNames.cpp).
#include "platform/SysUtils.h"

#ifdef _WIN32
const char PathDelim = '\\';
#else
const char PathDelim = '/';
#endif

std::string IntToStr(int Value)
{
    return std::to_string(Value);
}
