#pragma once

#include "DecodedPicture.h"

#include <cstdint>
#include <cstring>

namespace ardok::test {

// Pixel (x, y) of a decoded picture as 0xAARRGGBB, whichever layout it has.
inline std::uint32_t PixelAt(const DecodedPicture& picture, int x, int y) {
    const std::uint8_t* p = picture.Pixels.data() + picture.BytesPerLine() * y +
                            static_cast<std::size_t>(x) * picture.BytesPerPixel();
    if (picture.Layout == PixelLayout::Rgb24)
        return 0xFF000000u | (std::uint32_t(p[0]) << 16) | (std::uint32_t(p[1]) << 8) | p[2];
    std::uint32_t word;
    std::memcpy(&word, p, 4);
    return word;
}

} // namespace ardok::test
