// On a desktop a file's full name is the one the player knows.
#include "platform/posix/ShownNames.h"

std::string ShownName(std::string FullName)
{
    return FullName;
}
