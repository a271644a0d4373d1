// Pictures on Win32: bitmaps decoded by the system's graphics, and the pictures among the
// program's resources.
#include "Bitmaps.h"
#include "Win32.h"

#include <cstring>
#include <string>
#include <vector>

#include "Wide.h"
#include "platform/Backend.h"
#include "platform/PictureData.h"

namespace {
constexpr size_t FileHeaderSize = 14;

// A device-independent bitmap of 32 bits a pixel, top row first, that the system converts into.
class TTarget
{
public:
    TTarget(int Width, int Height)
    {
        const BITMAPINFO Info = TopDownBitmapInfo(Width, Height);
        Handle = CreateDIBSection(nullptr, &Info, DIB_RGB_COLORS, &Bits, nullptr, 0);
    }
    ~TTarget()
    {
        if (Handle)
            DeleteObject(Handle);
    }
    TTarget(const TTarget&) = delete;
    TTarget& operator=(const TTarget&) = delete;

    HBITMAP Handle = nullptr;
    void* Bits = nullptr;
};
} // namespace

bool Backend::DecodeBitmap(const std::string& Bytes, TPictureData& Picture, std::string& Problem)
{
    Problem = "система не смогла разобрать рисунок";
    if (Bytes.size() < FileHeaderSize + sizeof(BITMAPINFOHEADER))
        return false;
    // The headers and the pixels, copied to memory aligned as the system expects them.
    std::vector<DWORD> Copy((Bytes.size() - FileHeaderSize + sizeof(DWORD) - 1) / sizeof(DWORD));
    std::memcpy(Copy.data(), Bytes.data() + FileHeaderSize, Bytes.size() - FileHeaderSize);
    const auto* Info = reinterpret_cast<const BITMAPINFO*>(Copy.data());
    DWORD Offset;
    std::memcpy(&Offset, Bytes.data() + 10, sizeof Offset);
    if (Offset < FileHeaderSize + Info->bmiHeader.biSize || Offset >= Bytes.size())
        return false;
    const int Width = Info->bmiHeader.biWidth;
    const int Height =
        Info->bmiHeader.biHeight < 0 ? -Info->bmiHeader.biHeight : Info->bmiHeader.biHeight;
    TTarget Target(Width, Height);
    if (!Target.Handle)
        return false;
    const auto* Pixels =
        reinterpret_cast<const unsigned char*>(Copy.data()) + (Offset - FileHeaderSize);
    const HDC Screen = GetDC(nullptr);
    const int Rows = SetDIBits(Screen, Target.Handle, 0, static_cast<UINT>(Height), Pixels, Info,
                               DIB_RGB_COLORS);
    ReleaseDC(nullptr, Screen);
    if (Rows != Height)
        return false;
    GdiFlush();
    const auto* Source = static_cast<const DWORD*>(Target.Bits);
    Picture.Width = Width;
    Picture.Height = Height;
    Picture.Pixels.assign(Source,
                          Source + static_cast<size_t>(Width) * static_cast<size_t>(Height));
    for (auto& Pixel : Picture.Pixels)
        Pixel &= 0xFFFFFFu;
    Problem.clear();
    return true;
}

// The pictures are RCDATA resources named by their file names (resources/design.rc).
bool Backend::LoadResourcePicture(const std::string& Name, TPictureData& Picture)
{
    const HMODULE Program = GetModuleHandleW(nullptr);
    const HRSRC Found = FindResourceW(Program, Widen(Name).c_str(), MAKEINTRESOURCEW(10));
    const HGLOBAL Loaded = Found ? LoadResource(Program, Found) : nullptr;
    const void* Data = Loaded ? LockResource(Loaded) : nullptr;
    if (!Data)
        return false;
    const std::string Bytes(static_cast<const char*>(Data), SizeofResource(Program, Found));
    std::string Problem;
    return DecodeBitmap(Bytes, Picture, Problem);
}
