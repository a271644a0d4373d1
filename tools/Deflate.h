// A deflate compressor for the PNG images the generator writes, with no library.
#pragma once

#include <cstdint>
#include <vector>

// Data as a zlib stream: LZ77 matches within the 32 KiB window, found by greedy search over hash
// chains, in blocks of deflate's fixed Huffman codes. The same data always gives the same bytes.
std::vector<std::uint8_t> DeflateZlib(const std::vector<std::uint8_t>& Data);
