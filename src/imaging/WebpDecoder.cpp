#include "WebpDecoder.h"

#include "OpenFile.h"
#include "RgbaPixels.h"

#include <webp/decode.h>
#include <webp/demux.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

namespace ardok {

namespace {

// Enough for the headers that tell the size: those come first in the file.
constexpr std::size_t kHeadBytes = 64 * 1024;
constexpr std::uint32_t kMaxExifBytes = 16u * 1024 * 1024;

using FileHandle = std::unique_ptr<std::FILE, int (*)(std::FILE*)>;

void SetWhy(std::string* whyNot, const char* why) {
    if (whyNot)
        *whyNot = why;
}

std::uint32_t LittleEndian32(const unsigned char* p) {
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
           std::uint32_t(p[3]) << 24;
}

const char* StatusText(VP8StatusCode status) {
    switch (status) {
    case VP8_STATUS_OUT_OF_MEMORY:
        return "no memory for decoding";
    case VP8_STATUS_UNSUPPORTED_FEATURE:
        return "the WebP uses a feature the decoder does not know";
    case VP8_STATUS_NOT_ENOUGH_DATA:
        return "the picture is cut short";
    default:
        return "damaged WebP data";
    }
}

// A chunk's payload as the demuxer finds it; empty without one.
std::vector<std::uint8_t> Chunk(const WebPDemuxer* demux, const char* fourcc) {
    WebPChunkIterator chunk;
    std::vector<std::uint8_t> bytes;
    if (WebPDemuxGetChunk(demux, fourcc, 1, &chunk)) {
        bytes.assign(chunk.chunk.bytes, chunk.chunk.bytes + chunk.chunk.size);
        WebPDemuxReleaseChunkIterator(&chunk);
    }
    return bytes;
}

bool DecodeStill(const std::uint8_t* data, std::size_t size, DecodedPicture& picture,
                 std::string* whyNot) {
    WebPDecoderConfig config;
    if (!WebPInitDecoderConfig(&config)) {
        SetWhy(whyNot, "the WebP decoder does not match its header");
        return false;
    }
    config.output.colorspace = MODE_RGBA;
    config.output.is_external_memory = 1;
    config.output.u.RGBA.rgba = picture.Pixels.data();
    config.output.u.RGBA.stride = static_cast<int>(picture.BytesPerLine());
    config.output.u.RGBA.size = picture.Pixels.size();
    const VP8StatusCode status = WebPDecode(data, size, &config);
    WebPFreeDecBuffer(&config.output);
    if (status != VP8_STATUS_OK) {
        SetWhy(whyNot, StatusText(status));
        return false;
    }
    return true;
}

bool DecodeFirstFrame(const std::uint8_t* data, std::size_t size, DecodedPicture& picture,
                      std::string* whyNot) {
    WebPAnimDecoderOptions options;
    if (!WebPAnimDecoderOptionsInit(&options)) {
        SetWhy(whyNot, "the WebP decoder does not match its header");
        return false;
    }
    options.color_mode = MODE_RGBA;
    options.use_threads = 0;
    const WebPData input{data, size};
    std::unique_ptr<WebPAnimDecoder, void (*)(WebPAnimDecoder*)> decoder(
        WebPAnimDecoderNew(&input, &options), WebPAnimDecoderDelete);
    WebPAnimInfo info;
    std::uint8_t* canvas = nullptr;
    int timestamp = 0;
    if (!decoder || !WebPAnimDecoderGetInfo(decoder.get(), &info) ||
        static_cast<int>(info.canvas_width) != picture.Width ||
        static_cast<int>(info.canvas_height) != picture.Height ||
        !WebPAnimDecoderGetNext(decoder.get(), &canvas, &timestamp) || canvas == nullptr) {
        SetWhy(whyNot, "damaged WebP animation");
        return false;
    }
    std::memcpy(picture.Pixels.data(), canvas, picture.Pixels.size());
    return true;
}

} // namespace

bool WebpDecoder::ReadFileHeader(const std::string& path, PictureHeader& header,
                                 std::string* whyNot) const {
    FileHandle file(fileio::OpenFile(path, "rb"), &std::fclose);
    if (!file) {
        SetWhy(whyNot, "cannot open the file");
        return false;
    }
    std::vector<std::uint8_t> head(kHeadBytes);
    head.resize(std::fread(head.data(), 1, head.size(), file.get()));
    WebPBitstreamFeatures features;
    if (WebPGetFeatures(head.data(), head.size(), &features) != VP8_STATUS_OK ||
        features.width <= 0 || features.height <= 0) {
        SetWhy(whyNot, "not a WebP picture");
        return false;
    }
    header.Width = features.width;
    header.Height = features.height;
    header.Exif.clear();
    // The chunks of the RIFF container, for an EXIF one (it follows the
    // picture data); chunks are padded to an even length.
    if (std::fseek(file.get(), 12, SEEK_SET) != 0)
        return true;
    for (int chunks = 0; chunks < 100000; ++chunks) {
        unsigned char chunk[8];
        if (std::fread(chunk, 1, 8, file.get()) != 8)
            break;
        const std::uint32_t length = LittleEndian32(chunk + 4);
        if (std::memcmp(chunk, "EXIF", 4) == 0) {
            if (length <= kMaxExifBytes) {
                std::string exif(length, '\0');
                if (std::fread(exif.data(), 1, length, file.get()) == length)
                    header.Exif = exif.compare(0, 6, std::string("Exif\0\0", 6)) == 0
                                      ? exif
                                      : std::string("Exif\0\0", 6) + exif;
            }
            break;
        }
        if (length > 0x7FFFFFFEu ||
            std::fseek(file.get(), static_cast<long>(length + (length & 1)), SEEK_CUR) != 0)
            break;
    }
    return true;
}

namespace {

// Waits for room for the pixels and the decoder's own work beside what the
// caller holds: a lossless picture keeps a copy of its pixels, an animation
// its canvas and the frame before.
bool Reserve(const WebPBitstreamFeatures& features, std::uint64_t alsoHeld,
             const DecodeLimits& limits, const DecodeRequest& request, DecodedPicture& picture,
             std::string* whyNot) {
    const std::uint64_t pixels =
        std::uint64_t(std::max(features.width, 0)) * std::uint64_t(std::max(features.height, 0));
    const std::uint64_t working = pixels * (features.has_animation ? 8 : 4) + alsoHeld;
    return ReserveRgbaPixels(picture, features.width, features.height, working, limits, request,
                             whyNot);
}

bool DecodeReserved(const std::uint8_t* data, std::size_t size,
                    const WebPBitstreamFeatures& features, const DecodeRequest& request,
                    DecodedPicture& picture, std::string* whyNot) {
    const bool decoded = features.has_animation ? DecodeFirstFrame(data, size, picture, whyNot)
                                                : DecodeStill(data, size, picture, whyNot);
    if (!decoded)
        return false;
    const WebPData input{data, size};
    if (WebPDemuxer* demux = WebPDemux(&input)) {
        picture.IccProfile = Chunk(demux, "ICCP");
        WebPDemuxDelete(demux);
    }
    FinishRgbaPixels(picture, request);
    return true;
}

} // namespace

std::optional<DecodedPicture> WebpDecoder::Decode(const std::uint8_t* data, std::size_t size,
                                                  const DecodeRequest& request,
                                                  std::string* whyNot) const {
    WebPBitstreamFeatures features;
    if (data == nullptr || WebPGetFeatures(data, size, &features) != VP8_STATUS_OK) {
        SetWhy(whyNot, "not a WebP picture");
        return std::nullopt;
    }
    DecodedPicture picture;
    if (!Reserve(features, 0, limits_, request, picture, whyNot) ||
        !DecodeReserved(data, size, features, request, picture, whyNot))
        return std::nullopt;
    return picture;
}

std::optional<DecodedPicture> WebpDecoder::DecodeFile(const std::string& path,
                                                      const DecodeRequest& request,
                                                      std::string* whyNot) const {
    FileHandle file(fileio::OpenFile(path, "rb"), &std::fclose);
    if (!file) {
        SetWhy(whyNot, "cannot open the file");
        return std::nullopt;
    }
    std::vector<std::uint8_t> bytes(kHeadBytes);
    bytes.resize(std::fread(bytes.data(), 1, bytes.size(), file.get()));
    WebPBitstreamFeatures features;
    if (WebPGetFeatures(bytes.data(), bytes.size(), &features) != VP8_STATUS_OK) {
        SetWhy(whyNot, "not a WebP picture");
        return std::nullopt;
    }
    long length = -1;
    if (std::fseek(file.get(), 0, SEEK_END) == 0)
        length = std::ftell(file.get());
    if (length < 0 || std::fseek(file.get(), 0, SEEK_SET) != 0) {
        SetWhy(whyNot, "cannot read the file");
        return std::nullopt;
    }
    if (static_cast<std::uint64_t>(length) > limits_.MaxFileBytes) {
        SetWhy(whyNot, "the file is too large");
        return std::nullopt;
    }
    // The decoder needs the whole file: its bytes wait for room with the pixels.
    DecodedPicture picture;
    if (!Reserve(features, static_cast<std::uint64_t>(length), limits_, request, picture, whyNot))
        return std::nullopt;
    bytes.resize(static_cast<std::size_t>(length));
    if (std::fread(bytes.data(), 1, bytes.size(), file.get()) != bytes.size()) {
        SetWhy(whyNot, "cannot read the file");
        return std::nullopt;
    }
    if (!DecodeReserved(bytes.data(), bytes.size(), features, request, picture, whyNot))
        return std::nullopt;
    return picture;
}

} // namespace ardok
