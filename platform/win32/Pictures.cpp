// The files among the program's resources.
#include "Win32.h"

#include <string>

#include "Wide.h"
#include "platform/Backend.h"

// The files are RCDATA resources named by their file names (resources/design.rc).
bool Backend::ReadResource(const std::string& Name, std::string& Bytes)
{
    const HMODULE Program = GetModuleHandleW(nullptr);
    const HRSRC Found = FindResourceW(Program, Widen(Name).c_str(), MAKEINTRESOURCEW(10));
    const HGLOBAL Loaded = Found ? LoadResource(Program, Found) : nullptr;
    const void* Data = Loaded ? LockResource(Loaded) : nullptr;
    if (!Data)
        return false;
    Bytes.assign(static_cast<const char*>(Data), SizeofResource(Program, Found));
    return true;
}
