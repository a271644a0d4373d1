// The board picture and the ball pictures.
//
// Only +, -, *, / and sqrt are used (no pow, sin or exp), and the target is built without
// floating-point contraction: IEEE arithmetic then gives the same bytes on every machine, so the
// committed pictures can be checked against a fresh run of the generator.
#include "Drawings.h"

#include <algorithm>
#include <cmath>

namespace {

struct TVec
{
    double X, Y, Z;
};

TVec Normalised(TVec V)
{
    const double Length = std::sqrt(V.X * V.X + V.Y * V.Y + V.Z * V.Z);
    return {V.X / Length, V.Y / Length, V.Z / Length};
}

double Dot(TVec A, TVec B)
{
    return A.X * B.X + A.Y * B.Y + A.Z * B.Z;
}

struct TColourF
{
    double R, G, B;
};

// The seven base colours. Besides hue they differ in lightness (dark red, blue and violet; mid
// teal and orange; light green and yellow), so that a player who lacks one kind of cone still
// tells them apart: where two hues merge for a dichromat, a step in lightness remains. They were
// chosen to keep the mean colours of the shaded balls at least 21 CIELAB units apart under
// simulated protanopia, deuteranopia and tritanopia, and 30 with normal vision.
constexpr TColourF BallColours[7] = {
    {160, 40, 45},  // 1 red
    {95, 245, 140}, // 2 green
    {30, 45, 150},  // 3 blue
    {245, 228, 10}, // 4 yellow
    {25, 145, 165}, // 5 teal
    {165, 30, 250}, // 6 violet
    {245, 95, 10},  // 7 orange
};

constexpr double BallCentre = 15.5; // the middle of pixel 15, in pixel units
constexpr double BallRadius = 13.0;
// The cell's top row and left column carry the board's grid lines: a radius of 13 around pixel 15
// keeps the disc within pixels 2 .. 28, clear of both lines and of the neighbouring cells.

constexpr int Samples = 8; // per pixel and axis, for the blended edge

// The shaded colour of the ball's surface at (DX, DY), the offset from the centre in radii
// (DX^2 + DY^2 <= 1): diffuse light from the top left, a white highlight, and a rim that darkens
// towards the outline so the ball stands off the pale board.
TColourF Shade(const TColourF& Base, double DX, double DY)
{
    static const TVec Light = Normalised({-0.48, -0.58, 0.66});
    static const TVec Half = Normalised({Light.X, Light.Y, Light.Z + 1.0});
    const double NZ = std::sqrt(std::max(0.0, 1.0 - DX * DX - DY * DY));
    const TVec Normal{DX, DY, NZ};
    const double Diffuse = std::max(0.0, Dot(Normal, Light));
    double Gloss = std::max(0.0, Dot(Normal, Half));
    for (int I = 0; I < 5; ++I) // Gloss^32: a small, sharp highlight
        Gloss *= Gloss;
    const double Rim = 0.62 + 0.38 * NZ;
    const double Lit = (0.34 + 0.76 * Diffuse) * Rim;
    auto Channel = [&](double C) {
        const double Body = std::min(255.0, C * Lit);
        return Body + (255.0 - Body) * 0.9 * Gloss;
    };
    return {Channel(Base.R), Channel(Base.G), Channel(Base.B)};
}

std::uint8_t ToByte(double C)
{
    return static_cast<std::uint8_t>(std::lround(std::clamp(C, 0.0, 255.0)));
}

} // namespace

TRaster DrawBoard()
{
    TRaster Board(BoardPixels, BoardPixels, BoardBackground);
    for (int Line = 0; Line <= 240; Line += 30)
        for (int Along = 0; Along < BoardPixels; ++Along) {
            Board.At(Line, Along) = GridLine;
            Board.At(Along, Line) = GridLine;
        }
    for (int X = 0; X <= 240; X += 30)
        for (int Y = 0; Y <= 240; Y += 30)
            Board.At(X, Y) = BoardBackground;
    return Board;
}

TRaster DrawBall(int Colour)
{
    const TColourF& Base = BallColours[Colour - 1];
    TRaster Ball(BallPixels, BallPixels, KeyColour);
    for (int Y = 0; Y < BallPixels; ++Y)
        for (int X = 0; X < BallPixels; ++X) {
            TColourF Sum{0, 0, 0};
            int Covered = 0;
            for (int SY = 0; SY < Samples; ++SY)
                for (int SX = 0; SX < Samples; ++SX) {
                    const double DX = (X + (SX + 0.5) / Samples - BallCentre) / BallRadius;
                    const double DY = (Y + (SY + 0.5) / Samples - BallCentre) / BallRadius;
                    if (DX * DX + DY * DY > 1.0)
                        continue;
                    const TColourF S = Shade(Base, DX, DY);
                    Sum = {Sum.R + S.R, Sum.G + S.G, Sum.B + S.B};
                    ++Covered;
                }
            if (Covered == 0)
                continue;
            // The uncovered part of an edge pixel takes the board's colour, not the key colour:
            // the game draws the pixel opaque over the board, so it must already look like it.
            const double Outside = Samples * Samples - Covered;
            const double Total = Samples * Samples;
            TRgba& P = Ball.At(X, Y);
            P.R = ToByte((Sum.R + Outside * BoardBackground.R) / Total);
            P.G = ToByte((Sum.G + Outside * BoardBackground.G) / Total);
            P.B = ToByte((Sum.B + Outside * BoardBackground.B) / Total);
            if (P == KeyColour)
                P.G = 1; // never let a ball pixel turn transparent
        }
    return Ball;
}
