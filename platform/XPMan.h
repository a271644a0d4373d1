// The visual-styles component. It has no display: its presence asks the desktop to draw the
// program's controls in the current visual style, which the build does for Windows with the
// application manifest in resources/. Elsewhere the window system follows the desktop's style
// anyway.
#pragma once

#include "Classes.h"

class TXPManifest : public TComponent
{
public:
    explicit TXPManifest(TComponent* AOwner) : TComponent(AOwner) {}
};
