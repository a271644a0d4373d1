// The spider of the program's icon, drawn from ellipses and strokes in a unit square and sampled
// eight times per pixel and axis, so that each size gets its own clean anti-aliased edge.
#include "Drawings.h"

#include <algorithm>
#include <cmath>

namespace {

struct TPoint
{
    double X, Y;
};

struct TEllipse
{
    TPoint Centre;
    double RX, RY;
    bool Holds(TPoint P) const
    {
        const double DX = (P.X - Centre.X) / RX, DY = (P.Y - Centre.Y) / RY;
        return DX * DX + DY * DY <= 1.0;
    }
};

constexpr TRgba Body{65, 31, 31, 255};
constexpr TRgba Sheen{104, 52, 50, 255}; // a glint on the back, so the body reads as round

constexpr TEllipse Head{{0.5, 0.38}, 0.11, 0.12}; // the front part, where the legs join
constexpr TEllipse Back{{0.5, 0.64}, 0.155, 0.2};
constexpr TEllipse Glint{{0.455, 0.575}, 0.045, 0.065};

// The left half of each leg as hip, knee and foot; the right half mirrors it. The front two pairs
// reach up past the head, the back two down past the body.
constexpr TPoint Legs[4][3] = {
    {{0.44, 0.33}, {0.28, 0.20}, {0.22, 0.03}},
    {{0.42, 0.36}, {0.16, 0.27}, {0.05, 0.10}},
    {{0.42, 0.41}, {0.15, 0.53}, {0.05, 0.92}},
    {{0.44, 0.44}, {0.28, 0.66}, {0.22, 0.97}},
};

double SegmentDistance2(TPoint P, TPoint A, TPoint B)
{
    const double VX = B.X - A.X, VY = B.Y - A.Y;
    const double T =
        std::clamp(((P.X - A.X) * VX + (P.Y - A.Y) * VY) / (VX * VX + VY * VY), 0.0, 1.0);
    const double DX = P.X - (A.X + T * VX), DY = P.Y - (A.Y + T * VY);
    return DX * DX + DY * DY;
}

bool OnStroke(TPoint P, TPoint A, TPoint B, double HalfWidth)
{
    const TPoint Mirrored{1.0 - P.X, P.Y}; // every stroke has a twin on the right
    const double Limit = HalfWidth * HalfWidth;
    return SegmentDistance2(P, A, B) <= Limit || SegmentDistance2(Mirrored, A, B) <= Limit;
}

bool OnLeg(TPoint P, double HalfWidth)
{
    for (const auto& Leg : Legs)
        if (OnStroke(P, Leg[0], Leg[1], HalfWidth) || OnStroke(P, Leg[1], Leg[2], HalfWidth))
            return true;
    return false;
}

} // namespace

TRaster DrawSpider(int Size)
{
    constexpr int Samples = 8;
    // Legs about a twentieth of the icon wide, but never under a pixel, or the small sizes lose
    // them to the anti-aliasing.
    // The drawing fills the middle 92 % of the icon, so that the feet keep clear of its edges
    // even at 16 pixels.
    constexpr double Scale = 0.92;
    const double HalfWidth = std::max(1.1, Size / 20.0) / 2.0 / Size / Scale;
    TRaster Icon(Size, Size, TRgba{0, 0, 0, 0});
    for (int Y = 0; Y < Size; ++Y)
        for (int X = 0; X < Size; ++X) {
            int Covered = 0, R = 0, G = 0, B = 0;
            for (int SY = 0; SY < Samples; ++SY)
                for (int SX = 0; SX < Samples; ++SX) {
                    const TPoint P{0.5 + ((X + (SX + 0.5) / Samples) / Size - 0.5) / Scale,
                                   0.5 + ((Y + (SY + 0.5) / Samples) / Size - 0.5) / Scale};
                    const TRgba* Ink = nullptr;
                    if (Glint.Holds(P))
                        Ink = &Sheen;
                    else if (Head.Holds(P) || Back.Holds(P) || OnLeg(P, HalfWidth))
                        Ink = &Body;
                    if (!Ink)
                        continue;
                    ++Covered;
                    R += Ink->R;
                    G += Ink->G;
                    B += Ink->B;
                }
            if (Covered == 0)
                continue;
            auto Mean = [&](int Sum) {
                return static_cast<std::uint8_t>((Sum + Covered / 2) / Covered);
            };
            Icon.At(X, Y) =
                TRgba{Mean(R), Mean(G), Mean(B),
                      static_cast<std::uint8_t>((Covered * 255 + Samples * Samples / 2) /
                                                (Samples * Samples))};
        }
    return Icon;
}
