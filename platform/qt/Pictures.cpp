// Pictures through Qt: the bitmap decoder and the pictures of Qt's resource system.
#include <QBuffer>
#include <QImage>
#include <QImageReader>

#include "platform/Backend.h"
#include "platform/PictureData.h"

namespace {
void CopyPixels(const QImage& Decoded, TPictureData& Picture)
{
    const QImage Image = Decoded.convertToFormat(QImage::Format_RGB32);
    Picture.Width = Image.width();
    Picture.Height = Image.height();
    Picture.Pixels.clear();
    Picture.Pixels.reserve(static_cast<size_t>(Picture.Width) *
                           static_cast<size_t>(Picture.Height));
    for (int Y = 0; Y < Image.height(); ++Y) {
        const auto* Line = reinterpret_cast<const QRgb*>(Image.constScanLine(Y));
        for (int X = 0; X < Image.width(); ++X)
            Picture.Pixels.push_back(Line[X] & 0xFFFFFFu);
    }
}
} // namespace

bool Backend::DecodeBitmap(const std::string& Bytes, TPictureData& Picture, std::string& Problem)
{
    QByteArray Data(Bytes.data(), static_cast<qsizetype>(Bytes.size()));
    QBuffer Buffer(&Data);
    QImageReader Reader(&Buffer, "BMP");
    QImage Image;
    if (!Reader.read(&Image)) {
        Problem = Reader.errorString().toStdString();
        return false;
    }
    CopyPixels(Image, Picture);
    return true;
}

// The pictures live in resources/design.qrc under their file names.
bool Backend::LoadResourcePicture(const std::string& Name, TPictureData& Picture)
{
    const QImage Image(QStringLiteral(":/") + QString::fromStdString(Name));
    if (Image.isNull())
        return false;
    CopyPixels(Image, Picture);
    return true;
}
