// The image control's widget: the picture drawn 1:1, its transparent colour cut out when asked.
#include <QImage>
#include <QPainter>

#include "Peer.h"
#include "platform/PictureData.h"

namespace {
class TImageWidget : public TWidgetPeerOf<TImagePeer>
{
public:
    TImageWidget() { setAttribute(Qt::WA_TransparentForMouseEvents); }

    void ShowPicture(const TPictureData& Picture, bool Transparent) override
    {
        if (Picture.Empty()) {
            FShown = QImage();
        } else {
            const std::uint32_t Key = Picture.TransparentColour();
            FShown = QImage(Picture.Width, Picture.Height,
                            Transparent ? QImage::Format_ARGB32 : QImage::Format_RGB32);
            for (int Y = 0; Y < Picture.Height; ++Y) {
                auto* Line = reinterpret_cast<QRgb*>(FShown.scanLine(Y));
                for (int X = 0; X < Picture.Width; ++X) {
                    const std::uint32_t Colour = Picture.At(X, Y);
                    Line[X] = Transparent && Colour == Key ? 0 : 0xFF000000u | Colour;
                }
            }
        }
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        if (FShown.isNull())
            return;
        QPainter Painter(this);
        // Whole-pixel scaling keeps the pictures sharp on a dense screen.
        Painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
        Painter.drawImage(0, 0, FShown);
    }

private:
    QImage FShown;
};
} // namespace

std::unique_ptr<TImagePeer> Backend::NewImage()
{
    return std::make_unique<TImageWidget>();
}
