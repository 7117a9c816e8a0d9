#include "HeifDecoder.h"

#include "OpenFile.h"
#include "RgbaPixels.h"

#include <libheif/heif.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>

namespace ardok {

namespace {

void SetWhy(std::string* whyNot, const std::string& why) {
    if (whyNot)
        *whyNot = why;
}

// libheif's message, copied before the context that may own it goes.
bool Failed(const heif_error& error, std::string* whyNot) {
    if (error.code == heif_error_Ok)
        return false;
    SetWhy(whyNot, error.message && *error.message ? std::string("HEIF: ") + error.message
                                                   : std::string("damaged HEIF data"));
    return true;
}

void InitialiseOnce() {
    static const bool initialised = [] {
        heif_init(nullptr);
        return true;
    }();
    (void)initialised;
}

// A file read as libheif asks for its parts, at most MaxBytes of it.
struct FileReader {
    std::FILE* File = nullptr;
    std::int64_t Size = 0;
};

std::int64_t Position(void* user) {
    return std::ftell(static_cast<FileReader*>(user)->File);
}

int Read(void* data, std::size_t size, void* user) {
    return std::fread(data, 1, size, static_cast<FileReader*>(user)->File) == size ? 0 : -1;
}

int Seek(std::int64_t position, void* user) {
    auto* reader = static_cast<FileReader*>(user);
    if (position < 0 || position > reader->Size)
        return -1;
    return std::fseek(reader->File, static_cast<long>(position), SEEK_SET);
}

heif_reader_grow_status WaitForSize(std::int64_t size, void* user) {
    return size <= static_cast<FileReader*>(user)->Size ? heif_reader_grow_status_size_reached
                                                        : heif_reader_grow_status_size_beyond_eof;
}

const heif_reader kFileReader = {1, Position, Read, Seek, WaitForSize};

using Context = std::unique_ptr<heif_context, void (*)(heif_context*)>;
using Handle = std::unique_ptr<const heif_image_handle, void (*)(const heif_image_handle*)>;
using Image = std::unique_ptr<const heif_image, void (*)(const heif_image*)>;
using FileHandle = std::unique_ptr<std::FILE, int (*)(std::FILE*)>;

// The primary picture's handle, from a file or from bytes in memory.
struct Opened {
    FileHandle File{nullptr, std::fclose};
    FileReader Reader;
    Context Ctx{nullptr, heif_context_free};
    Handle Primary{nullptr, heif_image_handle_release};
};

bool OpenPrimary(Opened& opened, const DecodeLimits& limits, int threads,
                 const std::function<heif_error(heif_context*)>& read, std::string* whyNot) {
    InitialiseOnce();
    opened.Ctx.reset(heif_context_alloc());
    if (!opened.Ctx) {
        SetWhy(whyNot, "no memory for the HEIF decoder");
        return false;
    }
    // libheif's own bound on the picture's size, besides ours below.
    heif_context_set_maximum_image_size_limit(
        opened.Ctx.get(), static_cast<int>(std::min<double>(
                              std::sqrt(static_cast<double>(limits.MaxDeclaredPixels)) + 1, 1e9)));
    heif_context_set_max_decoding_threads(opened.Ctx.get(), std::max(threads, 0));
    if (Failed(read(opened.Ctx.get()), whyNot))
        return false;
    heif_image_handle* primary = nullptr;
    if (Failed(heif_context_get_primary_image_handle(opened.Ctx.get(), &primary), whyNot))
        return false;
    opened.Primary.reset(primary);
    return true;
}

bool OpenFilePrimary(Opened& opened, const std::string& path, const DecodeLimits& limits,
                     int threads, std::string* whyNot) {
    opened.File.reset(fileio::OpenFile(path, "rb"));
    if (!opened.File || std::fseek(opened.File.get(), 0, SEEK_END) != 0) {
        SetWhy(whyNot, "cannot open the file");
        return false;
    }
    opened.Reader.File = opened.File.get();
    opened.Reader.Size = std::ftell(opened.File.get());
    if (opened.Reader.Size < 0 || std::fseek(opened.File.get(), 0, SEEK_SET) != 0) {
        SetWhy(whyNot, "cannot read the file");
        return false;
    }
    if (static_cast<std::uint64_t>(opened.Reader.Size) > limits.MaxFileBytes) {
        SetWhy(whyNot, "the file is too large");
        return false;
    }
    return OpenPrimary(
        opened, limits, threads,
        [&](heif_context* ctx) {
            return heif_context_read_from_reader(ctx, &kFileReader, &opened.Reader, nullptr);
        },
        whyNot);
}

std::optional<DecodedPicture> DecodePrimary(const Opened& opened, const DecodeLimits& limits,
                                            const DecodeRequest& request, std::string* whyNot) {
    const heif_image_handle* handle = opened.Primary.get();
    const int width = heif_image_handle_get_width(handle);
    const int height = heif_image_handle_get_height(handle);
    DecodedPicture picture;
    // Beside our pixels: libheif's picture in RGBA, and the decoded planes it
    // converts from, deeper colours at two bytes a sample.
    const std::uint64_t working =
        std::uint64_t(std::max(width, 0)) * std::uint64_t(std::max(height, 0)) * 8 +
        16u * 1024 * 1024;
    if (!ReserveRgbaPixels(picture, width, height, working, limits, request, whyNot))
        return std::nullopt;

    std::unique_ptr<heif_decoding_options, void (*)(heif_decoding_options*)> options(
        heif_decoding_options_alloc(), heif_decoding_options_free);
    if (!options) {
        SetWhy(whyNot, "no memory for the HEIF decoder");
        return std::nullopt;
    }
    options->convert_hdr_to_8bit = 1;
    heif_image* decoded = nullptr;
    if (Failed(heif_decode_image(handle, &decoded, heif_colorspace_RGB,
                                 heif_chroma_interleaved_RGBA, options.get()),
               whyNot))
        return std::nullopt;
    const Image image(decoded, heif_image_release);
    int stride = 0;
    const std::uint8_t* rows =
        heif_image_get_plane_readonly(image.get(), heif_channel_interleaved, &stride);
    if (rows == nullptr || heif_image_get_width(image.get(), heif_channel_interleaved) != width ||
        heif_image_get_height(image.get(), heif_channel_interleaved) != height ||
        heif_image_get_bits_per_pixel_range(image.get(), heif_channel_interleaved) != 8 ||
        stride < width * 4) {
        SetWhy(whyNot, "the HEIF picture is not of the size it declares");
        return std::nullopt;
    }
    const bool premultiplied = heif_image_handle_is_premultiplied_alpha(handle) != 0;
    for (int y = 0; y < height; ++y) {
        std::uint8_t* out = picture.Pixels.data() + picture.BytesPerLine() * y;
        std::memcpy(out, rows + static_cast<std::size_t>(stride) * y, picture.BytesPerLine());
        if (premultiplied)
            for (int x = 0; x < width; ++x, out += 4)
                if (out[3] != 0 && out[3] != 0xFF)
                    for (int c = 0; c < 3; ++c)
                        out[c] = static_cast<std::uint8_t>(
                            std::min(255, (out[c] * 255 + out[3] / 2) / out[3]));
    }

    const std::size_t profile = heif_image_handle_get_raw_color_profile_size(handle);
    if (profile > 0 && profile <= 16u * 1024 * 1024 &&
        heif_image_handle_get_color_profile_type(handle) != heif_color_profile_type_nclx) {
        picture.IccProfile.resize(profile);
        std::string ignored;
        if (Failed(heif_image_handle_get_raw_color_profile(handle, picture.IccProfile.data()),
                   &ignored))
            picture.IccProfile.clear();
    }
    FinishRgbaPixels(picture, request);
    return picture;
}

} // namespace

bool HeifDecoder::ReadFileHeader(const std::string& path, PictureHeader& header,
                                 std::string* whyNot) const {
    Opened opened;
    if (!OpenFilePrimary(opened, path, limits_, threads_, whyNot))
        return false;
    header.Width = heif_image_handle_get_width(opened.Primary.get());
    header.Height = heif_image_handle_get_height(opened.Primary.get());
    header.Exif.clear();
    if (header.Width <= 0 || header.Height <= 0) {
        SetWhy(whyNot, "the declared size is beyond the limit");
        return false;
    }
    return true;
}

std::optional<DecodedPicture> HeifDecoder::Decode(const std::uint8_t* data, std::size_t size,
                                                  const DecodeRequest& request,
                                                  std::string* whyNot) const {
    if (data == nullptr || size > limits_.MaxFileBytes) {
        SetWhy(whyNot, data ? "the file is too large" : "not a HEIF picture");
        return std::nullopt;
    }
    Opened opened;
    if (!OpenPrimary(
            opened, limits_, threads_,
            [&](heif_context* ctx) {
                return heif_context_read_from_memory_without_copy(ctx, data, size, nullptr);
            },
            whyNot))
        return std::nullopt;
    return DecodePrimary(opened, limits_, request, whyNot);
}

std::optional<DecodedPicture> HeifDecoder::DecodeFile(const std::string& path,
                                                      const DecodeRequest& request,
                                                      std::string* whyNot) const {
    Opened opened;
    if (!OpenFilePrimary(opened, path, limits_, threads_, whyNot))
        return std::nullopt;
    return DecodePrimary(opened, limits_, request, whyNot);
}

} // namespace ardok
