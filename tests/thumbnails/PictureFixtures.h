#pragma once

#include "RgbImage.h"
#include "TempFolder.h"

#include <gif_lib.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <jpeglib.h>
#include <stdexcept>
#include <string>
#include <vector>
#ifdef _WIN32
#include <cstring>
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#endif

namespace ardok::testing {

// The fixtures' files are opened by their paths as they are, also on Windows,
// whose narrow file functions know only the ANSI code page.
inline FILE* OpenPath(const std::filesystem::path& path, const char* mode) {
#ifdef _WIN32
    return _wfopen(path.c_str(), std::wstring(mode, mode + std::strlen(mode)).c_str());
#else
    return std::fopen(path.c_str(), mode);
#endif
}

inline GifFileType* OpenGifForWriting(const std::filesystem::path& path, int* error) {
#ifdef _WIN32
    const int fd = _wopen(path.c_str(), _O_WRONLY | _O_CREAT | _O_TRUNC | _O_BINARY,
                          _S_IREAD | _S_IWRITE);
    return fd < 0 ? nullptr : EGifOpenFileHandle(fd, error);
#else
    return EGifOpenFileName(path.c_str(), false, error);
#endif
}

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

// The payload of an EXIF APP1 segment whose first IFD holds only the orientation.
inline std::string ExifWithOrientation(int orientation, bool bigEndian = false) {
    std::string p("Exif\0\0", 6);
    auto u16 = [&](int v) {
        if (bigEndian) {
            p += static_cast<char>((v >> 8) & 0xFF);
            p += static_cast<char>(v & 0xFF);
        } else {
            p += static_cast<char>(v & 0xFF);
            p += static_cast<char>((v >> 8) & 0xFF);
        }
    };
    auto u32 = [&](long v) {
        if (bigEndian) {
            u16(static_cast<int>((v >> 16) & 0xFFFF));
            u16(static_cast<int>(v & 0xFFFF));
        } else {
            u16(static_cast<int>(v & 0xFFFF));
            u16(static_cast<int>((v >> 16) & 0xFFFF));
        }
    };
    p += bigEndian ? "MM" : "II";
    u16(42);
    u32(8);      // first IFD right after the header
    u16(1);      // one entry
    u16(0x0112); // orientation
    u16(3);      // SHORT
    u32(1);
    u16(orientation);
    u16(0);
    u32(0); // no further IFD
    return p;
}

// Writes image as a baseline JPEG (or a progressive one), with an EXIF
// orientation when it is not 0.
inline void WriteJpeg(const std::filesystem::path& path, const RgbImage& image, int orientation = 0,
                      int quality = 92, bool progressive = false) {
    FILE* file = OpenPath(path, "wb");
    if (file == nullptr)
        throw std::runtime_error("cannot write " + path.string());
    jpeg_compress_struct info;
    jpeg_error_mgr errors;
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    jpeg_stdio_dest(&info, file);
    info.image_width = static_cast<JDIMENSION>(image.Width);
    info.image_height = static_cast<JDIMENSION>(image.Height);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    if (progressive)
        jpeg_simple_progression(&info);
    jpeg_start_compress(&info, TRUE);
    if (orientation != 0) {
        const std::string exif = ExifWithOrientation(orientation);
        jpeg_write_marker(&info, JPEG_APP0 + 1, reinterpret_cast<const JOCTET*>(exif.data()),
                          static_cast<unsigned>(exif.size()));
    }
    while (info.next_scanline < info.image_height) {
        JSAMPROW row = const_cast<JSAMPROW>(image.Row(static_cast<int>(info.next_scanline)));
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    std::fclose(file);
}

// One frame of a GIF: a rectangle of palette indices placed on the screen.
struct GifFrame {
    int Left = 0, Top = 0, Width = 0, Height = 0;
    bool Interlaced = false;
    int Transparent = -1;
    std::function<int(int, int)> Index; // palette index at a frame pixel
};

// Writes a GIF with a four-colour palette (0 black, 1 red, 2 green, 3 blue).
inline void WriteGif(const std::filesystem::path& path, int width, int height,
                     const std::vector<GifFrame>& frames) {
    int error = 0;
    GifFileType* gif = OpenGifForWriting(path, &error);
    if (gif == nullptr)
        throw std::runtime_error("cannot write " + path.string());
    GifColorType colors[4] = {{0, 0, 0}, {255, 0, 0}, {0, 255, 0}, {0, 0, 255}};
    ColorMapObject* map = GifMakeMapObject(4, colors);
    EGifSetGifVersion(gif, true);
    EGifPutScreenDesc(gif, width, height, 2, 0, map);
    for (const GifFrame& frame : frames) {
        if (frame.Transparent >= 0) {
            GifByteType control[4] = {1, 0, 0, static_cast<GifByteType>(frame.Transparent)};
            EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, control);
        }
        EGifPutImageDesc(gif, frame.Left, frame.Top, frame.Width, frame.Height, frame.Interlaced,
                         nullptr);
        std::vector<GifPixelType> line(static_cast<std::size_t>(frame.Width));
        std::vector<int> rows;
        if (frame.Interlaced) {
            const int start[] = {0, 4, 2, 1}, step[] = {8, 8, 4, 2};
            for (int pass = 0; pass < 4; ++pass)
                for (int y = start[pass]; y < frame.Height; y += step[pass])
                    rows.push_back(y);
        } else {
            for (int y = 0; y < frame.Height; ++y)
                rows.push_back(y);
        }
        for (int y : rows) {
            for (int x = 0; x < frame.Width; ++x)
                line[static_cast<std::size_t>(x)] = static_cast<GifPixelType>(frame.Index(x, y));
            EGifPutLine(gif, line.data(), frame.Width);
        }
    }
    EGifCloseFile(gif, &error);
    GifFreeMapObject(map);
}

inline void WriteBytes(const std::filesystem::path& path, const std::string& bytes) {
    FILE* file = OpenPath(path, "wb");
    if (file == nullptr)
        throw std::runtime_error("cannot write " + path.string());
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
}

inline std::string ReadBytes(const std::filesystem::path& path) {
    std::string bytes;
    if (FILE* file = OpenPath(path, "rb")) {
        char buffer[65536];
        std::size_t got;
        while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0)
            bytes.append(buffer, got);
        std::fclose(file);
    }
    return bytes;
}

// A fresh empty folder, removed at the end of the test.
class PictureFolder : public test::TempFolder {
public:
    PictureFolder() : test::TempFolder("ardok-thumbs") {}
};

} // namespace ardok::testing
