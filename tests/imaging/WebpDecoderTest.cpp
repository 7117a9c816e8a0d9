#include "WebpDecoder.h"

#include "DecodedPixels.h"
#include "ModernFixtures.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

namespace ardok {
namespace {

using test::Bytes;
using test::PixelAt;

constexpr int kW = 32, kH = 24;

std::uint32_t Colours(int x, int y) {
    return test::Quadrants(x, y, kW, kH);
}

std::optional<DecodedPicture> Decode(const Bytes& webp, DecodeRequest request = {},
                                     DecodeLimits limits = {}, std::string* why = nullptr) {
    return WebpDecoder(limits).Decode(webp.data(), webp.size(), request, why);
}

bool Close(std::uint32_t a, std::uint32_t b, int tolerance) {
    for (int shift = 0; shift < 32; shift += 8)
        if (std::abs(int(a >> shift & 0xFF) - int(b >> shift & 0xFF)) > tolerance)
            return false;
    return true;
}

TEST(WebpDecoderTest, LossyLosslessAndAnimatedGiveTheirColours) {
    struct Case {
        const char* Name;
        test::WebpOptions Options;
        int Tolerance;
    } cases[] = {
        {"lossy", {false, 95, false, {}}, 24},
        {"lossless", {true, 90, false, {}}, 0},
        {"animated: the first frame", {true, 90, true, {}}, 0},
    };
    for (const Case& c : cases) {
        const Bytes webp = test::MakeWebp(kW, kH, Colours, c.Options);
        for (PixelLayout layout : {PixelLayout::Argb32, PixelLayout::Rgb24}) {
            DecodeRequest request;
            request.Layout = layout;
            auto picture = Decode(webp, request);
            ASSERT_TRUE(picture) << c.Name;
            EXPECT_EQ(picture->Width, kW);
            EXPECT_EQ(picture->Height, kH);
            EXPECT_EQ(picture->Layout, layout);
            EXPECT_FALSE(picture->HasAlpha);
            for (const auto& [x, y] : {std::pair{4, 4}, {27, 4}, {4, 19}, {27, 19}})
                EXPECT_TRUE(
                    Close(PixelAt(*picture, x, y), 0xFF000000u | Colours(x, y), c.Tolerance))
                    << c.Name << " at " << x << "," << y << ": " << std::hex
                    << PixelAt(*picture, x, y);
        }
    }
}

TEST(WebpDecoderTest, AlphaStaysOrLiesOnTheMatte) {
    const Bytes webp = test::MakeWebp(kW, kH, Colours, {true, 90, false, {}},
                                      [](int x, int) { return x < kW / 2 ? 0 : 255; });
    auto argb = Decode(webp);
    ASSERT_TRUE(argb);
    EXPECT_TRUE(argb->HasAlpha);
    EXPECT_EQ(PixelAt(*argb, 4, 4) >> 24, 0u);
    EXPECT_EQ(PixelAt(*argb, 27, 19), 0xFFFFFFFFu);
    DecodeRequest matte;
    matte.Layout = PixelLayout::Rgb24;
    matte.Matte = 0x336699;
    auto rgb = Decode(webp, matte);
    ASSERT_TRUE(rgb);
    EXPECT_EQ(PixelAt(*rgb, 4, 4), 0xFF336699u);
    EXPECT_EQ(PixelAt(*rgb, 27, 4), 0xFF00FF00u);
}

TEST(WebpDecoderTest, ProfileAndExifComeAlong) {
    test::WebpOptions options;
    options.Meta.Icc = test::FakeIccProfile(700);
    options.Meta.Exif = test::ExifTiff(8);
    const Bytes webp = test::MakeWebp(kW, kH, Colours, options);
    auto picture = Decode(webp);
    ASSERT_TRUE(picture);
    EXPECT_EQ(std::string(picture->IccProfile.begin(), picture->IccProfile.end()),
              options.Meta.Icc);

    test::TempFolder folder("webp-decoder");
    const std::string path = (folder.Path() / "meta.webp").string();
    test::WriteFile(path, webp);
    PictureHeader header;
    ASSERT_TRUE(WebpDecoder().ReadFileHeader(path, header));
    EXPECT_EQ(header.Width, kW);
    EXPECT_EQ(header.Height, kH);
    EXPECT_EQ(header.Exif, std::string("Exif\0\0", 6) + options.Meta.Exif);
    auto fromFile = WebpDecoder().DecodeFile(path, {});
    ASSERT_TRUE(fromFile);
    EXPECT_EQ(fromFile->IccProfile, picture->IccProfile);
}

TEST(WebpDecoderTest, DamagedCutOrHugeFilesFail) {
    const Bytes good = test::MakeWebp(64, 48, test::Busy, {false, 80, false, {}});
    Bytes damaged = good;
    for (std::size_t i = damaged.size() / 2; i < damaged.size(); ++i)
        damaged[i] = 0;
    struct Case {
        const char* Name;
        Bytes Data;
    } cases[] = {
        {"empty", {}},
        {"garbage", Bytes(64, 0x5A)},
        {"cut short", Bytes(good.begin(), good.begin() + static_cast<long>(good.size() / 2))},
    };
    for (const Case& c : cases) {
        std::string why;
        EXPECT_FALSE(Decode(c.Data, {}, {}, &why)) << c.Name;
        EXPECT_FALSE(why.empty()) << c.Name;
    }

    MemoryBudget budget(1u << 30);
    DecodeLimits limits;
    limits.Budget = &budget;
    limits.MaxDecodedPixels = 64 * 48 - 1;
    std::string why;
    EXPECT_FALSE(Decode(good, {}, limits, &why));
    EXPECT_EQ(why, "the declared size is beyond the limit");
    EXPECT_EQ(budget.Peak(), 0u);

    // A file is read whole only once the budget has room for it and the pixels.
    test::TempFolder folder("webp-decoder");
    const std::string path = (folder.Path() / "big.webp").string();
    test::WriteFile(path, good);
    limits = {};
    limits.Budget = &budget;
    auto picture = WebpDecoder(limits).DecodeFile(path, {});
    ASSERT_TRUE(picture);
    EXPECT_GE(picture->Memory->Bytes(), 64u * 48 * 4 + good.size());
    limits.MaxFileBytes = good.size() - 1;
    EXPECT_FALSE(WebpDecoder(limits).DecodeFile(path, {}, &why));
    EXPECT_EQ(why, "the file is too large");
}

} // namespace
} // namespace ardok
