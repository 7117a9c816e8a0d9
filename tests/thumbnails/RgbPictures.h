#pragma once

// Pictures as the thumbnails hold them (RgbImage): painted, compared, and
// written as JPEG files through the shared picture fixtures.

#include "PictureFixtures.h"
#include "RgbImage.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>

namespace ardok::test {

struct Rgb {
    int R, G, B;
};

inline RgbImage Paint(int width, int height, const std::function<Rgb(int, int)>& paint) {
    RgbImage image;
    image.Resize(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const Rgb c = paint(x, y);
            std::uint8_t* p = image.Row(y) + x * 3;
            p[0] = static_cast<std::uint8_t>(c.R);
            p[1] = static_cast<std::uint8_t>(c.G);
            p[2] = static_cast<std::uint8_t>(c.B);
        }
    return image;
}

inline Rgb PixelAt(const RgbImage& image, int x, int y) {
    const std::uint8_t* p = image.Row(y) + x * 3;
    return {p[0], p[1], p[2]};
}

// True when every channel is within tolerance of the expected colour.
inline bool Near(Rgb actual, Rgb expected, int tolerance) {
    return std::abs(actual.R - expected.R) <= tolerance &&
           std::abs(actual.G - expected.G) <= tolerance &&
           std::abs(actual.B - expected.B) <= tolerance;
}

// Writes image as a baseline JPEG (or a progressive one), with an EXIF
// orientation when it is not 0.
inline void WriteJpeg(const std::filesystem::path& path, const RgbImage& image, int orientation = 0,
                      int quality = 92, bool progressive = false) {
    JpegOptions options;
    options.Quality = quality;
    options.Progressive = progressive;
    options.ExifOrientation = orientation;
    WriteJpeg(
        path.u8string(), image.Width, image.Height,
        [&image](int y, std::uint8_t* rgb) { std::memcpy(rgb, image.Row(y), image.Width * 3); },
        options);
}

} // namespace ardok::test
