#include "Orientation.h"

#include "RgbPictures.h"

#include <gtest/gtest.h>

namespace ardok {
namespace {

using test::PixelAt;

struct OrientationCase {
    int Orientation;
    int Width, Height; // seen size of a stored 3 x 2 picture
    // Where the stored top-left and top-right pixels are seen.
    int TopLeftX, TopLeftY, TopRightX, TopRightY;
};

class Orientations : public ::testing::TestWithParam<OrientationCase> {};

TEST_P(Orientations, TurnsAndMirrorsAsTheTagSays) {
    const OrientationCase c = GetParam();
    RgbImage stored;
    stored.Resize(3, 2);
    stored.Row(0)[0] = 1;     // top-left
    stored.Row(0)[2 * 3] = 2; // top-right
    const RgbImage seen = ApplyOrientation(stored, c.Orientation);
    ASSERT_EQ(seen.Width, c.Width);
    ASSERT_EQ(seen.Height, c.Height);
    EXPECT_EQ(PixelAt(seen, c.TopLeftX, c.TopLeftY).R, 1);
    EXPECT_EQ(PixelAt(seen, c.TopRightX, c.TopRightY).R, 2);
}

INSTANTIATE_TEST_SUITE_P(
    AllEight, Orientations,
    ::testing::Values(OrientationCase{1, 3, 2, 0, 0, 2, 0}, OrientationCase{2, 3, 2, 2, 0, 0, 0},
                      OrientationCase{3, 3, 2, 2, 1, 0, 1}, OrientationCase{4, 3, 2, 0, 1, 2, 1},
                      OrientationCase{5, 2, 3, 0, 0, 0, 2}, OrientationCase{6, 2, 3, 1, 0, 1, 2},
                      OrientationCase{7, 2, 3, 1, 2, 1, 0}, OrientationCase{8, 2, 3, 0, 2, 0, 0},
                      OrientationCase{0, 3, 2, 0, 0, 2, 0}, OrientationCase{9, 3, 2, 0, 0, 2, 0}));

TEST(ExifOrientation, ReadsTheTagInBothByteOrders) {
    for (bool bigEndian : {false, true}) {
        for (int value = 1; value <= 8; ++value) {
            const std::string exif = test::ExifWithOrientation(value, bigEndian);
            EXPECT_EQ(
                ExifOrientation(reinterpret_cast<const unsigned char*>(exif.data()), exif.size()),
                value)
                << "big endian " << bigEndian;
        }
    }
}

TEST(ExifOrientation, FallsBackToUprightOnAnythingElse) {
    const std::string good = test::ExifWithOrientation(6);
    const std::string cases[] = {
        test::ExifWithOrientation(0),
        test::ExifWithOrientation(9),
        good.substr(0, 20),                       // cut inside the entry
        "JFIF" + good.substr(4),                  // not an EXIF segment
        std::string("Exif\0\0", 6) + "garbage!!", // no TIFF header
        std::string(),
    };
    for (const std::string& payload : cases)
        EXPECT_EQ(
            ExifOrientation(reinterpret_cast<const unsigned char*>(payload.data()), payload.size()),
            1);
}

} // namespace
} // namespace ardok
