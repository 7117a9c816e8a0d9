#include "PngDecoder.h"

#include "OpenFile.h"
#include "RgbaPixels.h"

#include <png.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

namespace ardok {

namespace {

constexpr unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

// Ancillary chunks (a colour profile, texts) are refused beyond this, and so
// are more than this many of the kinds libpng keeps.
constexpr png_alloc_size_t kMaxChunkBytes = 16u * 1024 * 1024;
constexpr png_uint_32 kMaxKeptChunks = 256;

// Bytes libpng asks for, from memory or a file; at most MaxBytes of a file.
struct Input {
    const std::uint8_t* Data = nullptr;
    std::size_t Size = 0;
    std::size_t Offset = 0;
    std::FILE* File = nullptr;
    std::size_t Read = 0;
    std::size_t MaxBytes = 0;
};

void ReadInput(png_structp png, png_bytep out, png_size_t wanted) {
    auto* input = static_cast<Input*>(png_get_io_ptr(png));
    if (input->File) {
        if (input->Read + wanted > input->MaxBytes)
            png_error(png, "the file is too large");
        const std::size_t got = std::fread(out, 1, wanted, input->File);
        input->Read += got;
        if (got != wanted)
            png_error(png, std::ferror(input->File) ? "cannot read the file"
                                                    : "the picture is cut short");
        return;
    }
    if (wanted > input->Size - input->Offset)
        png_error(png, "the picture is cut short");
    std::memcpy(out, input->Data + input->Offset, wanted);
    input->Offset += wanted;
}

// Everything libpng touches between setjmp and longjmp lives here, with no
// destructors to skip.
struct Session {
    png_structp Png = nullptr;
    png_infop Info = nullptr;
    char Message[200] = "damaged PNG data";

    ~Session() {
        if (Png)
            png_destroy_read_struct(&Png, Info ? &Info : nullptr, nullptr);
    }
};

void OnError(png_structp png, png_const_charp message) {
    auto* session = static_cast<Session*>(png_get_error_ptr(png));
    std::snprintf(session->Message, sizeof session->Message, "%s", message);
    png_longjmp(png, 1);
}

void OnWarning(png_structp, png_const_charp) {}

void SetWhy(std::string* whyNot, const char* why) {
    if (whyNot)
        *whyNot = why;
}

// The header up to the picture data, and the transformations that give 8-bit
// RGBA. The setjmp frames below modify only objects of their callers.
bool ReadInfo(Session& s, Input& input, int& width, int& height, std::vector<std::uint8_t>& icc,
              std::string* whyNot) {
    if (setjmp(png_jmpbuf(s.Png))) {
        SetWhy(whyNot, s.Message);
        return false;
    }
    png_set_read_fn(s.Png, &input, ReadInput);
    png_set_chunk_malloc_max(s.Png, kMaxChunkBytes);
    png_set_chunk_cache_max(s.Png, kMaxKeptChunks);
    png_read_info(s.Png, s.Info);
    width = static_cast<int>(png_get_image_width(s.Png, s.Info));
    height = static_cast<int>(png_get_image_height(s.Png, s.Info));
    png_charp name = nullptr;
    int compression = 0;
    png_bytep profile = nullptr;
    png_uint_32 length = 0;
    if (png_get_iCCP(s.Png, s.Info, &name, &compression, &profile, &length) == PNG_INFO_iCCP &&
        profile && length > 0)
        icc.assign(profile, profile + length);

    const int type = png_get_color_type(s.Png, s.Info);
    if (png_get_bit_depth(s.Png, s.Info) == 16)
        png_set_scale_16(s.Png);
    if (type == PNG_COLOR_TYPE_PALETTE)
        png_set_palette_to_rgb(s.Png);
    if (type == PNG_COLOR_TYPE_GRAY && png_get_bit_depth(s.Png, s.Info) < 8)
        png_set_expand_gray_1_2_4_to_8(s.Png);
    if (png_get_valid(s.Png, s.Info, PNG_INFO_tRNS))
        png_set_tRNS_to_alpha(s.Png);
    if (type == PNG_COLOR_TYPE_GRAY || type == PNG_COLOR_TYPE_GRAY_ALPHA)
        png_set_gray_to_rgb(s.Png);
    png_set_filler(s.Png, 0xFF, PNG_FILLER_AFTER);
    png_set_interlace_handling(s.Png);
    png_read_update_info(s.Png, s.Info);
    if (png_get_rowbytes(s.Png, s.Info) != static_cast<png_size_t>(width) * 4) {
        SetWhy(whyNot, "the PNG's pixels cannot be read as 8-bit RGBA");
        return false;
    }
    return true;
}

bool ReadRows(Session& s, png_bytepp rows, std::string* whyNot) {
    if (setjmp(png_jmpbuf(s.Png))) {
        SetWhy(whyNot, s.Message);
        return false;
    }
    png_read_image(s.Png, rows);
    // Whatever follows the picture data (texts, the end chunk) does not matter.
    return true;
}

std::optional<DecodedPicture> DecodeFrom(Input& input, const DecodeLimits& limits,
                                         const DecodeRequest& request, std::string* whyNot) {
    Session s;
    s.Png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &s, OnError, OnWarning);
    if (s.Png)
        s.Info = png_create_info_struct(s.Png);
    if (!s.Png || !s.Info) {
        SetWhy(whyNot, "no memory for the PNG decoder");
        return std::nullopt;
    }
    int width = 0, height = 0;
    DecodedPicture picture;
    if (!ReadInfo(s, input, width, height, picture.IccProfile, whyNot))
        return std::nullopt;
    // Beside the pixels: one row pointer a row, and the rows libpng filters.
    const std::uint64_t working = std::uint64_t(height) * sizeof(png_bytep) + 16ull * width;
    if (!ReserveRgbaPixels(picture, width, height, working, limits, request, whyNot))
        return std::nullopt;
    std::vector<png_bytep> rows(static_cast<std::size_t>(height));
    for (int y = 0; y < height; ++y)
        rows[static_cast<std::size_t>(y)] = picture.Pixels.data() + picture.BytesPerLine() * y;
    if (!ReadRows(s, rows.data(), whyNot))
        return std::nullopt;
    FinishRgbaPixels(picture, request);
    return picture;
}

using FileHandle = std::unique_ptr<std::FILE, int (*)(std::FILE*)>;

std::uint32_t BigEndian32(const unsigned char* p) {
    return std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8 | p[3];
}

} // namespace

