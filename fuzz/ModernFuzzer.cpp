// Feeds arbitrary bytes to the PNG, WebP or HEIF decoder (ARDOK_FUZZ_FORMAT),
// in both layouts, from memory or, for inputs of odd length, from a file.
#include "FuzzLimits.h"
#include "HeifDecoder.h"
#include "PngDecoder.h"
#include "WebpDecoder.h"

#include <cstdio>
#include <string>
#include <unistd.h>

namespace {

#if ARDOK_FUZZ_FORMAT == 1
using Decoder = ardok::PngDecoder;
constexpr const char* kName = "png";
#elif ARDOK_FUZZ_FORMAT == 2
using Decoder = ardok::WebpDecoder;
constexpr const char* kName = "webp";
#else
using Decoder = ardok::HeifDecoder;
constexpr const char* kName = "heif";
#endif

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const Decoder decoder(ardok::fuzz::Limits());
    ardok::DecodeRequest request;
    request.Layout = (size % 4 < 2) ? ardok::PixelLayout::Rgb24 : ardok::PixelLayout::Argb32;
    std::optional<ardok::DecodedPicture> picture;
    if (size % 2) {
        static const std::string path =
            std::string("/dev/shm/ardok-fuzz-") + kName + "-" + std::to_string(getpid());
        std::FILE* file = std::fopen(path.c_str(), "wb");
        if (!file)
            return 0;
        std::fwrite(data, 1, size, file);
        std::fclose(file);
        ardok::PictureHeader header;
        decoder.ReadFileHeader(path, header);
        picture = decoder.DecodeFile(path, request);
    } else {
        picture = decoder.Decode(data, size, request);
    }
    if (picture && (picture->Pixels.size() != picture->BytesPerLine() * picture->Height ||
                    picture->Width != picture->FullWidth || picture->Width <= 0 ||
                    std::uint64_t(picture->Width) * picture->Height >
                        ardok::fuzz::Limits().MaxDecodedPixels))
        __builtin_trap();
    return 0;
}
