#include "GalleryPictureDecoder.h"

#include "FileBytes.h"
#include "GifDecoder.h"
#include "JpegDecoder.h"
#include "OpenFile.h"
#include "Orientation.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <system_error>
#include <vector>

namespace ardok {

namespace {

// Enough for the headers of almost every JPEG, EXIF segment with its preview included.
constexpr std::size_t kHeaderBytes = 256 * 1024;

enum class Kind { Unknown, Jpeg, Gif };

Kind KindOf(const std::vector<std::uint8_t>& bytes) {
    if (bytes.size() >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF)
        return Kind::Jpeg;
    // The signature and the logical screen's description.
    if (bytes.size() >= 13 && std::memcmp(bytes.data(), "GIF8", 4) == 0)
        return Kind::Gif;
    return Kind::Unknown;
}

// The first part of a file; whole tells whether that was all of it.
bool ReadFirstBytes(const std::string& path, std::size_t count, std::vector<std::uint8_t>& bytes,
                    bool& whole, std::string& error) {
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(fileio::OpenFile(path, "rb"),
                                                         &std::fclose);
    if (!file) {
        error = "cannot open the picture: " + std::string(std::strerror(errno));
        return false;
    }
    bytes.resize(count + 1);
    const std::size_t got = std::fread(bytes.data(), 1, bytes.size(), file.get());
    if (std::ferror(file.get())) {
        error = "cannot read the picture";
        return false;
    }
    whole = got <= count;
    bytes.resize(std::min(got, count));
    return true;
}

// The whole file in one buffer of its own size: with a picture in work on every
// core, a buffer grown by doubling would cost up to twice the memory.
bool ReadWhole(const std::string& path, std::vector<std::uint8_t>& bytes, std::string& error) {
    std::error_code failure;
    const std::uintmax_t size = std::filesystem::file_size(path, failure);
    const std::size_t limit = DecodeLimits().MaxFileBytes;
    if (!failure && size <= limit) {
        bool whole = false;
        if (!ReadFirstBytes(path, static_cast<std::size_t>(size), bytes, whole, error))
            return false;
        if (whole)
            return true;
    }
    // Grown while it was read, or no plain file: read it as it comes.
    std::string why;
    if (ReadFileBytes(path, limit, bytes, &why))
        return true;
    error = why + ": " + path;
    return false;
}

bool ReadJpegInfo(const std::vector<std::uint8_t>& bytes, PictureInfo& info, std::string& error) {
    if (!JpegDecoder().ReadSize(bytes.data(), bytes.size(), info.Width, info.Height, &error))
        return false;
    info.Orientation = JpegExifOrientation(bytes.data(), bytes.size());
    return true;
}

bool CopyPixels(const DecodedPicture& decoded, ReducedPicture& picture, std::string& error) {
    if (decoded.Layout != PixelLayout::Rgb24 || decoded.Width <= 0 || decoded.Height <= 0 ||
        decoded.Pixels.size() !=
            decoded.BytesPerLine() * static_cast<std::size_t>(decoded.Height)) {
        error = "the picture could not be decoded";
        return false;
    }
    picture.Image.Width = decoded.Width;
    picture.Image.Height = decoded.Height;
    picture.Image.Pixels = decoded.Pixels;
    return true;
}

} // namespace

bool GalleryPictureDecoder::ReadInfo(const std::string& path, PictureInfo& info,
                                     std::string& error) const {
    std::vector<std::uint8_t> bytes;
    bool whole = false;
    if (!ReadFirstBytes(path, kHeaderBytes, bytes, whole, error))
        return false;
    switch (KindOf(bytes)) {
    case Kind::Jpeg:
        if (ReadJpegInfo(bytes, info, error))
            return true;
        // Headers longer than the first part: read them all.
        return !whole && ReadWhole(path, bytes, error) && ReadJpegInfo(bytes, info, error);
    case Kind::Gif:
        // The logical screen, as the decoder places the first frame on it.
        info.Width = bytes[6] | bytes[7] << 8;
        info.Height = bytes[8] | bytes[9] << 8;
        info.Orientation = 1;
        if (info.Width > 0 && info.Height > 0)
            return true;
        {
            ReducedPicture picture;
            if (!Decode(path, 0, picture, error))
                return false;
            info.Width = picture.Image.Width;
            info.Height = picture.Image.Height;
            return true;
        }
    default:
        error = "not a JPEG or GIF picture";
        return false;
    }
}

bool GalleryPictureDecoder::Decode(const std::string& path, int minLongEdge,
                                   ReducedPicture& picture, std::string& error) const {
    std::vector<std::uint8_t> bytes;
    if (!ReadWhole(path, bytes, error))
        return false;
    DecodeRequest request;
    request.Layout = PixelLayout::Rgb24;
    request.Matte = 0xFFFFFF;
    std::optional<DecodedPicture> decoded;
    switch (KindOf(bytes)) {
    case Kind::Jpeg: {
        PictureInfo info;
        if (!ReadJpegInfo(bytes, info, error))
            return false;
        // Only the longer edge has to cover the size.
        (info.Width >= info.Height ? request.MinWidth : request.MinHeight) = minLongEdge;
        // The run already keeps every core busy with a picture each.
        decoded =
            JpegDecoder({}, JpegThreading{1}).Decode(bytes.data(), bytes.size(), request, &error);
        picture.Orientation = info.Orientation;
        break;
    }
    case Kind::Gif:
        decoded = GifDecoder().Decode(bytes.data(), bytes.size(), request, &error);
        picture.Orientation = 1;
        break;
    default:
        error = "not a JPEG or GIF picture";
        return false;
    }
    return decoded && CopyPixels(*decoded, picture, error);
}

} // namespace ardok
