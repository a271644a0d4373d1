// Pictures: Windows bitmap files and the pictures compiled into the program.
#include "Graphics.h"

#include <optional>
#include <string_view>

#include "Backend.h"
#include "BitmapFile.h"
#include "Files.h"
#include "PictureData.h"
#include "SysUtils.h"

// Both loads decode into a fresh TPictureData and pass it to Take only after decoding succeeds, so
// an exception before that leaves the old picture in place. FData starts as an empty picture
// rather than null, which lets the queries read it unchecked.
TPicture::TPicture() : FData(std::make_shared<const TPictureData>()) {}
TPicture::~TPicture() = default;

void TPicture::LoadFromFile(const std::string& FileName)
{
    std::string Bytes;
    bool Longer = false;
    ReadFileInPieces(FileName, [&](std::string_view Piece) {
        // Bytes never grows past the limit, so the subtraction cannot wrap. With 10 bytes of room
        // left, a piece of 10 is kept and one of 11 ends the reading.
        Longer = Piece.size() > MaxPictureFileSize - Bytes.size();
        if (!Longer)
            Bytes += Piece;
        return !Longer;
    });
    auto Decoded = std::make_shared<TPictureData>();
    const std::string Problem = Longer
                                    ? "файл длиннее " + std::to_string(MaxPictureFileSize >> 20) +
                                          " МиБ, а такого рисунка быть не может"
                                    : ReadWindowsBitmap(Bytes, *Decoded);
    // An empty Problem means that the bitmap was decoded.
    if (!Problem.empty())
        throw EInvalidGraphic("Файл \"" + ExpandFileName(FileName) +
                              "\" не удаётся прочесть как рисунок: " + Problem + ".");
    Take(std::move(Decoded));
}

void TPicture::LoadFromResourceName(const std::string& Name)
{
    std::string Keep;
    const std::optional<std::string_view> Bytes = Backend::ReadResource(Name, Keep);
    if (!Bytes)
        throw EResNotFound("В программе нет рисунка \"" + Name + "\".");
    auto Decoded = std::make_shared<TPictureData>();
    if (const std::string Problem = ReadWindowsBitmap(*Bytes, *Decoded); !Problem.empty())
        throw EInvalidGraphic("Рисунок программы \"" + Name + "\" не удаётся прочесть: " + Problem +
                              ".");
    Take(std::move(Decoded));
}

void TPicture::Take(std::shared_ptr<const TPictureData> Data)
{
    // The new data must be in place before OnChange runs, because TImage's handler reads FData at
    // once.
    FData = std::move(Data);
    if (OnChange)
        OnChange();
}

bool TPicture::Empty() const
{
    return FData->Empty();
}
int TPicture::Width() const
{
    return FData->Width;
}
int TPicture::Height() const
{
    return FData->Height;
}

std::uint32_t TPicture::Pixel(int X, int Y) const
{
    // At does no range check of its own; an empty picture has width 0, so every X is turned away
    // here.
    if (X < 0 || Y < 0 || X >= FData->Width || Y >= FData->Height)
        return 0;
    return FData->At(X, Y);
}
