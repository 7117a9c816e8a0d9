#include "PictureFixtures.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <stdexcept>

#include <jpeglib.h>

#include <gif_lib.h>

namespace ardok::test {

std::uint32_t Quadrants(int x, int y, int width, int height) {
    const bool right = x >= width / 2, bottom = y >= height / 2;
    if (!bottom)
        return right ? 0x00FF00 : 0xFF0000;
    return right ? 0xFFFFFF : 0x0000FF;
}

std::uint32_t Busy(int x, int y) {
    const std::uint32_t noise = (static_cast<std::uint32_t>(x) * 2654435761u) ^
                                (static_cast<std::uint32_t>(y) * 2246822519u);
    const std::uint32_t r = (x * 3 + y) & 0xFF, g = ((x ^ y) * 5) & 0xFF, b = (noise >> 13) & 0xFF;
    return (r << 16) | (g << 8) | b;
}

Bytes MakeJpeg(int width, int height, const ColourAt& colour, const JpegOptions& options) {
    jpeg_compress_struct info;
    jpeg_error_mgr errors;
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = static_cast<JDIMENSION>(width);
    info.image_height = static_cast<JDIMENSION>(height);
    if (options.Grayscale) {
        info.input_components = 1;
        info.in_color_space = JCS_GRAYSCALE;
    } else if (options.AdobeCmyk) {
        info.input_components = 4;
        info.in_color_space = JCS_CMYK;
    } else {
        info.input_components = 3;
        info.in_color_space = JCS_RGB;
    }
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, options.Quality, TRUE);
    if (options.Progressive)
        jpeg_simple_progression(&info);
    if (options.FullChroma)
        for (int c = 0; c < info.num_components; ++c)
            info.comp_info[c].h_samp_factor = info.comp_info[c].v_samp_factor = 1;
    if (options.HalfWidthChroma)
        info.comp_info[0].v_samp_factor = 1;
    info.optimize_coding = options.OptimizedTables ? TRUE : FALSE;
    info.restart_in_rows = options.RestartRows;
    info.restart_interval = static_cast<unsigned>(options.RestartMcus);
    jpeg_start_compress(&info, TRUE);
    std::vector<JSAMPLE> row(static_cast<std::size_t>(width) * info.input_components);
    while (info.next_scanline < info.image_height) {
        const int y = static_cast<int>(info.next_scanline);
        for (int x = 0; x < width; ++x) {
            const std::uint32_t c = colour(x, y);
            const int r = (c >> 16) & 0xFF, g = (c >> 8) & 0xFF, b = c & 0xFF;
            JSAMPLE* out = row.data() + static_cast<std::size_t>(x) * info.input_components;
            if (options.Grayscale) {
                out[0] = static_cast<JSAMPLE>((r * 299 + g * 587 + b * 114) / 1000);
            } else if (options.AdobeCmyk) {
                // Adobe stores 255 - ink; with no black ink that is the RGB value.
                out[0] = static_cast<JSAMPLE>(r);
                out[1] = static_cast<JSAMPLE>(g);
                out[2] = static_cast<JSAMPLE>(b);
                out[3] = 255;
            } else {
                out[0] = static_cast<JSAMPLE>(r);
                out[1] = static_cast<JSAMPLE>(g);
                out[2] = static_cast<JSAMPLE>(b);
            }
        }
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    Bytes bytes(buffer, buffer + size);
    jpeg_destroy_compress(&info);
    std::free(buffer);
    return bytes;
}

namespace {

int WriteToBytes(GifFileType* gif, const GifByteType* data, int length) {
    auto* bytes = static_cast<Bytes*>(gif->UserData);
    bytes->insert(bytes->end(), data, data + length);
    return length;
}

void Check(int result, const char* what) {
    if (result != GIF_OK)
        throw std::runtime_error(what);
}

void Put16(Bytes& b, int v) {
    b.push_back(static_cast<std::uint8_t>(v & 0xFF));
    b.push_back(static_cast<std::uint8_t>((v >> 8) & 0xFF));
}

void Put32(Bytes& b, std::int64_t v) {
    Put16(b, static_cast<int>(v & 0xFFFF));
    Put16(b, static_cast<int>((v >> 16) & 0xFFFF));
}

} // namespace

Bytes MakeGif(int screenWidth, int screenHeight, const std::vector<GifFrame>& frames) {
    Bytes bytes;
    int error = 0;
    GifFileType* gif = EGifOpen(&bytes, WriteToBytes, &error);
    if (!gif)
        throw std::runtime_error("EGifOpen");
    GifColorType colours[4] = {{0, 0, 0}, {255, 0, 0}, {0, 255, 0}, {0, 0, 255}};
    ColorMapObject* palette = GifMakeMapObject(4, colours);
    EGifSetGifVersion(gif, true);
    Check(EGifPutScreenDesc(gif, screenWidth, screenHeight, 2, 0, palette), "screen");
    for (const GifFrame& frame : frames) {
        if (frame.Transparent >= 0) {
            GraphicsControlBlock control{};
            control.DisposalMode = DISPOSAL_UNSPECIFIED;
            control.TransparentColor = frame.Transparent;
            GifByteType block[4];
            EGifGCBToExtension(&control, block);
            Check(EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, block), "control");
        }
        Check(EGifPutImageDesc(gif, frame.Left, frame.Top, frame.Width, frame.Height,
                               frame.Interlaced, nullptr),
              "frame");
        std::vector<int> order;
        if (frame.Interlaced) {
            const int start[] = {0, 4, 2, 1}, step[] = {8, 8, 4, 2};
            for (int pass = 0; pass < 4; ++pass)
                for (int row = start[pass]; row < frame.Height; row += step[pass])
                    order.push_back(row);
        } else {
            for (int row = 0; row < frame.Height; ++row)
                order.push_back(row);
        }
        for (int row : order) {
            std::vector<GifPixelType> line(
                frame.Indexes.begin() + static_cast<std::ptrdiff_t>(row) * frame.Width,
                frame.Indexes.begin() + static_cast<std::ptrdiff_t>(row + 1) * frame.Width);
            Check(EGifPutLine(gif, line.data(), frame.Width), "line");
        }
    }
    GifFreeMapObject(palette);
    EGifCloseFile(gif, &error);
    return bytes;
}

