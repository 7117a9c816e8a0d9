#pragma once

#include "MemoryBudget.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace ardok {

// How the decoders lay out the pixels they return.
enum class PixelLayout {
    // One native-endian 32-bit word per pixel, 0xAARRGGBB, alpha not
    // premultiplied (what QImage::Format_ARGB32 holds).
    Argb32,
    // Three bytes per pixel in the order R, G, B; transparency is dropped.
    Rgb24,
};

// A decoded picture: its own size, and the pixels actually decoded, which may
// be a reduced copy of it (a JPEG decoded at 1/2, 1/4, ...).
struct DecodedPicture {
    int FullWidth = 0;  // the picture's width in pixels, as stored in the file
    int FullHeight = 0; // the picture's height in pixels
    int Width = 0;      // width of Pixels
    int Height = 0;     // height of Pixels
    // The decoded size is FullWidth * ScaleEighths / 8, rounded up; 8 is full size.
    int ScaleEighths = 8;
    PixelLayout Layout = PixelLayout::Argb32;
    bool HasAlpha = false;            // some pixels are not fully opaque
    int Bands = 1;                    // bands of rows decoded side by side (JPEG)
    std::vector<std::uint8_t> Pixels; // rows top to bottom, BytesPerLine() each
    // The colour profile the file embeds (an ICC profile's bytes), where the
    // decoder reads one; empty when there is none.
    std::vector<std::uint8_t> IccProfile;
    // The decoding budget's share these pixels hold, given back with the last
    // copy of the picture: whoever keeps the pixels in work keeps this too.
    HeldMemory Memory;

    int BytesPerPixel() const { return Layout == PixelLayout::Argb32 ? 4 : 3; }
    std::size_t BytesPerLine() const { return static_cast<std::size_t>(Width) * BytesPerPixel(); }
};

// What the caller wants decoded.
struct DecodeRequest {
    // The decoded copy must be at least this large (0: the full size). Only
    // JPEG can decode smaller than the full size; other formats ignore it.
    int MinWidth = 0;
    int MinHeight = 0;
    // When above 0, the decoded copy must also cover the full size divided by
    // this, rounded up: a caller that knows its divisor before it knows the
    // picture's size (the preview window) need not read the file twice.
    int MinDivisor = 0;
    PixelLayout Layout = PixelLayout::Argb32;
    // Rgb24 only: the colour transparent pixels take, 0xRRGGBB.
    std::uint32_t Matte = 0xFFFFFF;
    // Memory the caller needs beside the pixels while it works on them (a
    // smaller copy it makes of them): reserved from the budget with the
    // pixels, so that the work waits for room as a whole.
    std::uint64_t ExtraBytes = 0;
};

} // namespace ardok
