// The accessible board on Win32 as the form's window meets it: the answer to WM_GETOBJECT and
// the message that carries a screen reader's press of a cell.
#pragma once

#include "Win32.h"

namespace Win32Backend {

// Installs the bridge of the accessible board. Nothing is built until a screen reader asks.
void StartAccessibility();

// WM_GETOBJECT sent to Window: true, with Result, when Window shows the published board and the
// object asked for is its client area; else the system's own answer is due.
bool AnswerObjectRequest(HWND Window, WPARAM WParam, LPARAM LParam, LRESULT& Result);

// Posted to a form's window by a cell's default action: a left click of the client area at
// (GET_X_LPARAM, GET_Y_LPARAM), window pixels, which the window takes as the mouse's own.
constexpr UINT WM_ACCESSIBLE_PRESS = WM_APP + 4;

} // namespace Win32Backend
