// The seven ball pictures: their format and key colour, their blended edge, their shading, and
// colours that stay apart for normal and colour-deficient vision.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <string>

#include "ColourVision.h"
#include "PictureFiles.h"

namespace {

const TPixel Key{255, 0, 255};
const TPixel Background{245, 244, 246}; // the board under the balls

// The ball sits on pixel 15 of its cell, clear of the grid lines in row 0 and column 0.
constexpr double Centre = 15.5;

double Distance(int X, int Y)
{
    return std::hypot(X + 0.5 - Centre, Y + 0.5 - Centre);
}

TImageData LoadBall(int Colour)
{
    return DecodeBmp24(ReadBytes(std::filesystem::path(ROVELLA_SOURCE_DIR) / "Bitmaps" /
                                 (std::to_string(Colour) + ".bmp")));
}

bool IsKey(const TImageData& Ball, int X, int Y)
{
    return X < 0 || Y < 0 || X >= Ball.Width || Y >= Ball.Height || Ball.At(X, Y).SameColour(Key);
}

// A pixel of the ball none of whose eight neighbours is transparent: its colour is the ball's own,
// with nothing of the board blended in.
bool IsInterior(const TImageData& Ball, int X, int Y)
{
    for (int DY = -1; DY <= 1; ++DY)
        for (int DX = -1; DX <= 1; ++DX)
            if (IsKey(Ball, X + DX, Y + DY))
                return false;
    return true;
}

TLab LabOf(const TPixel& P)
{
    return ToLab({ToLinear(P.R), ToLinear(P.G), ToLinear(P.B)});
}

class BallPicture : public ::testing::TestWithParam<int>
{
protected:
    void SetUp() override { Ball = LoadBall(GetParam()); }
    TImageData Ball;
};

} // namespace

TEST_P(BallPicture, isA30By30BitmapWhoseBottomLeftPixelIsTheKeyColour)
{
    EXPECT_EQ(Ball.Width, 30);
    EXPECT_EQ(Ball.Height, 30);
    EXPECT_TRUE(Ball.At(0, 29).SameColour(Key));
}

TEST_P(BallPicture, keyColourFillsTheCellAroundTheDiscAndNeverTheDisc)
{
    for (int Y = 0; Y < 30; ++Y)
        for (int X = 0; X < 30; ++X) {
            const double D = Distance(X, Y);
            if (D <= 12.5) {
                EXPECT_FALSE(IsKey(Ball, X, Y))
                    << "transparent inside the disc at " << X << ", " << Y;
            }
            // Past 14 pixels the ball would reach the grid line of row 0 or column 0, or the
            // neighbouring cells, where it must leave the board showing.
            if (D >= 14.0) {
                EXPECT_TRUE(IsKey(Ball, X, Y)) << "drawn outside the ball at " << X << ", " << Y;
            }
        }
}

namespace {

// How far P lies off the line from the board's background to the ball colour Inner, and where
// along it: P = Background + T * (Inner - Background) + an error of length Off.
struct TMix
{
    double T, Off;
};

TMix MixOf(const TPixel& P, const TPixel& Inner)
{
    const double V[3] = {double(Inner.R - Background.R), double(Inner.G - Background.G),
                         double(Inner.B - Background.B)};
    const double W[3] = {double(P.R - Background.R), double(P.G - Background.G),
                         double(P.B - Background.B)};
    const double Along = V[0] * V[0] + V[1] * V[1] + V[2] * V[2];
    const double T =
        Along > 0 ? std::clamp((W[0] * V[0] + W[1] * V[1] + W[2] * V[2]) / Along, 0.0, 1.0) : 0.0;
    double Off = 0;
    for (int C = 0; C < 3; ++C)
        Off += (W[C] - T * V[C]) * (W[C] - T * V[C]);
    return {T, std::sqrt(Off)};
}

} // namespace

// Each outline pixel must be a mix of the ball's own colour nearby and the board's background:
// the game draws it opaque over the board, so a mix with the key colour would show as a fringe.
// The shading changes quickly at the rim, so the ball colour is the best match among the ball's
// pixels up to two steps away. A mix with the key colour lies 50 and more off every such line;
// the shading alone stays under 10.
TEST_P(BallPicture, outlineIsBlendedAgainstTheBoardBackground)
{
    int Outline = 0, Blended = 0;
    for (int Y = 0; Y < 30; ++Y)
        for (int X = 0; X < 30; ++X) {
            if (IsKey(Ball, X, Y) || !(IsKey(Ball, X - 1, Y) || IsKey(Ball, X + 1, Y) ||
                                       IsKey(Ball, X, Y - 1) || IsKey(Ball, X, Y + 1)))
                continue;
            ++Outline;
            TMix Best{0, 1e9};
            for (int DY = -2; DY <= 2; ++DY)
                for (int DX = -2; DX <= 2; ++DX)
                    if ((DX != 0 || DY != 0) && !IsKey(Ball, X + DX, Y + DY)) {
                        const TMix Mix = MixOf(Ball.At(X, Y), Ball.At(X + DX, Y + DY));
                        if (Mix.Off < Best.Off)
                            Best = Mix;
                    }
            EXPECT_LE(Best.Off, 20.0)
                << "outline pixel " << X << ", " << Y << " is no mix of the ball and the board";
            if (Best.T > 0.15 && Best.T < 0.85)
                ++Blended;
        }
    EXPECT_GE(Outline, 60);
    // A hard-edged disc has no mixed pixels at all; a smooth one has them all round.
    EXPECT_GE(Blended, 24);
}

