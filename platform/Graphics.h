// Colours, fonts and pictures.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

// 0x00BBGGRR for an RGB colour; the system colours are the desktop's own.
enum class TColor : std::uint32_t
{
    clBtnFace = 0xFF00000F,
    clWindowText = 0xFF000008,
};

enum class TFontCharset
{
    DEFAULT_CHARSET
};

struct TFont
{
    std::string Name;
    // Negative: the character height in pixels at 96 pixels per inch; positive: the cell height.
    int Height = -11;
    TFontCharset Charset = TFontCharset::DEFAULT_CHARSET;
    TColor Color = TColor::clWindowText;
};

class TPictureData; // the decoded picture; it lives inside the platform

// A picture read from a Windows bitmap file or from the program's own resources. Empty until one
// of the loads succeeds; a failed load leaves it as it was.
class TPicture
{
public:
    TPicture();
    ~TPicture();
    TPicture(const TPicture&) = delete;
    TPicture& operator=(const TPicture&) = delete;

    // FileName is relative to the current folder. Throws EFOpenError when the file cannot be
    // opened (the text names the full path and the system's reason) and EInvalidGraphic when it
    // holds no readable bitmap (the text names the full path and why, in Russian), among them
    // a picture of more than MaxPicturePixels (BitmapFile.h), refused before its pixels are
    // given any memory.
    void LoadFromFile(const std::string& FileName);
    // Name is a bitmap compiled into the program by its file name (add_design_resources in
    // resources/CMakeLists.txt: Qt's resources, resources/design.rc on Windows, the web back
    // end's own table), read as a file is. Throws EResNotFound.
    void LoadFromResourceName(const std::string& Name);

    bool Empty() const;
    int Width() const;
    int Height() const;
    // The colour of pixel (X, Y) as 0xRRGGBB; 0 outside the picture.
    std::uint32_t Pixel(int X, int Y) const;

    // Called after every successful load.
    std::function<void()> OnChange;

private:
    friend class TImage;
    void Take(std::shared_ptr<const TPictureData> Data);
    // Decoded once; the image control that shows the picture shares these very pixels.
    std::shared_ptr<const TPictureData> FData;
};
