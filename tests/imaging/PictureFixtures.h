#pragma once

// Small pictures of every format, made in code by the tests that read them.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace ardok::test {

using Bytes = std::vector<std::uint8_t>;
// Colour of pixel (x, y) as 0xRRGGBB.
using ColourAt = std::function<std::uint32_t(int x, int y)>;

// Four solid quadrants: red top left, green top right, blue bottom left, white
// bottom right; sharp enough edges that every decoder keeps them apart.
std::uint32_t Quadrants(int x, int y, int width, int height);

// Colours that change from row to row and pixel to pixel, so that a band
// decoded without its neighbours' rows (chroma upsampling reads them) shows,
// and with noise enough that the data compresses like a grainy photo.
std::uint32_t Busy(int x, int y);

struct JpegOptions {
    int Quality = 95;
    bool Progressive = false;
    bool Grayscale = false;
    bool AdobeCmyk = false;       // four components as Adobe writes them (inverted)
    bool FullChroma = false;      // 4:4:4 instead of libjpeg's 4:2:0
    int RestartRows = 0;          // a restart marker every this many MCU rows
    int RestartMcus = 0;          // or every this many MCUs
    bool OptimizedTables = false; // Huffman tables fitted to the picture
    bool HalfWidthChroma = false; // 4:2:2 (chroma halved across only)
};
Bytes MakeJpeg(int width, int height, const ColourAt& colour, const JpegOptions& options = {});

struct GifFrame {
    int Left = 0, Top = 0, Width = 0, Height = 0;
    bool Interlaced = false;
    std::vector<std::uint8_t> Indexes; // Width × Height palette indexes
    int Transparent = -1;              // palette index drawn as transparent, or -1
};
// A GIF with the given logical screen, a 4-colour palette (black, red, green,
// blue) and the frames in order.
Bytes MakeGif(int screenWidth, int screenHeight, const std::vector<GifFrame>& frames);

// A placeable WMF, width × height pixels at 96 dpi, filled with one red rectangle.
Bytes MakeWmf(int width, int height);
// An EMF whose frame is width × height pixels at 96 dpi, filled with one red rectangle.
Bytes MakeEmf(int width, int height);

void WriteFile(const std::string& path, const Bytes& bytes);

} // namespace ardok::test
