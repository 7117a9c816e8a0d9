#include "HeifDecoder.h"

#include "DecodedPixels.h"
#include "ModernFixtures.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

namespace ardok {
namespace {

using test::Bytes;
using test::PixelAt;

// HEVC codes blocks of 8 at least; a picture of whole blocks keeps its edges.
constexpr int kW = 64, kH = 48;

std::uint32_t Colours(int x, int y) {
    return test::Quadrants(x, y, kW, kH);
}

bool Close(std::uint32_t a, std::uint32_t b, int tolerance) {
    for (int shift = 0; shift < 32; shift += 8)
        if (std::abs(int(a >> shift & 0xFF) - int(b >> shift & 0xFF)) > tolerance)
            return false;
    return true;
}

class HeifDecoderTest : public ::testing::Test {
protected:
    Bytes Make(const test::HeifOptions& options = {}, const test::AlphaAt& alpha = {}) {
        Bytes heif = test::MakeHeif(kW, kH, Colours, options, alpha);
        if (heif.empty())
            ADD_FAILURE() << "this libheif has no HEVC encoder to make the fixtures";
        return heif;
    }
};

TEST_F(HeifDecoderTest, ColoursTurnedAsTheFileSays) {
    struct Case {
        int Orientation;
        int Width, Height;
        // Where the top-left quadrant's red ends up, as a corner's pixel.
        int RedX, RedY;
    } cases[] = {
        {1, kW, kH, 4, 4},
        {3, kW, kH, kW - 5, kH - 5},
        {6, kH, kW, kH - 5, 4},
        {8, kH, kW, 4, kW - 5},
    };
    for (const Case& c : cases) {
        test::HeifOptions options;
        options.Orientation = c.Orientation;
        const Bytes heif = Make(options);
        ASSERT_FALSE(heif.empty());
        for (PixelLayout layout : {PixelLayout::Argb32, PixelLayout::Rgb24}) {
            DecodeRequest request;
            request.Layout = layout;
            auto picture = HeifDecoder().Decode(heif.data(), heif.size(), request);
            ASSERT_TRUE(picture) << "orientation " << c.Orientation;
            EXPECT_EQ(picture->Width, c.Width) << "orientation " << c.Orientation;
            EXPECT_EQ(picture->Height, c.Height);
            EXPECT_FALSE(picture->HasAlpha);
            EXPECT_TRUE(Close(PixelAt(*picture, c.RedX, c.RedY), 0xFFFF0000u, 40))
                << "orientation " << c.Orientation << ": " << std::hex
                << PixelAt(*picture, c.RedX, c.RedY);
        }
    }
}

TEST_F(HeifDecoderTest, FileHeaderProfileAndAlpha) {
    test::HeifOptions options;
    options.Meta.Icc = test::FakeIccProfile(900);
    options.Orientation = 6;
    const Bytes heif = Make(options, [](int x, int) { return x < kW / 2 ? 0 : 255; });
    ASSERT_FALSE(heif.empty());
    test::TempFolder folder("heif-decoder");
    const std::string path = (folder.Path() / "phone.heic").string();
    test::WriteFile(path, heif);
    PictureHeader header;
    ASSERT_TRUE(HeifDecoder().ReadFileHeader(path, header));
    EXPECT_EQ(header.Width, kH); // as shown: turned
    EXPECT_EQ(header.Height, kW);
    EXPECT_TRUE(header.Exif.empty());

    DecodeRequest matte;
    matte.Layout = PixelLayout::Rgb24;
    matte.Matte = 0x000000;
    auto picture = HeifDecoder().DecodeFile(path, matte);
    ASSERT_TRUE(picture);
    EXPECT_EQ(std::string(picture->IccProfile.begin(), picture->IccProfile.end()),
              options.Meta.Icc);
    // Turned clockwise, the clear left half is now the top.
    EXPECT_TRUE(Close(PixelAt(*picture, kH / 2, 4), 0xFF000000u, 24));
    EXPECT_TRUE(Close(PixelAt(*picture, 4, kW - 5), 0xFFFFFFFFu, 40));
}

TEST_F(HeifDecoderTest, DamagedCutOrHugeFilesFail) {
    const Bytes good = Make();
    ASSERT_FALSE(good.empty());
    struct Case {
        const char* Name;
        Bytes Data;
    } cases[] = {
        {"garbage", Bytes(256, 0x5A)},
        {"cut short", Bytes(good.begin(), good.begin() + static_cast<long>(good.size() * 2 / 3))},
        {"header only", Bytes(good.begin(), good.begin() + 40)},
    };
    for (const Case& c : cases) {
        std::string why;
        EXPECT_FALSE(HeifDecoder().Decode(c.Data.data(), c.Data.size(), {}, &why)) << c.Name;
        EXPECT_FALSE(why.empty()) << c.Name;
    }

    MemoryBudget budget(1u << 30);
    DecodeLimits limits;
    limits.Budget = &budget;
    limits.MaxDecodedPixels = kW * kH - 1;
    std::string why;
    EXPECT_FALSE(HeifDecoder(limits).Decode(good.data(), good.size(), {}, &why));
    EXPECT_EQ(why, "the declared size is beyond the limit");
    EXPECT_EQ(budget.Peak(), 0u);

    test::TempFolder folder("heif-decoder");
    const std::string path = (folder.Path() / "cut.heic").string();
    test::WriteFile(path, Bytes(good.begin(), good.begin() + static_cast<long>(good.size() / 2)));
    EXPECT_FALSE(HeifDecoder().DecodeFile(path, {}, &why));
    limits = {};
    limits.MaxFileBytes = good.size() - 1;
    test::WriteFile(path, good);
    EXPECT_FALSE(HeifDecoder(limits).DecodeFile(path, {}, &why));
    EXPECT_EQ(why, "the file is too large");
}

} // namespace
} // namespace ardok
