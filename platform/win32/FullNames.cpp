// Full names of files through the system's own rule, and the full names that the reports give.
#include "platform/win32/FullNames.h"

#include <windows.h>

#include <string_view>

#include "platform/SysUtils.h"
#include "platform/win32/LongPaths.h"
#include "platform/win32/Wide.h"

// The back end's own helpers, by their plain names.
using namespace Win32Backend;

std::wstring Win32Backend::FullNames::Full(const std::wstring& Name)
{
    if (Name.empty())
        return Name;
    // The length the system asks for includes the ending null; another thread may change the
    // current folder between two calls, so the size is asked again until the name fits.
    std::wstring Result(MAX_PATH, L'\0');
    for (;;) {
        const DWORD Length = GetFullPathNameW(Name.c_str(), static_cast<DWORD>(Result.size()),
                                              Result.data(), nullptr);
        if (Length == 0)
            return Name;
        if (Length < Result.size()) {
            Result.resize(Length);
            return Result;
        }
        Result.resize(Length);
    }
}

std::wstring Win32Backend::FullNames::ForSystem(const std::wstring& Name)
{
    if (std::wstring_view(Name).substr(0, 4) == std::wstring_view(LR"(\\?\)"))
        return Name;
    return LongPaths::ExtendedWhereNeeded(Full(Name));
}

std::string ExpandFileName(const std::string& FileName)
{
    return Narrow(FullNames::Full(Widen(FileName)));
}
