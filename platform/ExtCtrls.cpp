// The image control.
#include "ExtCtrls.h"

#include <QPainter>

#include "Peer.h"
#include "PictureData.h"

namespace {
class TImagePeer : public TControlPeer
{
public:
    TImagePeer() { setAttribute(Qt::WA_TransparentForMouseEvents); }
    // What is drawn: the picture, with its transparent colour cut out when asked.
    QImage Shown;

protected:
    void paintEvent(QPaintEvent*) override
    {
        if (Shown.isNull())
            return;
        QPainter Painter(this);
        // Whole-pixel scaling keeps the pictures sharp on a dense screen.
        Painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
        Painter.drawImage(0, 0, Shown);
    }
};
} // namespace

TImage::TImage(TComponent* AOwner) : TControl(AOwner, std::make_unique<TImagePeer>())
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
    auto& View = static_cast<TImagePeer&>(Peer());
    const QImage& Image = FPicture.FData->Image;
    if (FTransparent && !Image.isNull()) {
        View.Shown = Image.convertToFormat(QImage::Format_ARGB32);
        const QRgb Key = Image.pixel(0, Image.height() - 1);
        for (int Y = 0; Y < View.Shown.height(); ++Y) {
            auto* Line = reinterpret_cast<QRgb*>(View.Shown.scanLine(Y));
            for (int X = 0; X < View.Shown.width(); ++X)
                if ((Line[X] & 0xFFFFFFu) == (Key & 0xFFFFFFu))
                    Line[X] = 0;
        }
    } else {
        View.Shown = Image;
    }
    if (FAutoSize && !Image.isNull())
        SetBounds(Left(), Top(), Image.width(), Image.height());
    View.update();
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
