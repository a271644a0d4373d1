// The decoded picture behind a TPicture.
#pragma once

#include <QImage>

class TPictureData
{
public:
    QImage Image; // RGB32, as decoded
};
