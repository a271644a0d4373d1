# Writes OUTPUT, a C++ source that holds the bytes of each file of the list PICTURES under its
# file name, for DesignPicture.
set(Pictures ${PICTURES})
set(Entries "")
set(Arrays "")
set(Index 0)
foreach(Picture IN LISTS Pictures)
    get_filename_component(Name ${Picture} NAME)
    file(READ ${Picture} Hex HEX)
    string(LENGTH "${Hex}" Digits)
    math(EXPR Size "${Digits} / 2")
    string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," Bytes "${Hex}")
    string(APPEND Arrays "const unsigned char Picture${Index}[] = {${Bytes}};\n")
    string(APPEND Entries "        {\"${Name}\", std::string(reinterpret_cast<const char*>(Picture${Index}), ${Size})},\n")
    math(EXPR Index "${Index} + 1")
endforeach()
file(WRITE ${OUTPUT}.new "// Written by DesignPictures.cmake from the design's pictures.
#include <map>

#include \"platform/web/DesignPictures.h\"

namespace {
${Arrays}}

const std::string* DesignPicture(const std::string& Name)
{
    static const std::map<std::string, std::string> Pictures = {
${Entries}    };
    const auto Found = Pictures.find(Name);
    return Found == Pictures.end() ? nullptr : &Found->second;
}
")
file(COPY_FILE ${OUTPUT}.new ${OUTPUT} ONLY_IF_DIFFERENT)
