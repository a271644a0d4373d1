// The pictures of the window's design, compiled into the program by the build
// (DesignPictures.cmake writes their bytes).
#pragma once

#include <string>

// The bytes of the picture named by its file name, or null when there is none.
const std::string* DesignPicture(const std::string& Name);
