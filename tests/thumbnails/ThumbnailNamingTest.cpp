#include "ThumbnailNaming.h"
#include "WebCopyNaming.h"

#include <gtest/gtest.h>

namespace ardok {
namespace {

struct DimensionCase {
    int Width, Height, Size, ThumbWidth, ThumbHeight;
};

class ThumbnailDimensionCases : public ::testing::TestWithParam<DimensionCase> {};

TEST_P(ThumbnailDimensionCases, PutsTheLongerEdgeAtTheSizeWithoutEnlarging) {
    const DimensionCase c = GetParam();
    EXPECT_EQ(ThumbnailDimensions(c.Width, c.Height, c.Size),
              std::make_pair(c.ThumbWidth, c.ThumbHeight));
}

INSTANTIATE_TEST_SUITE_P(
    Pictures, ThumbnailDimensionCases,
    ::testing::Values(DimensionCase{6000, 4000, 160, 160, 107},    // landscape, rounded
                      DimensionCase{4000, 6000, 160, 107, 160},    // portrait
                      DimensionCase{3000, 3000, 64, 64, 64},       // square
                      DimensionCase{100, 50, 160, 100, 50},        // smaller: as it is
                      DimensionCase{160, 90, 160, 160, 90},        // exactly the size
                      DimensionCase{20000, 10, 640, 640, 1},       // a sliver keeps one row
                      DimensionCase{2000, 3000, 1600, 1067, 1600}, // a web copy, rounded
                      DimensionCase{0, 0, 160, 0, 0}));

TEST(ThumbnailAddress, NamesTheFileAfterThePictureInTheThumbnailFolder) {
    EXPECT_EQ(ThumbnailAddress("Harbour.JPG"), "thumbs/Harbour.JPG.jpg");
    EXPECT_EQ(ThumbnailAddress("two words.gif"), "thumbs/two words.gif.jpg");
    EXPECT_EQ(WebCopyAddress("phone.heic"), "web/phone.heic.jpg");
}

} // namespace
} // namespace ardok
