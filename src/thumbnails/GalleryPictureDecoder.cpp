#include "GalleryPictureDecoder.h"

#include "GifDecoder.h"
#include "HeifDecoder.h"
#include "JpegDecoder.h"
#include "JpegIccProfile.h"
#include "OpenFile.h"
#include "Orientation.h"
#include "PngDecoder.h"
#include "WebpDecoder.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

namespace ardok {

namespace {

// Enough for the headers of almost every JPEG, EXIF segment with its preview included.
constexpr std::size_t kHeaderBytes = 256 * 1024;

enum class Kind { Unknown, Jpeg, Gif, Png, Webp, Heif };

bool StartsWith(const std::vector<std::uint8_t>& bytes, std::size_t at, const char* text,
                std::size_t length) {
    return bytes.size() >= at + length && std::memcmp(bytes.data() + at, text, length) == 0;
}

// A HEIF file starts with its file-type box, whose brand names the codec.
bool IsHeif(const std::vector<std::uint8_t>& bytes) {
    static const char* const kBrands[] = {"heic", "heix", "hevc", "hevx", "heim",
                                          "heis", "hevm", "hevs", "mif1", "msf1"};
    if (!StartsWith(bytes, 4, "ftyp", 4))
        return false;
    for (const char* brand : kBrands)
        if (StartsWith(bytes, 8, brand, 4))
            return true;
    return false;
}

Kind KindOf(const std::vector<std::uint8_t>& bytes, GalleryFormats formats) {
    if (bytes.size() >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF)
        return Kind::Jpeg;
    // The signature and the logical screen's description.
    if (bytes.size() >= 13 && std::memcmp(bytes.data(), "GIF8", 4) == 0)
        return Kind::Gif;
    if (formats == GalleryFormats::Classic)
        return Kind::Unknown;
    if (StartsWith(bytes, 0, "\x89PNG\r\n\x1A\n", 8))
        return Kind::Png;
    if (StartsWith(bytes, 0, "RIFF", 4) && StartsWith(bytes, 8, "WEBP", 4))
        return Kind::Webp;
    if (IsHeif(bytes))
        return Kind::Heif;
    return Kind::Unknown;
}

const char* UnknownKind(GalleryFormats formats) {
    return formats == GalleryFormats::Classic ? "not a JPEG or GIF picture"
                                              : "not a JPEG, GIF, PNG, WebP or HEIF picture";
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

bool ReadJpegInfo(const std::vector<std::uint8_t>& bytes, PictureInfo& info, std::string& error) {
    if (!JpegDecoder().ReadSize(bytes.data(), bytes.size(), info.Width, info.Height, &error))
        return false;
    info.Orientation = JpegExifOrientation(bytes.data(), bytes.size());
    return true;
}

// Hands the pixels over with the memory they hold, without a copy.
bool TakePixels(DecodedPicture&& decoded, ReducedPicture& picture, std::string& error) {
    if (decoded.Layout != PixelLayout::Rgb24 || decoded.Width <= 0 || decoded.Height <= 0 ||
        decoded.Pixels.size() !=
            decoded.BytesPerLine() * static_cast<std::size_t>(decoded.Height)) {
        error = "the picture could not be decoded";
        return false;
    }
    picture.Image.Width = decoded.Width;
    picture.Image.Height = decoded.Height;
    picture.Image.Pixels = std::move(decoded.Pixels);
    picture.Memory = std::move(decoded.Memory);
    if (!decoded.IccProfile.empty())
        picture.IccProfile = std::move(decoded.IccProfile);
    return true;
}

DecodeLimits LimitsWithin(MemoryBudget& budget) {
    DecodeLimits limits;
    limits.Budget = &budget;
    return limits;
}

// A JPEG's size and orientation from the first part of the file, read on as far
// as its headers go when they are longer.
bool JpegInfoOf(const std::string& path, const std::vector<std::uint8_t>& head, bool whole,
                const DecodeLimits& limits, PictureInfo& info, std::string& error) {
    if (ReadJpegInfo(head, info, error))
        return true;
    if (whole || !JpegDecoder(limits).ReadFileSize(path, info.Width, info.Height, &error))
        return false;
    info.Orientation = JpegExifOrientation(head.data(), head.size());
    return true;
}

// The header of a PNG, WebP or HEIF picture, its orientation from its EXIF block.
bool ModernInfoOf(Kind kind, const std::string& path, const DecodeLimits& limits, PictureInfo& info,
                  std::string& error) {
    PictureHeader header;
    const bool read = kind == Kind::Png ? PngDecoder(limits).ReadFileHeader(path, header, &error)
                      : kind == Kind::Webp
                          ? WebpDecoder(limits).ReadFileHeader(path, header, &error)
                          : HeifDecoder(limits).ReadFileHeader(path, header, &error);
    if (!read)
        return false;
    info.Width = header.Width;
    info.Height = header.Height;
    info.Orientation =
        header.Exif.empty()
            ? 1
            : ExifOrientation(reinterpret_cast<const unsigned char*>(header.Exif.data()),
                              header.Exif.size());
    return true;
}

std::optional<DecodedPicture> DecodeModern(Kind kind, const std::string& path,
                                           const DecodeLimits& limits, const DecodeRequest& request,
                                           std::string& error) {
    switch (kind) {
    case Kind::Png:
        return PngDecoder(limits).DecodeFile(path, request, &error);
    case Kind::Webp:
        return WebpDecoder(limits).DecodeFile(path, request, &error);
    default:
        // The run already keeps every core busy with a picture each.
        return HeifDecoder(limits, 0).DecodeFile(path, request, &error);
    }
}

} // namespace

bool GalleryPictureDecoder::ReadInfo(const std::string& path, PictureInfo& info,
                                     std::string& error) const {
    std::vector<std::uint8_t> bytes;
    bool whole = false;
    if (!ReadFirstBytes(path, kHeaderBytes, bytes, whole, error))
        return false;
    const Kind kind = KindOf(bytes, formats_);
    switch (kind) {
    case Kind::Jpeg:
        return JpegInfoOf(path, bytes, whole, LimitsWithin(budget_), info, error);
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
    case Kind::Png:
    case Kind::Webp:
    case Kind::Heif:
        return ModernInfoOf(kind, path, LimitsWithin(budget_), info, error);
    default:
        error = UnknownKind(formats_);
        return false;
    }
}

bool GalleryPictureDecoder::Decode(const std::string& path, int minLongEdge,
                                   std::uint64_t extraBytes, ReducedPicture& picture,
                                   std::string& error) const {
    std::vector<std::uint8_t> head;
    bool whole = false;
    if (!ReadFirstBytes(path, kHeaderBytes, head, whole, error))
        return false;
    DecodeRequest request;
    request.Layout = PixelLayout::Rgb24;
    request.Matte = 0xFFFFFF;
    request.ExtraBytes = extraBytes;
    const DecodeLimits limits = LimitsWithin(budget_);
    std::optional<DecodedPicture> decoded;
    PictureInfo info;
    const Kind kind = KindOf(head, formats_);
    switch (kind) {
    case Kind::Jpeg:
        if (!JpegInfoOf(path, head, whole, limits, info, error))
            return false;
        picture.IccProfile = JpegIccProfile(head.data(), head.size());
        head = {};
        // Only the longer edge has to cover the size.
        (info.Width >= info.Height ? request.MinWidth : request.MinHeight) = minLongEdge;
        // The run already keeps every core busy with a picture each.
        decoded = JpegDecoder(limits, JpegThreading{1}).DecodeFile(path, request, &error);
        picture.Orientation = info.Orientation;
        break;
    case Kind::Gif:
        decoded = GifDecoder(limits).DecodeFile(path, request, &error);
        picture.Orientation = 1;
        break;
    case Kind::Png:
    case Kind::Webp:
    case Kind::Heif:
        if (!ModernInfoOf(kind, path, limits, info, error))
            return false;
        head = {};
        decoded = DecodeModern(kind, path, limits, request, error);
        picture.Orientation = info.Orientation;
        break;
    default:
        error = UnknownKind(formats_);
        return false;
    }
    return decoded && TakePixels(std::move(*decoded), picture, error);
}

} // namespace ardok
