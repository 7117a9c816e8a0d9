#include "RgbaPixels.h"

#include <cstring>

namespace ardok {

namespace {

std::uint8_t Blend(unsigned colour, unsigned matte, unsigned alpha) {
    return static_cast<std::uint8_t>((colour * alpha + matte * (255 - alpha) + 127) / 255);
}

} // namespace

void FinishRgbaPixels(DecodedPicture& picture, const DecodeRequest& request) {
    const std::size_t count =
        static_cast<std::size_t>(picture.Width) * static_cast<std::size_t>(picture.Height);
    std::uint8_t* p = picture.Pixels.data();
    bool alpha = false;
    for (std::size_t i = 0; i < count && !alpha; ++i)
        alpha = p[i * 4 + 3] != 0xFF;
    picture.HasAlpha = alpha && request.Layout == PixelLayout::Argb32;
    picture.Layout = request.Layout;
    if (request.Layout == PixelLayout::Argb32) {
        for (std::size_t i = 0; i < count; ++i, p += 4) {
            const std::uint32_t word = std::uint32_t(p[3]) << 24 | std::uint32_t(p[0]) << 16 |
                                       std::uint32_t(p[1]) << 8 | p[2];
            std::memcpy(p, &word, 4);
        }
        return;
    }
    const unsigned mr = request.Matte >> 16 & 0xFF, mg = request.Matte >> 8 & 0xFF,
                   mb = request.Matte & 0xFF;
    // Forward, 4 bytes read for every 3 written: never overtakes what is still to read.
    std::uint8_t* out = picture.Pixels.data();
    const std::uint8_t* in = picture.Pixels.data();
    for (std::size_t i = 0; i < count; ++i, in += 4, out += 3) {
        const unsigned a = in[3];
        if (a == 0xFF) {
            out[0] = in[0];
            out[1] = in[1];
            out[2] = in[2];
        } else {
            const std::uint8_t r = Blend(in[0], mr, a), g = Blend(in[1], mg, a),
                               b = Blend(in[2], mb, a);
            out[0] = r;
            out[1] = g;
            out[2] = b;
        }
    }
    picture.Pixels.resize(count * 3);
}

bool ReserveRgbaPixels(DecodedPicture& picture, int width, int height, std::uint64_t workingBytes,
                       const DecodeLimits& limits, const DecodeRequest& request,
                       std::string* whyNot) {
    const std::uint64_t pixels = std::uint64_t(width) * std::uint64_t(height);
    if (width <= 0 || height <= 0 || pixels > limits.MaxDeclaredPixels ||
        pixels > limits.MaxDecodedPixels) {
        if (whyNot)
            *whyNot = "the declared size is beyond the limit";
        return false;
    }
    if (limits.Budget) {
        picture.Memory =
            limits.Budget->Reserve(pixels * 4 + workingBytes + request.ExtraBytes, whyNot);
        if (!picture.Memory)
            return false;
    }
    picture.FullWidth = picture.Width = width;
    picture.FullHeight = picture.Height = height;
    picture.Layout = PixelLayout::Argb32; // 4 bytes a pixel until finished
    picture.Pixels.resize(static_cast<std::size_t>(pixels) * 4);
    return true;
}

} // namespace ardok
