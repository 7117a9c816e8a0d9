#include "GifDecoder.h"

#include "DecodedPixels.h"
#include "PictureFixtures.h"

#include <gtest/gtest.h>

namespace ardok {
namespace {

using test::Bytes;
using test::GifFrame;
using test::IndexesOf;
using test::PixelAt;

constexpr std::uint32_t kRed = 0xFFFF0000, kGreen = 0xFF00FF00, kBlue = 0xFF0000FF,
                        kBlack = 0xFF000000, kClear = 0;

// Rows of a 3-wide frame: row r is palette index (r % 4).
GifFrame Stripes(int width, int height, bool interlaced = false) {
    return GifFrame{0, 0, width, height, interlaced, -1, [](int, int y) { return y % 4; }};
}

std::optional<DecodedPicture> Decode(const Bytes& gif, DecodeRequest request = {},
                                     DecodeLimits limits = {}) {
    return GifDecoder(limits).Decode(gif.data(), gif.size(), request);
}

TEST(GifDecoderTest, FirstFrameWithItsTransparentColour) {
    GifFrame first{0, 0, 2, 2, false, 0, IndexesOf(2, {1, 0, 2, 3})}; // index 0 (black) transparent
    GifFrame second{0, 0, 2, 2, false, -1, IndexesOf(2, {3, 3, 3, 3})};
    auto picture = Decode(test::MakeGif(2, 2, {first, second}));
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->FullWidth, 2);
    EXPECT_EQ(picture->Height, 2);
    EXPECT_TRUE(picture->HasAlpha);
    EXPECT_EQ(PixelAt(*picture, 0, 0), kRed);
    EXPECT_EQ(PixelAt(*picture, 1, 0), kClear);
    EXPECT_EQ(PixelAt(*picture, 0, 1), kGreen);
    EXPECT_EQ(PixelAt(*picture, 1, 1), kBlue); // not the second frame's blue everywhere

    DecodeRequest rgb;
    rgb.Layout = PixelLayout::Rgb24;
    rgb.Matte = 0x123456;
    auto matte = Decode(test::MakeGif(2, 2, {first}), rgb);
    ASSERT_TRUE(matte);
    EXPECT_FALSE(matte->HasAlpha);
    EXPECT_EQ(PixelAt(*matte, 1, 0), 0xFF123456u);
    EXPECT_EQ(PixelAt(*matte, 0, 0), kRed);
}

TEST(GifDecoderTest, OpaqueFramesHaveNoAlpha) {
    auto picture = Decode(test::MakeGif(3, 5, {Stripes(3, 5)}));
    ASSERT_TRUE(picture);
    EXPECT_FALSE(picture->HasAlpha);
    EXPECT_EQ(PixelAt(*picture, 2, 0), kBlack);
    EXPECT_EQ(PixelAt(*picture, 2, 4), kBlack);
    EXPECT_EQ(PixelAt(*picture, 0, 3), kBlue);
}

TEST(GifDecoderTest, InterlacedRowsLandInPlace) {
    auto picture = Decode(test::MakeGif(3, 11, {Stripes(3, 11, true)}));
    ASSERT_TRUE(picture);
    for (int y = 0; y < 11; ++y) {
        const std::uint32_t expected[] = {kBlack, kRed, kGreen, kBlue};
        EXPECT_EQ(PixelAt(*picture, 1, y), expected[y % 4]) << "row " << y;
    }
}

TEST(GifDecoderTest, AFrameSmallerThanTheScreenLeavesTheRestClear) {
    GifFrame frame{1, 1, 1, 1, false, -1, IndexesOf(1, {1})};
    auto picture = Decode(test::MakeGif(3, 3, {frame}));
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->Width, 3);
    EXPECT_TRUE(picture->HasAlpha);
    EXPECT_EQ(PixelAt(*picture, 1, 1), kRed);
    EXPECT_EQ(PixelAt(*picture, 0, 0), kClear);
    EXPECT_EQ(PixelAt(*picture, 2, 2), kClear);

    // A frame reaching past the screen is cut at its edge.
    GifFrame wide{2, 0, 4, 1, false, -1, IndexesOf(4, {1, 2, 3, 1})};
    auto cut = Decode(test::MakeGif(3, 1, {wide}));
    ASSERT_TRUE(cut);
    EXPECT_EQ(cut->Width, 3);
    EXPECT_EQ(PixelAt(*cut, 2, 0), kRed);
}

TEST(GifDecoderTest, DamagedOrHugeFilesFail) {
    const Bytes good = test::MakeGif(8, 8, {Stripes(8, 8)});
    Bytes huge = test::MakeGif(1, 1, {GifFrame{0, 0, 1, 1, false, -1, IndexesOf(1, {1})}});
    huge[6] = huge[7] = huge[8] = huge[9] = 0xFF; // a screen of 65535 × 65535
    Bytes hugeFrame = good;
    // The frame descriptor follows the 13-byte header and 12-byte palette.
    ASSERT_EQ(hugeFrame[13 + 12], 0x2C);
    hugeFrame[13 + 12 + 5] = hugeFrame[13 + 12 + 6] = 0xFF;
    hugeFrame[13 + 12 + 7] = hugeFrame[13 + 12 + 8] = 0xFF;
    Bytes noImage(good.begin(), good.begin() + 13 + 12);
    noImage.push_back(0x3B);
    struct Case {
        const char* Name;
        Bytes Data;
    } cases[] = {
        {"empty", {}},
        {"garbage", Bytes(64, 0x5A)},
        {"truncated", Bytes(good.begin(), good.end() - 6)},
        {"huge screen", huge},
        {"huge frame", hugeFrame},
        {"no picture", noImage},
    };
    for (const Case& c : cases)
        EXPECT_FALSE(Decode(c.Data)) << c.Name;

    DecodeLimits limits;
    limits.MaxDecodedPixels = 63;
    EXPECT_FALSE(Decode(good, {}, limits));
}

} // namespace
} // namespace ardok
