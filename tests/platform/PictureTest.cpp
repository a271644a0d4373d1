// Pictures read from Windows bitmap files, good and bad, and their transparent colour.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>

#include "BitmapBuilder.h"
#include "platform/BitmapFile.h"
#include "platform/ExtCtrls.h"
#include "platform/Forms.h"
#include "platform/SysUtils.h"
#include "platform/testing/TestDriver.h"
#include "support/TemporaryFolder.h"

namespace {

namespace fs = std::filesystem;

// A 24-bit bitmap whose pixel (X, Y) is Colour(X, Y), as 0xRRGGBB. DeclaredHeight, when given,
// is what the header claims.
template <class F> std::string Bitmap(int Width, int Height, F Colour, int DeclaredHeight = 0)
{
    // Bitmap rows are padded to a multiple of four bytes: a width of 5 gives 15 bytes, rounded up
    // to 16.
    const int Stride = (Width * 3 + 3) / 4 * 4;
    std::string Bytes = "BM";
    // 54 is the 14-byte file header plus the 40-byte info header. The size counts the rows really
    // written, whatever DeclaredHeight claims: 5 by 4 pixels give 54 + 16 * 4 = 118.
    PutLE(Bytes, static_cast<std::uint32_t>(54 + Stride * Height), 4);
    PutLE(Bytes, 0, 4);
    PutLE(Bytes, 54, 4);
    PutLE(Bytes, 40, 4);
    PutLE(Bytes, static_cast<std::uint32_t>(Width), 4);
    // 0 stands for no claim of its own. A negative height goes out as its 32-bit two's complement,
    // which in this format means rows stored from the top down.
    PutLE(Bytes, static_cast<std::uint32_t>(DeclaredHeight ? DeclaredHeight : Height), 4);
    PutLE(Bytes, 1, 2);
    PutLE(Bytes, 24, 2);
    // The last 24 bytes of the info header, compression among them, where 0 means plain pixels.
    for (int I = 0; I < 6; ++I)
        PutLE(Bytes, 0, 4);
    // A positive height means the bottom row comes first in the file.
    for (int Y = Height - 1; Y >= 0; --Y) {
        for (int X = 0; X < Width; ++X) {
            const std::uint32_t C = Colour(X, Y);
            // The format stores blue, green, red, so the lowest byte of 0xRRGGBB goes first.
            PutLE(Bytes, C & 0xFF, 1);
            PutLE(Bytes, (C >> 8) & 0xFF, 1);
            PutLE(Bytes, (C >> 16) & 0xFF, 1);
        }
        Bytes.append(static_cast<size_t>(Stride - Width * 3), '\0');
    }
    return Bytes;
}

class PictureTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Named at random, not after the process: test programs run side by side, and under
        // Node every process has the same number.
        Folder = MakeTemporaryFolder("rovella-picture-");
        // A fatal failure here keeps the test body from running, so no file is written relative to
        // an empty path.
        ASSERT_FALSE(Folder.empty());
    }
    void TearDown() override { fs::remove_all(Folder); }
    std::string Write(const std::string& Name, const std::string& Bytes)
    {
        // Binary mode keeps Windows from expanding newline bytes. The temporary stream closes at
        // the end of the statement, so the file is complete before its path is returned.
        std::ofstream(Folder / Name, std::ios::binary) << Bytes;
        return (Folder / Name).string();
    }
    fs::path Folder;
};

// A red square with a key-coloured frame: magenta at the edges, the bottom-left pixel among them.
std::uint32_t Framed(int X, int Y)
{
    // Column 0 and row 3, the bottom one at a height of 4, take the key colour; the rest is red.
    return X == 0 || Y == 3 ? 0xFF00FF : 0xFF0000;
}

TEST_F(PictureTest, readsAWindowsBitmapWithItsSizeAndPixels)
{
    TPicture Picture;
    Picture.LoadFromFile(Write("ok.bmp", Bitmap(5, 4, Framed)));
    EXPECT_EQ(Picture.Width(), 5);
    EXPECT_EQ(Picture.Height(), 4);
    EXPECT_EQ(Picture.Pixel(0, 3), 0xFF00FFu);
    EXPECT_EQ(Picture.Pixel(2, 1), 0xFF0000u);
}

