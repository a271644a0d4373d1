// The form of every bitmap the Win32 back end draws from or reads back: 32 bits a pixel, each
// 0x00RRGGBB, the top row first.
#pragma once

#include "Win32.h"

namespace Win32Backend {

inline BITMAPINFO TopDownBitmapInfo(int Width, int Height)
{
    BITMAPINFO Info{};
    Info.bmiHeader.biSize = sizeof Info.bmiHeader;
    Info.bmiHeader.biWidth = Width;
    Info.bmiHeader.biHeight = -Height;
    Info.bmiHeader.biPlanes = 1;
    Info.bmiHeader.biBitCount = 32;
    Info.bmiHeader.biCompression = BI_RGB;
    return Info;
}

} // namespace Win32Backend
