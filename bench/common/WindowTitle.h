// The title of an X window as its program set it (_NET_WM_NAME, UTF-8), for the benchmarks that
// watch the X server for a program's windows.
#pragma once

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <string>

// Empty for a window without one, or one that has gone meanwhile.
inline std::string WindowTitle(Display* Server, Window Id)
{
    const Atom Name = XInternAtom(Server, "_NET_WM_NAME", False);
    const Atom Utf8 = XInternAtom(Server, "UTF8_STRING", False);
    Atom Type = 0;
    int Format = 0;
    unsigned long Count = 0, After = 0;
    unsigned char* Data = nullptr;
    if (XGetWindowProperty(Server, Id, Name, 0, 64, False, Utf8, &Type, &Format, &Count, &After,
                           &Data) != Success ||
        !Data)
        return {};
    std::string Title(reinterpret_cast<char*>(Data), Count);
    XFree(Data);
    return Title;
}
