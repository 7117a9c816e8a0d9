// Feeds arbitrary bytes to the GIF decoder in both layouts.
#include "FuzzLimits.h"
#include "GifDecoder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const ardok::GifDecoder decoder(ardok::fuzz::Limits());
    ardok::DecodeRequest request;
    request.Layout = (size % 2) ? ardok::PixelLayout::Rgb24 : ardok::PixelLayout::Argb32;
    auto picture = decoder.Decode(data, size, request);
    if (picture && (picture->Pixels.size() != picture->BytesPerLine() * picture->Height ||
                    picture->Width != picture->FullWidth))
        __builtin_trap();
    return 0;
}
