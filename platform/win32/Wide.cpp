// The conversions between UTF-8 and UTF-16.
#include "platform/win32/Wide.h"

#include <windows.h>

namespace Win32Backend {

std::wstring Widen(const std::string& Text)
{
    // The system's function fails on a length of 0, so empty text is answered here.
    if (Text.empty())
        return {};
    const int Size = static_cast<int>(Text.size());
    // The first call only measures. As Size is given, no ending null is counted: the two bytes of
    // "é" give a Length of 1.
    const int Length = MultiByteToWideChar(CP_UTF8, 0, Text.data(), Size, nullptr, 0);
    std::wstring Wide(static_cast<size_t>(Length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, Text.data(), Size, Wide.data(), Length);
    return Wide;
}

std::string Narrow(const std::wstring& Text)
{
    if (Text.empty())
        return {};
    const int Size = static_cast<int>(Text.size());
    // For UTF-8 the last two arguments, default character and its flag, must be null.
    const int Length =
        WideCharToMultiByte(CP_UTF8, 0, Text.data(), Size, nullptr, 0, nullptr, nullptr);
    std::string Narrow(static_cast<size_t>(Length), '\0');
    WideCharToMultiByte(CP_UTF8, 0, Text.data(), Size, Narrow.data(), Length, nullptr, nullptr);
    return Narrow;
}

} // namespace Win32Backend
