// The image control's widget: the picture drawn 1:1 straight from its shared pixels, its
// transparent colour cut out when asked.
#include <QBitmap>
#include <QImage>
#include <QPainter>
#include <QRegion>

#include "Peer.h"
#include "platform/PictureData.h"

// The back end's own helpers, by their plain names.
using namespace QtBackend;

namespace {
class TImageWidget : public TWidgetPeerOf<TImagePeer>
{
public:
    TImageWidget() { setAttribute(Qt::WA_TransparentForMouseEvents); }

    void ShowPicture(std::shared_ptr<const TPictureData> Picture, bool Transparent) override
    {
        FShown = QImage();
        FOpaque = QRegion();
        FTransparent = false;
        FPicture = std::move(Picture);
        if (!FPicture->Empty()) {
            // The picture's own buffer, whose pixels are 0xFFRRGGBB, as this format wants them.
            FShown = QImage(reinterpret_cast<const uchar*>(FPicture->Pixels.data()),
                            FPicture->Width, FPicture->Height,
                            static_cast<qsizetype>(FPicture->Width) * 4, QImage::Format_RGB32);
            FTransparent = Transparent;
            if (Transparent)
                FOpaque = OpaquePart(*FPicture);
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
        if (FTransparent)
            Painter.setClipRegion(FOpaque);
        Painter.drawImage(0, 0, FShown);
    }

private:
    // The pixels not of the transparent colour, through a mask of one bit a pixel.
    static QRegion OpaquePart(const TPictureData& Picture)
    {
        QImage Mask(Picture.Width, Picture.Height, QImage::Format_MonoLSB);
        Mask.setColorCount(2);
        Mask.setColor(0, qRgb(255, 255, 255));
        Mask.setColor(1, qRgb(0, 0, 0));
        const std::uint32_t Key = Picture.TransparentColour();
        for (int Y = 0; Y < Picture.Height; ++Y)
            for (int X = 0; X < Picture.Width; ++X)
                Mask.setPixel(X, Y, Picture.At(X, Y) == Key ? 0 : 1);
        return QRegion(QBitmap::fromImage(Mask));
    }

    std::shared_ptr<const TPictureData> FPicture;
    QImage FShown;
    QRegion FOpaque;
    bool FTransparent = false;
};
} // namespace

std::unique_ptr<TImagePeer> Backend::NewImage()
{
    return std::make_unique<TImageWidget>();
}
