// Colour as a person sees it: linear light, CIELAB, and the colours seen by a dichromat.
#pragma once

#include <string>

// Linear-light sRGB, each channel 0 .. 1.
struct TLinear
{
    double R = 0, G = 0, B = 0;
};

// CIE 1976 L*a*b* for the D65 white; L* runs 0 (black) .. 100 (white).
struct TLab
{
    double L = 0, A = 0, B = 0;
};

enum class TVision
{
    Normal,
    Protanopia,
    Deuteranopia,
    Tritanopia
};
std::string VisionName(TVision Vision);

// An 8-bit sRGB channel value (0 .. 255) in linear light.
double ToLinear(int Channel);

// What a dichromat with the given deficiency sees instead of Colour, by the full-severity
// matrices of Machado, Oliveira and Fernandes (2009) applied in linear light and clipped to the
// display's range. Normal vision leaves the colour as it is.
TLinear Simulate(const TLinear& Colour, TVision Vision);

TLab ToLab(const TLinear& Colour);

// CIE76 colour difference, the plain distance in L*a*b*; about 2.3 is a just noticeable difference.
double DeltaE(const TLab& A, const TLab& B);
