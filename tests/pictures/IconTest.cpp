// The program's icon: the spider at each size as PNG, and the Windows icon file built from them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <tuple>

#include "PictureFiles.h"

namespace fs = std::filesystem;

namespace {

const fs::path Resources = fs::path(ROVELLA_SOURCE_DIR) / "resources";

TImageData LoadIconPng(int Size)
{
    return DecodePng(ReadBytes(Resources / "icons" / std::to_string(Size) / "rovella.png"));
}

bool Solid(const TPixel& P)
{
    return P.A >= 128;
}

// The runs of solid pixels along row Y: one for each leg or body part the row crosses.
int SolidRuns(const TImageData& Icon, int Y)
{
    int Runs = 0;
    for (int X = 0; X < Icon.Width; ++X)
        if (Solid(Icon.At(X, Y)) && (X == 0 || !Solid(Icon.At(X - 1, Y))))
            ++Runs;
    return Runs;
}

class SpiderIcon : public ::testing::TestWithParam<int>
{
protected:
    void SetUp() override
    {
        Icon = LoadIconPng(GetParam());
        // The body's extent along the middle column: head at the top, back below it.
        const int Middle = Icon.Width / 2;
        for (int Y = 0; Y < Icon.Height; ++Y)
            if (Solid(Icon.At(Middle, Y))) {
                if (BodyTop < 0)
                    BodyTop = Y;
                BodyBottom = Y;
            }
    }
    TImageData Icon;
    int BodyTop = -1, BodyBottom = -1;
};

} // namespace

TEST_P(SpiderIcon, isASquarePngWithATransparentBackgroundAndSoftEdges)
{
    const int Size = GetParam();
    ASSERT_EQ(Icon.Width, Size);
    ASSERT_EQ(Icon.Height, Size);
    for (auto [X, Y] : {std::pair{0, 0}, {Size - 1, 0}, {0, Size - 1}, {Size - 1, Size - 1}})
        EXPECT_EQ(Icon.At(X, Y).A, 0) << "corner " << X << ", " << Y;
    int Clear = 0, Partial = 0, Opaque = 0;
    for (const TPixel& P : Icon.Pixels)
        (P.A == 0 ? Clear : P.A == 255 ? Opaque : Partial) += 1;
    EXPECT_GT(Clear, Size * Size / 3);
    EXPECT_GT(Opaque, Size * Size / 10);
    EXPECT_GT(Partial, Size) << "the outline is not anti-aliased";
}

TEST_P(SpiderIcon, bodyIsDarkRedAlongTheMiddle)
{
    ASSERT_GE(BodyTop, 0);
    EXPECT_LT(BodyTop, Icon.Height / 2);
    EXPECT_GT(BodyBottom, Icon.Height / 2);
    // Three quarters of the way down the body: the back, away from its glint.
    const TPixel& Back = Icon.At(Icon.Width / 2, BodyTop + 3 * (BodyBottom - BodyTop) / 4);
    EXPECT_EQ(Back.A, 255);
    EXPECT_NEAR(Back.R, 65, 10);
    EXPECT_NEAR(Back.G, 31, 10);
    EXPECT_NEAR(Back.B, 31, 10);
    // And that colour is the spider's own: the commonest among its opaque pixels.
    std::map<std::tuple<int, int, int>, int> Counts;
    for (const TPixel& P : Icon.Pixels)
        if (P.A == 255)
            ++Counts[{P.R, P.G, P.B}];
    const auto Commonest =
        std::max_element(Counts.begin(), Counts.end(),
                         [](const auto& A, const auto& B) { return A.second < B.second; });
    EXPECT_EQ(Commonest->first, std::make_tuple(65, 31, 31));
}

// Above the head only the front legs reach, below the body only the back ones: a row halfway
// into either margin crosses four legs and nothing else.
TEST_P(SpiderIcon, fourLegsReachUpAndFourDown)
{
    ASSERT_GE(BodyTop, 0);
    EXPECT_EQ(SolidRuns(Icon, BodyTop / 2), 4) << "row " << BodyTop / 2;
    const int Below = (BodyBottom + Icon.Height) / 2;
    EXPECT_EQ(SolidRuns(Icon, Below), 4) << "row " << Below;
}

TEST_P(SpiderIcon, isMirrorSymmetric)
{
    const int Size = GetParam();
    for (int Y = 0; Y < Size; ++Y)
        for (int X = 0; X < Size / 2; ++X)
            EXPECT_NEAR(Icon.At(X, Y).A, Icon.At(Size - 1 - X, Y).A, 8)
                << "pixel " << X << ", " << Y;
}

INSTANTIATE_TEST_SUITE_P(EachSize, SpiderIcon,
                         ::testing::Values(16, 24, 32, 48, 64, 128, 192, 256, 512));

// The six bitmaps of the older systems, and the 256-pixel image of Explorer's large views as PNG.
TEST(WindowsIcon, holdsSevenImagesInTheirSizesAndDepths)
{
    const std::vector<TIconEntry> Entries = DecodeIco(ReadBytes(Resources / "rovella.ico"));
    const std::vector<std::tuple<int, int, bool>> Expected = {
        {16, 4, false},  {16, 8, false},  {16, 32, false}, {24, 32, false},
        {32, 32, false}, {48, 32, false}, {256, 32, true}};
    ASSERT_EQ(Entries.size(), Expected.size());
    for (std::size_t I = 0; I < Entries.size(); ++I) {
        EXPECT_EQ(Entries[I].Width, std::get<0>(Expected[I])) << "image " << I;
        EXPECT_EQ(Entries[I].Height, std::get<0>(Expected[I])) << "image " << I;
        EXPECT_EQ(Entries[I].BitsPerPixel, std::get<1>(Expected[I])) << "image " << I;
        EXPECT_EQ(Entries[I].Png, std::get<2>(Expected[I])) << "image " << I;
    }
}

// Every image shows the same spider as the PNG of its size: the 32-bit ones exactly, with the AND
// mask set where alpha is 0; the palette ones opaque where the PNG is at least half opaque, in
// the nearest of their colours.
TEST(WindowsIcon, imagesMatchThePngOfTheirSize)
{
    for (const TIconEntry& Entry : DecodeIco(ReadBytes(Resources / "rovella.ico"))) {
        SCOPED_TRACE(::testing::Message()
                     << Entry.Width << " pixels at " << Entry.BitsPerPixel << " bits");
        const TImageData Png = LoadIconPng(Entry.Width);
        const int Tolerance = Entry.BitsPerPixel == 32 ? 0 : Entry.BitsPerPixel == 8 ? 2 : 24;
        int Wrong = 0;
        for (std::size_t I = 0; I < Png.Pixels.size(); ++I) {
            const TPixel& Want = Png.Pixels[I];
            const TPixel& Got = Entry.Image.Pixels[I];
            const bool Transparent = Entry.BitsPerPixel == 32 ? Want.A == 0 : !Solid(Want);
            bool Ok = Entry.MaskSet[I] == Transparent;
            if (Entry.BitsPerPixel == 32)
                Ok = Ok && Got.R == Want.R && Got.G == Want.G && Got.B == Want.B && Got.A == Want.A;
            else if (!Transparent)
                Ok = Ok && std::abs(Got.R - Want.R) <= Tolerance &&
                     std::abs(Got.G - Want.G) <= Tolerance && std::abs(Got.B - Want.B) <= Tolerance;
            if (!Ok && ++Wrong <= 5)
                ADD_FAILURE() << "pixel " << I % Png.Width << ", " << I / Png.Width;
        }
        EXPECT_EQ(Wrong, 0);
    }
}