Bytes MakeWmf(int width, int height) {
    Bytes records;
    auto record = [&](int function, std::initializer_list<int> words) {
        Put32(records, 3 + static_cast<std::int64_t>(words.size()));
        Put16(records, function);
        for (int w : words)
            Put16(records, w);
    };
    record(0x020B, {0, 0});                 // SETWINDOWORG y, x
    record(0x020C, {height, width});        // SETWINDOWEXT y, x
    record(0x02FC, {0, 0x00FF, 0x0000, 0}); // CREATEBRUSHINDIRECT solid, COLORREF red
    record(0x012D, {0});                    // SELECTOBJECT 0
    record(0x041B, {height, width, 0, 0});  // RECTANGLE bottom, right, top, left
    record(0x0000, {});                     // EOF

    Bytes placeable;
    Put32(placeable, 0x9AC6CDD7);
    Put16(placeable, 0);
    Put16(placeable, 0);
    Put16(placeable, 0);
    Put16(placeable, width);
    Put16(placeable, height);
    Put16(placeable, 96); // units per inch: one unit is one pixel at 96 dpi
    Put32(placeable, 0);
    int checksum = 0;
    for (std::size_t i = 0; i < placeable.size(); i += 2)
        checksum ^= placeable[i] | (placeable[i + 1] << 8);
    Put16(placeable, checksum);

    Bytes header;
    Put16(header, 1);      // in memory
    Put16(header, 9);      // header words
    Put16(header, 0x0300); // version
    Put32(header, static_cast<std::int64_t>((18 + records.size()) / 2));
    Put16(header, 1); // objects
    Put32(header, 7); // largest record, in words
    Put16(header, 0);

    Bytes bytes = placeable;
    bytes.insert(bytes.end(), header.begin(), header.end());
    bytes.insert(bytes.end(), records.begin(), records.end());
    return bytes;
}

Bytes MakeEmf(int width, int height) {
    Bytes records;
    auto record = [&](int type, std::initializer_list<std::int64_t> values) {
        Put32(records, type);
        Put32(records, 8 + 4 * static_cast<std::int64_t>(values.size()));
        for (std::int64_t v : values)
            Put32(records, v);
    };
    record(39, {1, 0, 0x000000FF, 0});         // CREATEBRUSHINDIRECT #1, solid red
    record(37, {1});                           // SELECTOBJECT #1
    record(43, {0, 0, width - 1, height - 1}); // RECTANGLE
    record(14, {0, 16, 20});                   // EOF

    const std::int64_t frameWidth = (width * 2540 + 48) / 96; // hundredths of a mm
    const std::int64_t frameHeight = (height * 2540 + 48) / 96;
    Bytes header;
    Put32(header, 1);
    Put32(header, 88);
    for (std::int64_t v :
         {std::int64_t(0), std::int64_t(0), std::int64_t(width - 1), std::int64_t(height - 1)})
        Put32(header, v); // bounds, device pixels
    for (std::int64_t v : {std::int64_t(0), std::int64_t(0), frameWidth, frameHeight})
        Put32(header, v); // frame
    Put32(header, 0x464D4520);
    Put32(header, 0x10000);
    Put32(header, static_cast<std::int64_t>(88 + records.size()));
    Put32(header, 5); // records, the header included
    Put16(header, 2); // handles
    Put16(header, 0);
    Put32(header, 0); // description
    Put32(header, 0);
    Put32(header, 0);    // palette entries
    Put32(header, 1024); // device size in pixels
    Put32(header, 768);
    Put32(header, 271); // ... and in millimetres (96 dpi)
    Put32(header, 203);
    Bytes bytes = header;
    bytes.insert(bytes.end(), records.begin(), records.end());
    return bytes;
}

void WriteFile(const std::string& path, const Bytes& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    if (!out)
        throw std::runtime_error("cannot write " + path);
}

} // namespace ardok::test
