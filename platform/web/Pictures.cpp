// The files compiled into the program: the design's pictures, whose bytes the build writes into
// it (DesignPictures.cmake).
#include "DesignPictures.h"
#include "platform/Backend.h"

// The bytes lie in the program's own memory for its whole run, so they are given where they lie.
std::optional<std::string_view> Backend::ReadResource(const std::string& Name, std::string&)
{
    const std::string* Found = DesignPicture(Name);
    if (!Found)
        return std::nullopt;
    return std::string_view(*Found);
}
