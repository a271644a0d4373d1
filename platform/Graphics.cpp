// Pictures: Windows bitmap files and the pictures compiled into the program.
#include "Graphics.h"

#include "Backend.h"
#include "Files.h"
#include "PictureData.h"
#include "SysUtils.h"

namespace {
std::uint32_t ReadLE(const std::string& Bytes, size_t At, int Size)
{
    std::uint32_t Value = 0;
    for (int I = Size - 1; I >= 0; --I)
        Value = (Value << 8) | static_cast<unsigned char>(Bytes[At + static_cast<size_t>(I)]);
    return Value;
}

// Why Bytes is no readable Windows bitmap, or empty when its headers are sound. The decoder
// would accept a file whose pixels are cut short and fill the rest with black, and would set
// aside memory for whatever size a damaged header declares.
std::string BitmapProblem(const std::string& Bytes)
{
    if (Bytes.size() < 26 || Bytes.compare(0, 2, "BM") != 0)
        return "это не рисунок в формате BMP";
    const std::uint32_t Offset = ReadLE(Bytes, 10, 4);
    const std::uint32_t HeaderSize = ReadLE(Bytes, 14, 4);
    if (HeaderSize < 40 || Bytes.size() < 14 + static_cast<size_t>(HeaderSize))
        return "заголовок рисунка повреждён";
    const auto Width = static_cast<std::int32_t>(ReadLE(Bytes, 18, 4));
    const auto Height = static_cast<std::int32_t>(ReadLE(Bytes, 22, 4));
    const std::uint32_t BitCount = ReadLE(Bytes, 28, 2);
    const std::uint32_t Compression = ReadLE(Bytes, 30, 4);
    constexpr std::int64_t MaxSide = 1 << 15;
    const std::int64_t Rows = Height < 0 ? -static_cast<std::int64_t>(Height) : Height;
    if (Width <= 0 || Rows == 0 || Width > MaxSide || Rows > MaxSide)
        return "размеры рисунка недопустимы";
    const bool Uncompressed = Compression == 0 || Compression == 3;
    if (Uncompressed && BitCount > 0) {
        const std::int64_t Stride = (static_cast<std::int64_t>(Width) * BitCount + 31) / 32 * 4;
        if (static_cast<std::int64_t>(Offset) + Stride * Rows >
            static_cast<std::int64_t>(Bytes.size()))
            return "файл рисунка обрезан";
    }
    return {};
}
} // namespace

TPicture::TPicture() : FData(std::make_unique<TPictureData>()) {}
TPicture::~TPicture() = default;

void TPicture::LoadFromFile(const std::string& FileName)
{
    const std::string Bytes = ReadFileBytes(FileName);
    std::string Problem = BitmapProblem(Bytes);
    TPictureData Decoded;
    if (Problem.empty())
        Backend::DecodeBitmap(Bytes, Decoded, Problem);
    if (!Problem.empty())
        throw EInvalidGraphic("Файл \"" + ExpandFileName(FileName) +
                              "\" не удаётся прочесть как рисунок: " + Problem + ".");
    *FData = std::move(Decoded);
    if (OnChange)
        OnChange();
}

void TPicture::LoadFromResourceName(const std::string& Name)
{
    TPictureData Loaded;
    if (!Backend::LoadResourcePicture(Name, Loaded))
        throw EResNotFound("В программе нет рисунка \"" + Name + "\".");
    *FData = std::move(Loaded);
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
    if (X < 0 || Y < 0 || X >= FData->Width || Y >= FData->Height)
        return 0;
    return FData->At(X, Y);
}
