// The floor of the start-up figure: a program built with the game's flags that does nothing but
// draw one 270 x 270 canvas, as the game draws its board, and then waits as the game does.
#include <emscripten.h>

#include <cstdint>
#include <vector>

// clang-format off
EM_JS(void, floor_draw, (const std::uint32_t* Pixels, int Width, int Height), {
    var Canvas = document.getElementById('floor');
    var Image = new ImageData(Width, Height);
    for (var I = 0; I < Width * Height; ++I) {
        var Colour = HEAPU32[(Pixels >> 2) + I];
        Image.data[4 * I] = (Colour >> 16) & 255;
        Image.data[4 * I + 1] = (Colour >> 8) & 255;
        Image.data[4 * I + 2] = Colour & 255;
        Image.data[4 * I + 3] = 255;
    }
    Canvas.getContext('2d').putImageData(Image, 0, 0);
    performance.mark('rovella-board-drawn');
});
EM_ASYNC_JS(void, floor_wait, (), { await new Promise(function () {}); });
// clang-format on

int main()
{
    constexpr int Side = 270;
    const std::vector<std::uint32_t> Pixels(Side * Side, 0xF5F4F6u);
    floor_draw(Pixels.data(), Side, Side);
    floor_wait();
    return 0;
}
