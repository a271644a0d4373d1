// The image control.
#include "ExtCtrls.h"

#include "Backend.h"
#include "PictureData.h"

// Changes of picture, size mode or transparency all end in PictureChanged, which gives the peer
// the shared pixels and may then resize the control. Mouse events go on to the handlers that are
// set.
TImage::TImage(TComponent* AOwner) : TControl(AOwner, Backend::NewImage())
{
    FPicture.OnChange = [this] { PictureChanged(); };
}

TImage::~TImage() = default;

void TImage::SetAutoSize(bool Value)
{
    FAutoSize = Value;
    PictureChanged();
}

void TImage::SetTransparent(bool Value)
{
    FTransparent = Value;
    PictureChanged();
}

void TImage::PictureChanged()
{
    const TPictureData& Data = *FPicture.FData;
    static_cast<TImagePeer&>(Peer()).ShowPicture(FPicture.FData, FTransparent);
    // An empty picture keeps the present bounds instead of shrinking the control to 0 x 0.
    if (FAutoSize && !Data.Empty())
        SetBounds(Left(), Top(), Data.Width, Data.Height);
}

void TImage::Click()
{
    if (OnClick)
        OnClick(this);
}

void TImage::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    if (OnMouseUp)
        OnMouseUp(this, Button, Shift, X, Y);
}
