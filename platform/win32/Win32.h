// The system's headers for the Win32 back end. They come after the platform's own headers, since
// the system defines macros with the names of some of the design's constants (DEFAULT_CHARSET).
#pragma once

// clang-format off
#include "platform/Graphics.h"

#include <windows.h>
#include <windowsx.h>
#include <commctrl.h>
#include <mmsystem.h>
// clang-format on
