#include "Downscale.h"

#include "RgbPictures.h"

#include <gtest/gtest.h>

namespace ardok {
namespace {

using test::Near;
using test::Paint;
using test::PixelAt;
using test::Rgb;

struct SizeCase {
    int FromWidth, FromHeight, ToWidth, ToHeight;
};

class DownscaleSizes : public ::testing::TestWithParam<SizeCase> {};

// A flat picture stays exactly flat at any reduction: the weights of every
// output pixel sum to one, at the borders too.
TEST_P(DownscaleSizes, KeepsAFlatColourExactly) {
    const SizeCase c = GetParam();
    const RgbImage flat = Paint(c.FromWidth, c.FromHeight, [](int, int) {
        return Rgb{200, 37, 90};
    });
    const RgbImage small = Downscale(flat, c.ToWidth, c.ToHeight);
    ASSERT_EQ(small.Width, c.ToWidth);
    ASSERT_EQ(small.Height, c.ToHeight);
    for (int y = 0; y < small.Height; ++y)
        for (int x = 0; x < small.Width; ++x)
            ASSERT_TRUE(Near(PixelAt(small, x, y), {200, 37, 90}, 0)) << x << "," << y;
}

INSTANTIATE_TEST_SUITE_P(Reductions, DownscaleSizes,
                         ::testing::Values(SizeCase{750, 500, 160, 107}, SizeCase{7, 5, 3, 2},
                                           SizeCase{300, 20, 1, 1}, SizeCase{161, 120, 160, 119},
                                           SizeCase{40, 40, 40, 40}));

// One-pixel stripes reduced by an odd factor: a nearest-pixel pick would give
// black or white depending on where each sample falls; a filter gives grey.
TEST(Downscale, AveragesDetailFinerThanThePixelsInsteadOfPickingOne) {
    const RgbImage stripes = Paint(370, 50, [](int x, int) {
        return x % 2 ? Rgb{255, 255, 255} : Rgb{0, 0, 0};
    });
    const RgbImage small = Downscale(stripes, 100, 50);
    for (int x = 2; x < small.Width - 2; ++x)
        EXPECT_TRUE(Near(PixelAt(small, x, 25), {128, 128, 128}, 16)) << "column " << x;
}

TEST(Downscale, KeepsTheHalvesOfAPictureInTheirPlaces) {
    const RgbImage halves = Paint(400, 300, [](int x, int) {
        return x < 200 ? Rgb{255, 0, 0} : Rgb{0, 0, 255};
    });
    const RgbImage small = Downscale(halves, 80, 60);
    EXPECT_TRUE(Near(PixelAt(small, 5, 30), {255, 0, 0}, 2));
    EXPECT_TRUE(Near(PixelAt(small, 74, 30), {0, 0, 255}, 2));
    EXPECT_TRUE(Near(PixelAt(small, 0, 0), {255, 0, 0}, 2));
    EXPECT_TRUE(Near(PixelAt(small, 79, 59), {0, 0, 255}, 2));
}

} // namespace
} // namespace ardok
