// A Windows icon file with a PNG image beside its bitmap ones: the form that Windows Vista and
// later read for the 256-pixel size, which as a bitmap would take a quarter of a megabyte.
#pragma once

#include "Encoders.h"

// Ico (a whole .ico file) with the PNG file Png, a square picture of Size pixels (at most 256)
// at 32 bits, added as its last image.
TBytes AddPngImage(const TBytes& Ico, const TBytes& Png, int Size);