bool PngDecoder::ReadFileHeader(const std::string& path, PictureHeader& header,
                                std::string* whyNot) const {
    FileHandle file(fileio::OpenFile(path, "rb"), &std::fclose);
    if (!file) {
        SetWhy(whyNot, "cannot open the file");
        return false;
    }
    unsigned char start[8 + 8 + 13];
    if (std::fread(start, 1, sizeof start, file.get()) != sizeof start ||
        std::memcmp(start, kSignature, 8) != 0 || std::memcmp(start + 12, "IHDR", 4) != 0) {
        SetWhy(whyNot, "not a PNG picture");
        return false;
    }
    header.Width = static_cast<int>(BigEndian32(start + 16));
    header.Height = static_cast<int>(BigEndian32(start + 20));
    if (header.Width <= 0 || header.Height <= 0) {
        SetWhy(whyNot, "the declared size is beyond the limit");
        return false;
    }
    header.Exif.clear();
    // The chunks after the header, by their lengths, for an eXIf one; its CRC
    // is left unchecked, as a reader that only wants the orientation can.
    if (std::fseek(file.get(), 8 + 8 + 13 + 4, SEEK_SET) != 0)
        return true;
    for (int chunks = 0; chunks < 100000; ++chunks) {
        unsigned char head[8];
        if (std::fread(head, 1, 8, file.get()) != 8)
            break;
        const std::uint32_t length = BigEndian32(head);
        if (length > 0x7FFFFFFFu)
            break;
        if (std::memcmp(head + 4, "eXIf", 4) == 0) {
            if (length <= kMaxChunkBytes) {
                std::string tiff(length, '\0');
                if (std::fread(tiff.data(), 1, length, file.get()) == length)
                    header.Exif = std::string("Exif\0\0", 6) + tiff;
            }
            break;
        }
        if (std::memcmp(head + 4, "IEND", 4) == 0 ||
            std::fseek(file.get(), static_cast<long>(length) + 4, SEEK_CUR) != 0)
            break;
    }
    return true;
}

std::optional<DecodedPicture> PngDecoder::Decode(const std::uint8_t* data, std::size_t size,
                                                 const DecodeRequest& request,
                                                 std::string* whyNot) const {
    Input input;
    input.Data = data;
    input.Size = data ? size : 0;
    return DecodeFrom(input, limits_, request, whyNot);
}

std::optional<DecodedPicture> PngDecoder::DecodeFile(const std::string& path,
                                                     const DecodeRequest& request,
                                                     std::string* whyNot) const {
    FileHandle file(fileio::OpenFile(path, "rb"), &std::fclose);
    if (!file) {
        SetWhy(whyNot, "cannot open the file");
        return std::nullopt;
    }
    Input input;
    input.File = file.get();
    input.MaxBytes = limits_.MaxFileBytes;
    return DecodeFrom(input, limits_, request, whyNot);
}

} // namespace ardok
