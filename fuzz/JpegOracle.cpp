#include "JpegOracle.h"

#include "FuzzLimits.h"
#include "JpegDecoder.h"

#include <cstdio>
#include <optional>

namespace ardok::fuzz {

JpegVerdict CheckJpeg(const std::uint8_t* data, std::size_t size, const std::string& scratchFile) {
    JpegVerdict verdict;
    // Bands of any size on three threads.
    const JpegDecoder decoder(Limits(), JpegThreading{3, 0});
    int width = 0, height = 0;
    decoder.ReadSize(data, size, width, height);
    DecodeRequest request;
    // The last byte picks the requested minimum and layout, so every scale is tried.
    if (size > 0) {
        const std::uint8_t choice = data[size - 1];
        request.MinWidth = (choice & 0x0F) * 16;
        request.MinHeight = (choice >> 4) * 16;
        request.Layout = (choice & 1) ? PixelLayout::Rgb24 : PixelLayout::Argb32;
        request.MinDivisor = choice >> 5;
    }
    std::optional<DecodedPicture> picture;
    if (size % 2) {
        std::FILE* file = std::fopen(scratchFile.c_str(), "wb");
        if (!file)
            return verdict;
        const bool written = std::fwrite(data, 1, size, file) == size;
        if (std::fclose(file) != 0 || !written)
            return verdict;
        picture = decoder.DecodeFile(scratchFile, request);
    } else {
        picture = decoder.Decode(data, size, request);
    }
    if (!picture)
        return verdict;
    if (picture->Pixels.size() != picture->BytesPerLine() * picture->Height) {
        verdict.Fault = "the pixels are not the size the picture claims";
        return verdict;
    }
    // Bands must give exactly what one pass gives.
    if (picture->Bands > 1) {
        verdict.Banded = true;
        const JpegDecoder onePass(Limits(), JpegThreading{1, 0});
        const auto one = onePass.Decode(data, size, request);
        if (!one)
            verdict.Fault = "bands decoded what one pass refuses";
        else if (one->Width != picture->Width || one->Height != picture->Height)
            verdict.Fault = "bands and one pass differ in size";
        else if (one->Pixels != picture->Pixels)
            verdict.Fault = "bands and one pass differ in pixels";
    }
    return verdict;
}

} // namespace ardok::fuzz
