// Feeds arbitrary bytes to the JPEG decoder at a scale taken from the input.
#include "FuzzLimits.h"
#include "JpegDecoder.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Bands of any size on three threads, so that banding (and finding rows
    // by decoding pieces ahead) is fuzzed as well.
    const ardok::JpegDecoder decoder(ardok::fuzz::Limits(), ardok::JpegThreading{3, 0});
    int width = 0, height = 0;
    decoder.ReadSize(data, size, width, height);
    ardok::DecodeRequest request;
    // The last byte picks the requested minimum and layout, so every scale is tried.
    if (size > 0) {
        const std::uint8_t choice = data[size - 1];
        request.MinWidth = (choice & 0x0F) * 16;
        request.MinHeight = (choice >> 4) * 16;
        request.Layout = (choice & 1) ? ardok::PixelLayout::Rgb24 : ardok::PixelLayout::Argb32;
        request.MinDivisor = choice >> 5;
    }
    // Inputs whose length is odd go through a file, so the file reader's own
    // block-wise source is fuzzed too.
    std::optional<ardok::DecodedPicture> picture;
    if (size % 2) {
        static const std::string path = "/dev/shm/ardok-fuzz-jpeg-" + std::to_string(getpid());
        std::FILE* file = std::fopen(path.c_str(), "wb");
        if (!file)
            return 0;
        std::fwrite(data, 1, size, file);
        std::fclose(file);
        picture = decoder.DecodeFile(path, request);
    } else {
        picture = decoder.Decode(data, size, request);
    }
    if (picture && picture->Pixels.size() != picture->BytesPerLine() * picture->Height)
        __builtin_trap();
    // Bands must give exactly what one pass gives.
    if (picture && picture->Bands > 1) {
        const ardok::JpegDecoder onePass(ardok::fuzz::Limits(), ardok::JpegThreading{1, 0});
        const auto one = onePass.Decode(data, size, request);
        if (!one || one->Width != picture->Width || one->Height != picture->Height ||
            one->Pixels != picture->Pixels)
            __builtin_trap();
    }
    return 0;
}
