// The files compiled into the program: the design's pictures, whose bytes the build writes into
// it (DesignPictures.cmake).
#include "DesignPictures.h"
#include "platform/Backend.h"

bool Backend::ReadResource(const std::string& Name, std::string& Bytes)
{
    const std::string* Found = DesignPicture(Name);
    if (!Found)
        return false;
    Bytes = *Found;
    return true;
}
