// The files among the program's resources.
#include "Win32.h"

#include <optional>
#include <string>
#include <string_view>

#include "Wide.h"
#include "platform/Backend.h"

// The back end's own helpers, by their plain names.
using namespace Win32Backend;

// The files are RCDATA resources named by their file names (resources/design.rc).
std::optional<std::string_view> Backend::ReadResource(const std::string& Name, std::string&)
{
    const HMODULE Program = GetModuleHandleW(nullptr);
    const HRSRC Found = FindResourceW(Program, Widen(Name).c_str(), MAKEINTRESOURCEW(10));
    const HGLOBAL Loaded = Found ? LoadResource(Program, Found) : nullptr;
    const void* Data = Loaded ? LockResource(Loaded) : nullptr;
    if (!Data)
        return std::nullopt;
    // A resource lies in the program's image, which stays mapped while the program runs.
    return std::string_view(static_cast<const char*>(Data), SizeofResource(Program, Found));
}
