// File names as the platform's texts carry them (UTF-8) and as std::filesystem takes them, for
// the tests that make and look at files.
#pragma once

#include <filesystem>
#include <string>

// On Windows a narrow path would be read in the legacy code page; the u8 forms keep every
// character the system allows, a folder named in Cyrillic included.
inline std::filesystem::path PathFromUtf8(const std::string& Name)
{
    return std::filesystem::path(std::u8string(Name.begin(), Name.end()));
}

inline std::string Utf8FromPath(const std::filesystem::path& Path)
{
    const std::u8string Name = Path.u8string();
    return std::string(Name.begin(), Name.end());
}
