// Feeds arbitrary bytes to the JPEG decoder at a scale taken from the input.
#include "FuzzLimits.h"
#include "JpegDecoder.h"

#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const ardok::JpegDecoder decoder(ardok::fuzz::Limits());
    int width = 0, height = 0;
    decoder.ReadSize(data, size, width, height);
    ardok::DecodeRequest request;
    // The last byte picks the requested minimum and layout, so every scale is tried.
    if (size > 0) {
        const std::uint8_t choice = data[size - 1];
        request.MinWidth = (choice & 0x0F) * 16;
        request.MinHeight = (choice >> 4) * 16;
        request.Layout = (choice & 1) ? ardok::PixelLayout::Rgb24 : ardok::PixelLayout::Argb32;
    }
    auto picture = decoder.Decode(data, size, request);
    if (picture && picture->Pixels.size() != picture->BytesPerLine() * picture->Height)
        __builtin_trap();
    return 0;
}
