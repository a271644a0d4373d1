// The image control: a picture at a position, with click and mouse-up events.
#pragma once

#include "Controls.h"
#include "Graphics.h"

class TImage : public TControl
{
public:
    explicit TImage(TComponent* AOwner);
    ~TImage() override;

    TPicture* Picture() { return &FPicture; }

    // On: the control takes the size of its picture whenever the picture changes.
    void SetAutoSize(bool Value);
    bool AutoSize() const { return FAutoSize; }
    // On: the pixels that have the colour of the picture's bottom-left pixel are not drawn. The
    // mouse still finds the whole rectangle.
    void SetTransparent(bool Value);
    bool Transparent() const { return FTransparent; }

    // The left button pressed and released inside the control.
    TNotifyEvent OnClick;
    // A button released over the control, or the left button released anywhere after it was
    // pressed over the control.
    TMouseEvent OnMouseUp;

protected:
    void Click() override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;

private:
    void PictureChanged();

    TPicture FPicture;
    bool FAutoSize = false;
    bool FTransparent = false;
};