TEST_P(BallPicture, isShadedWithAHighlightAtTheTopLeftAndADarkerRim)
{
    double CentreL = 0, RimL = 0, BrightestL = -1;
    int CentreCount = 0, RimCount = 0, BrightestX = 0, BrightestY = 0;
    for (int Y = 0; Y < 30; ++Y)
        for (int X = 0; X < 30; ++X) {
            if (!IsInterior(Ball, X, Y))
                continue;
            const double L = LabOf(Ball.At(X, Y)).L;
            const double D = Distance(X, Y);
            if (D <= 5.0) {
                CentreL += L;
                ++CentreCount;
            } else if (D >= 10.0) {
                RimL += L;
                ++RimCount;
            }
            if (L > BrightestL) {
                BrightestL = L;
                BrightestX = X;
                BrightestY = Y;
            }
        }
    ASSERT_GT(CentreCount, 0);
    ASSERT_GT(RimCount, 0);
    EXPECT_LT(RimL / RimCount, CentreL / CentreCount - 10.0) << "no darker rim";
    EXPECT_GT(BrightestL, CentreL / CentreCount + 10.0) << "no highlight";
    EXPECT_LT(BrightestX, 15) << "the highlight is not on the left";
    EXPECT_LT(BrightestY, 15) << "the highlight is not at the top";
}

INSTANTIATE_TEST_SUITE_P(EachColour, BallPicture, ::testing::Range(1, 8));

namespace {

// The colour a player takes in at a glance: the mean, in linear light, of the ball's own pixels.
TLinear MeanColour(const TImageData& Ball)
{
    TLinear Sum;
    int Count = 0;
    for (int Y = 0; Y < 30; ++Y)
        for (int X = 0; X < 30; ++X)
            if (IsInterior(Ball, X, Y)) {
                const TPixel& P = Ball.At(X, Y);
                Sum.R += ToLinear(P.R);
                Sum.G += ToLinear(P.G);
                Sum.B += ToLinear(P.B);
                ++Count;
            }
    return {Sum.R / Count, Sum.G / Count, Sum.B / Count};
}

struct TVisionCase
{
    TVision Vision;
    double MinimumDistance;
};

void PrintTo(const TVisionCase& Case, std::ostream* Out)
{
    *Out << VisionName(Case.Vision);
}

class BallColours : public ::testing::TestWithParam<TVisionCase>
{
protected:
    void SetUp() override
    {
        for (int Colour = 1; Colour <= 7; ++Colour)
            Seen[Colour - 1] = ToLab(Simulate(MeanColour(LoadBall(Colour)), GetParam().Vision));
    }
    std::array<TLab, 7> Seen;
};

} // namespace

// Seven colours must be told apart at a glance on a busy board, by every player. A CIELAB
// distance of 2.3 is just noticeable side by side; 10 is plainly different when one looks; for
// colours that are to be named without a second look, palettes for data graphics keep 20 and
// more. With normal vision we ask 25. A dichromat sees a plane, not a space, of colours, in which
// seven colours cannot lie as far apart, so we ask 18 there: eight times noticeable, and still a
// difference that does not need a second look.
TEST_P(BallColours, everyTwoBallsStayApart)
{
    for (int A = 0; A < 7; ++A)
        for (int B = A + 1; B < 7; ++B)
            EXPECT_GE(DeltaE(Seen[A], Seen[B]), GetParam().MinimumDistance)
                << "balls " << A + 1 << " and " << B + 1 << " under "
                << VisionName(GetParam().Vision);
}

// Lightness survives every kind of colour blindness and a dim screen: the balls must spread over
// a good part of it, not sit at one grey.
TEST_P(BallColours, lightnessSpreadsOverAtLeastThirtyUnits)
{
    const auto [Darkest, Lightest] = std::minmax_element(
        Seen.begin(), Seen.end(), [](const TLab& A, const TLab& B) { return A.L < B.L; });
    EXPECT_GE(Lightest->L - Darkest->L, 30.0) << VisionName(GetParam().Vision);
}

INSTANTIATE_TEST_SUITE_P(EachVision, BallColours,
                         ::testing::Values(TVisionCase{TVision::Normal, 25.0},
                                           TVisionCase{TVision::Protanopia, 18.0},
                                           TVisionCase{TVision::Deuteranopia, 18.0},
                                           TVisionCase{TVision::Tritanopia, 18.0}),
                         [](const auto& Info) {
                             std::string Name = VisionName(Info.param.Vision);
                             Name.erase(std::remove(Name.begin(), Name.end(), ' '), Name.end());
                             return Name;
                         });
