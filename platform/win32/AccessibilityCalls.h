// The calls of COM and MSAA that the accessible board makes, from the system's own libraries,
// loaded at a screen reader's first request: imported, they would load three libraries (and
// their memory) at every start, for the few players whose screen reader asks.
#pragma once

#include "Win32.h"

#include <oleacc.h>

namespace Win32Backend::AccessibilityCalls {

// Loads the libraries once, and makes the thread an apartment of COM (another mode set before
// is as good). False when the system lacks any call: then no object is handed out and the calls
// below are not made.
bool Load();

LRESULT ResultFromObject(REFIID Interface, WPARAM WParam, IUnknown* Object);
HRESULT ObjectFromWindow(HWND Window, LONG ObjectId, REFIID Interface, void** Object);
// A BSTR of Length characters, or null without memory for it; FreeString takes it back.
BSTR NewString(const wchar_t* Text, UINT Length);
void FreeString(BSTR Text);

} // namespace Win32Backend::AccessibilityCalls
