// sRGB to CIELAB, and the simulation of the three kinds of dichromacy.
#include "ColourVision.h"

#include <algorithm>
#include <cmath>

namespace {

using TMatrix = double[3][3];

// Machado, Oliveira and Fernandes, "A Physiologically-based Model for Simulation of Color Vision
// Deficiency" (2009), severity 1.0.
constexpr TMatrix Protan = {{0.152286, 1.052583, -0.204868},
                            {0.114503, 0.786281, 0.099216},
                            {-0.003882, -0.048116, 1.051998}};
constexpr TMatrix Deutan = {{0.367322, 0.860646, -0.227968},
                            {0.280085, 0.672501, 0.047413},
                            {-0.011820, 0.042940, 0.968881}};
constexpr TMatrix Tritan = {{1.255528, -0.076749, -0.178779},
                            {-0.078411, 0.930809, 0.147602},
                            {0.004733, 0.691367, 0.303900}};

// Each row of the three matrices sums to 1 within rounding, so a grey comes out as the same grey
// and only hues shift.
TLinear Apply(const TMatrix& M, const TLinear& C)
{
    auto Row = [&](int I) {
        // The negative coefficients can push a channel out of range: pure red through Protan gives
        // blue -0.003882, which becomes 0.
        return std::clamp(M[I][0] * C.R + M[I][1] * C.G + M[I][2] * C.B, 0.0, 1.0);
    };
    return {Row(0), Row(1), Row(2)};
}

double LabF(double T)
{
    constexpr double Epsilon = 216.0 / 24389.0, Kappa = 24389.0 / 27.0;
    // The two branches meet at Epsilon, where Kappa * T is 8 and both give 24 / 116, about 0.207.
    // The straight part gives 16 / 116 at 0, so black gets L* 0 in ToLab.
    return T > Epsilon ? std::cbrt(T) : (Kappa * T + 16.0) / 116.0;
}

} // namespace

std::string VisionName(TVision Vision)
{
    switch (Vision) {
    case TVision::Normal:
        return "normal vision";
    case TVision::Protanopia:
        return "protanopia";
    case TVision::Deuteranopia:
        return "deuteranopia";
    case TVision::Tritanopia:
        return "tritanopia";
    }
    return "?";
}

double ToLinear(int Channel)
{
    const double C = Channel / 255.0;
    // Channel 10 (0.0392) still takes the straight part near black; channel 11 (0.0431) is the
    // first on the power curve.
    return C <= 0.04045 ? C / 12.92 : std::pow((C + 0.055) / 1.055, 2.4);
}

TLinear Simulate(const TLinear& Colour, TVision Vision)
{
    switch (Vision) {
    case TVision::Protanopia:
        return Apply(Protan, Colour);
    case TVision::Deuteranopia:
        return Apply(Deutan, Colour);
    case TVision::Tritanopia:
        return Apply(Tritan, Colour);
    case TVision::Normal:
        break;
    }
    return Colour;
}

TLab ToLab(const TLinear& C)
{
    const double X = 0.4124564 * C.R + 0.3575761 * C.G + 0.1804375 * C.B;
    const double Y = 0.2126729 * C.R + 0.7151522 * C.G + 0.0721750 * C.B;
    const double Z = 0.0193339 * C.R + 0.1191920 * C.G + 0.9503041 * C.B;
    // Dividing by the white point makes linear white (1, 1, 1) give three ratios of 1, hence L*
    // 100 with a* and b* 0, up to rounding.
    const double FX = LabF(X / 0.95047), FY = LabF(Y), FZ = LabF(Z / 1.08883);
    return {116.0 * FY - 16.0, 500.0 * (FX - FY), 200.0 * (FY - FZ)};
}

double DeltaE(const TLab& A, const TLab& B)
{
    return std::sqrt((A.L - B.L) * (A.L - B.L) + (A.A - B.A) * (A.A - B.A) +
                     (A.B - B.B) * (A.B - B.B));
}
