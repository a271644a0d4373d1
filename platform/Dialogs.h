// The modal message box.
#pragma once

#include <string>

// Shows Msg in a modal box centred on the screen, with the application's title as caption, no
// icon and one "OK" button, which Enter and Escape also press; "\r\n" starts a new line. Returns
// when the box is closed; until then the other windows take no input.
void ShowMessage(const std::string& Msg);