// The report names the file and, where a case gives it, the reader's own Russian reason.
TEST_F(PictureTest, badFilesRaiseErrorsThatNameTheFileAndLeaveThePictureAsItWas)
{
    const std::string Good = Bitmap(5, 4, Framed);
    // 256 entries of four bytes, the full colour table of an 8-bit bitmap.
    std::string Table;
    for (int I = 0; I < 256; ++I)
        PutLE(Table, 0xFF0000, 4);
    struct Case
    {
        const char* Name;
        std::string Bytes;
        // Null where the test asks only that the message contain the path.
        const char* Reason = nullptr;
    };
    // The truncated file keeps 108 of its 118 bytes. The two false heights claim 30000 and 1048576
    // rows over data for four. Compression 1 is run-length encoding, where a few bytes can stand
    // for a large picture, so that case is refused by its dimensions and not by the length of its
    // data.
    const Case Cases[] = {
        {"text.bmp", "это не рисунок", "это не рисунок в формате BMP"},
        {"empty.bmp", ""},
        {"truncated.bmp", Good.substr(0, Good.size() - 10), "файл рисунка обрезан"},
        {"huge.bmp", Bitmap(5, 4, Framed, 30000)},
        {"wide.bmp", Bitmap(5, 4, Framed, -(1 << 20))},
        {"untabled.bmp", TBitmapFile{.BitCount = 8, .Pixels = Raw({1, 0, 0, 0})}.Bytes(),
         "таблица цветов выходит за пределы файла"},
        {"compressedHuge.bmp",
         TBitmapFile{.Width = 5600,
                     .Height = 5600,
                     .BitCount = 8,
                     .Compression = 1,
                     .Extra = Table,
                     .Pixels = Raw({0, 1})}
             .Bytes(),
         "рисунок слишком велик: 5600 × 5600 точек, а допускается не больше 1024 × 1024"},
        // Refused by its length before it is read whole.
        {"long.bmp", Good + std::string(MaxPictureFileSize, '\0'),
         "файл длиннее 8 МиБ, а такого рисунка быть не может"},
    };
    TPicture Picture;
    // Gives the picture something to keep: its width of 5 must survive each refusal in the loop.
    Picture.LoadFromFile(Write("ok.bmp", Good));
    for (const Case& C : Cases) {
        const std::string Path = Write(C.Name, C.Bytes);
        try {
            Picture.LoadFromFile(Path);
            // Reached only if nothing was thrown. It records a failure without leaving the test,
            // so the remaining cases still run.
            ADD_FAILURE() << C.Name << " was read";
        } catch (const EInvalidGraphic& E) {
            EXPECT_NE(E.Message().find(Path), std::string::npos) << E.Message();
            if (C.Reason) {
                EXPECT_EQ(E.Message(), "Файл \"" + ExpandFileName(Path) +
                                           "\" не удаётся прочесть как рисунок: " + C.Reason + ".");
            }
        }
        EXPECT_EQ(Picture.Width(), 5) << C.Name;
    }
}

// The 12-byte header of OS/2 1.x, its colour table of three bytes an entry, read and drawn.
TEST_F(PictureTest, pictureWithTheCoreHeaderIsReadAndDrawn)
{
    std::string Table = ColourTable({0x00FF00, 0xFF0000}, 3);
    // Two entries of three bytes are there already; 254 more make up the 256 that 8-bit pixels can
    // index.
    Table.append(254 * 3, '\0');
    TForm Form(nullptr);
    Form.SetClientWidth(4);
    Form.SetClientHeight(4);
    auto* Image = new TImage(&Form);
    Image->SetAutoSize(true);
    // Each row is two indices and two bytes of padding, the bottom row first. So 0, 1 is the
    // bottom row, green then red, and 1, 1 the top row, all red.
    Image->Picture()->LoadFromFile(
        Write("core.bmp", TBitmapFile{.HeaderSize = 12,
                                      .Width = 2,
                                      .Height = 2,
                                      .BitCount = 8,
                                      .Extra = Table,
                                      .Pixels = Raw({0, 1, 0, 0, 1, 1, 0, 0})}
                              .Bytes()));
    Image->SetParent(&Form);
    // The width follows from the picture through auto-size, as no bounds were set.
    EXPECT_EQ(Image->Width(), 2);
    const auto Shot = TestDriver::Grab(Form);
    EXPECT_EQ(Shot.At(0, 0), 0xFF0000u);
    EXPECT_EQ(Shot.At(0, 1), 0x00FF00u);
    EXPECT_EQ(Shot.At(1, 1), 0xFF0000u);
}

TEST_F(PictureTest, missingFileOrFolderRaisesAnOpenErrorWithTheFullPath)
{
    // A folder with a picture's name: the path exists but cannot be read as a file.
    fs::create_directories(Folder / "folder.bmp");
    const fs::path Previous = fs::current_path();
    // The names below are relative, so the full path in the message has to come from the current
    // folder.
    fs::current_path(Folder);
    TPicture Picture;
    for (const char* Name : {"none.bmp", "folder.bmp", "Bitmaps/1.bmp"}) {
        try {
            Picture.LoadFromFile(Name);
            ADD_FAILURE() << Name << " was read";
        } catch (const EFOpenError& E) {
            // The report names the file with the system's own separators.
            const fs::path Full = (Folder / Name).make_preferred();
            EXPECT_NE(E.Message().find(Full.string()), std::string::npos) << E.Message();
        }
    }
    // Restored before TearDown removes the folder, which Windows refuses for a current directory,
    // and so that later tests start where this one did.
    fs::current_path(Previous);
    EXPECT_TRUE(Picture.Empty());
}

TEST_F(PictureTest, transparentImageLetsItsBottomLeftColourShowWhatLiesBeneath)
{
    TForm Form(nullptr);
    Form.SetClientWidth(20);
    Form.SetClientHeight(20);
    auto* Beneath = new TImage(&Form);
    Beneath->Picture()->LoadFromFile(
        Write("blue.bmp", Bitmap(20, 20, [](int, int) { return 0x0000FFu; })));
    Beneath->SetAutoSize(true);
    Beneath->SetParent(&Form);
    // Created and parented after the blue image, so it is drawn over it.
    auto* Above = new TImage(&Form);
    Above->SetAutoSize(true);
    Above->SetTransparent(true);
    Above->Picture()->LoadFromFile(Write("framed.bmp", Bitmap(5, 4, Framed)));
    // Moves the picture ten columns right: form pixel 10, 0 is its 0, 0, form pixel 10, 3 its
    // bottom-left 0, 3, both in the key colour, and 12, 1 its red 2, 1.
    Above->SetLeft(10);
    Above->SetParent(&Form);
    EXPECT_EQ(Above->Width(), 5);
    const auto Shot = TestDriver::Grab(Form);
    EXPECT_EQ(Shot.At(10, 0), 0x0000FFu) << "key colour is not drawn";
    EXPECT_EQ(Shot.At(10, 3), 0x0000FFu);
    EXPECT_EQ(Shot.At(12, 1), 0xFF0000u);
}

} // namespace
