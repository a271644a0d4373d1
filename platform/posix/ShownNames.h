// How the reports show a file's full name to the player.
#pragma once

#include <string>

// FullName as the player knows it: on a desktop the name itself; in a browser page, whose files
// lie in a folder of the page's own, the part below that folder.
std::string ShownName(std::string FullName);
