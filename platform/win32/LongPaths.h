// Full paths in the form that Windows takes at any length, and the names beside a file: plain
// C++, so that the rules are tested on every system.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace Win32Backend::LongPaths {

// The longest path, without its ending null, that every file function of Windows takes in its
// plain form (MAX_PATH less one); a longer one must be given in the extended form "\\?\", which
// the system passes on without the limit, and without turning "/" into "\" or resolving "." and
// "..".
inline constexpr std::size_t PlainLimit = 259;

// Full: a full, normal path ("C:\games\Save.txt", "\\server\share\Save.txt"; "/" is taken for
// "\"). Gives it as it is while it is short enough, and in the extended form once it is longer:
// "\\?\C:\…", "\\?\UNC\server\share\…". A path already in an extended or device form ("\\?\",
// "\\.\") and one that is not full (relative, "C:name", "\name") are given back unchanged.
inline std::wstring ExtendedWhereNeeded(std::wstring_view Full)
{
    const bool Extended = Full.substr(0, 4) == L"\\\\?\\" || Full.substr(0, 4) == L"\\\\.\\";
    if (Extended || Full.size() <= PlainLimit)
        return std::wstring(Full);
    std::wstring Path(Full);
    for (wchar_t& Character : Path)
        if (Character == L'/')
            Character = L'\\';
    const bool Drive =
        Path.size() >= 3 && Path[1] == L':' && Path[2] == L'\\' &&
        ((Path[0] >= L'A' && Path[0] <= L'Z') || (Path[0] >= L'a' && Path[0] <= L'z'));
    const bool Network = Path.size() > 2 && Path.substr(0, 2) == L"\\\\" && Path[2] != L'\\';
    if (!Drive && !Network)
        return std::wstring(Full);
    // Built by appending: GCC 12 takes a literal joined to a string for a wrong deletion.
    std::wstring Result = L"\\\\?\\";
    if (Network) {
        Result += L"UNC";
        Path.erase(0, 1);
    }
    Result += Path;
    return Result;
}

// The name of the file Name (a name alone, without a folder) in the folder that holds File, a
// full path in the plain or the extended form: "C:\games\Save.txt" and "x.tmp" give
// "C:\games\x.tmp", "C:\Save.txt" gives "C:\x.tmp". A File without any folder gives Name alone.
inline std::wstring Beside(std::wstring_view File, std::wstring_view Name)
{
    const std::size_t Separator = File.find_last_of(L"\\/");
    std::wstring Result(Separator == std::wstring_view::npos ? std::wstring_view()
                                                             : File.substr(0, Separator + 1));
    Result += Name;
    return Result;
}

} // namespace Win32Backend::LongPaths
