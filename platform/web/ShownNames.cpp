// The full names of files as the player knows them, in a browser page and under Node.
#include "platform/posix/ShownNames.h"

#include <emscripten.h>

// clang-format off
// In the page the program's files are in a folder of the page's own (Storage.js), which the
// player never sees: he knows Save.txt by that name, and the pictures by their names in the
// site, so a name in that folder is given from it. Under Node (the test programs) the files are
// the machine's own, and their names are given in full. The length of the folder's part of Full.
EM_JS(int, rovella_page_folder_length, (const char* Full), {
    var Folder = typeof Module !== 'undefined' && Module.rovellaFolder;
    if (!Folder) return 0;
    var Name = UTF8ToString(Full);
    return Name.indexOf(Folder + '/') === 0 ? lengthBytesUTF8(Folder + '/') : 0;
});
// clang-format on

std::string ShownName(std::string FullName)
{
    const auto Folder = static_cast<std::size_t>(rovella_page_folder_length(FullName.c_str()));
    return Folder < FullName.size() ? FullName.substr(Folder) : FullName;
}
