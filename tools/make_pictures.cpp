// The generator of the game's pictures: writes the ball pictures, the board picture and the icons
// below the folder it is given (the source tree's root when they are to be committed).
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

#include "Drawings.h"
#include "Encoders.h"
#include "IconFile.h"

namespace fs = std::filesystem;

namespace {

void WriteFile(const fs::path& Path, const TBytes& Bytes)
{
    fs::create_directories(Path.parent_path());
    std::ofstream Out(Path, std::ios::binary | std::ios::trunc);
    Out.write(reinterpret_cast<const char*>(Bytes.data()),
              static_cast<std::streamsize>(Bytes.size()));
    Out.close();
    if (!Out)
        throw std::runtime_error("не удалось записать " + Path.string());
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "Использование: %s КОРНЕВАЯ_ПАПКА\n",
                     argc > 0 ? argv[0] : "make_pictures");
        return 2;
    }
    try {
        const fs::path Root = argv[1];
        for (int Colour = 1; Colour <= 7; ++Colour)
            WriteFile(Root / "Bitmaps" / (std::to_string(Colour) + ".bmp"),
                      EncodeBmp24(DrawBall(Colour)));
        WriteFile(Root / "resources" / "Board.bmp", EncodeBmp24(DrawBoard()));

        const TRaster Icon16 = DrawSpider(16), Icon24 = DrawSpider(24);
        const TRaster Icon32 = DrawSpider(32), Icon48 = DrawSpider(48);
        for (const TRaster* Icon : {&Icon16, &Icon24, &Icon32, &Icon48})
            WriteFile(Root / "resources" / "icons" / std::to_string(Icon->Width) / "rovella.png",
                      EncodePng(*Icon));
        // The sizes of software centres and application grids, and those a web app's manifest
        // names for a phone's home screen and its start-up screen (192, 512), each drawn afresh
        // at its own size; the desktop program itself needs only the small ones.
        for (const int Size : {64, 128, 192, 256, 512})
            WriteFile(Root / "resources" / "icons" / std::to_string(Size) / "rovella.png",
                      EncodePng(DrawSpider(Size)));
        // The Windows program icon: the small size also at 4 and 8 bits for old colour depths,
        // and the 256-pixel one of Explorer's large views as a PNG image.
        WriteFile(Root / "resources" / "rovella.ico", AddPngImage(EncodeIco({{&Icon16, 4},
                                                                             {&Icon16, 8},
                                                                             {&Icon16, 32},
                                                                             {&Icon24, 32},
                                                                             {&Icon32, 32},
                                                                             {&Icon48, 32}}),
                                                                  EncodePng(DrawSpider(256)), 256));
    } catch (const std::exception& Error) {
        std::fprintf(stderr, "make_pictures: %s\n", Error.what());
        return 1;
    }
    return 0;
}
