#include "PngDecoder.h"

#include "DecodedPixels.h"
#include "ModernFixtures.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

namespace ardok {
namespace {

using test::Bytes;
using test::PixelAt;

constexpr int kW = 10, kH = 6;

std::uint32_t Colours(int x, int y) {
    return test::Quadrants(x, y, kW, kH);
}

std::optional<DecodedPicture> Decode(const Bytes& png, DecodeRequest request = {},
                                     DecodeLimits limits = {}, std::string* why = nullptr) {
    return PngDecoder(limits).Decode(png.data(), png.size(), request, why);
}

// Every colour type and depth gives the same four quadrants (grey ones in grey).
TEST(PngDecoderTest, EveryKindGivesItsColours) {
    struct Case {
        const char* Name;
        test::PngKind Kind;
        bool Interlaced;
        bool Grey;
    } cases[] = {
        {"rgb", test::PngKind::Rgb8, false, false},
        {"rgb 16-bit", test::PngKind::Rgb16, false, false},
        {"rgb interlaced", test::PngKind::Rgb8, true, false},
        {"rgba", test::PngKind::Rgba8, false, false},
        {"palette", test::PngKind::Palette, false, false},
        {"palette interlaced", test::PngKind::Palette, true, false},
        {"grey 16-bit", test::PngKind::Gray16, false, true},
        {"grey and alpha", test::PngKind::GrayAlpha8, false, true},
    };
    for (const Case& c : cases) {
        test::PngOptions options;
        options.Kind = c.Kind;
        options.Interlaced = c.Interlaced;
        for (PixelLayout layout : {PixelLayout::Argb32, PixelLayout::Rgb24}) {
            DecodeRequest request;
            request.Layout = layout;
            auto picture = Decode(test::MakePng(kW, kH, Colours, options), request);
            ASSERT_TRUE(picture) << c.Name;
            EXPECT_EQ(picture->Width, kW);
            EXPECT_EQ(picture->Height, kH);
            EXPECT_EQ(picture->Layout, layout);
            EXPECT_FALSE(picture->HasAlpha) << c.Name;
            EXPECT_EQ(picture->Pixels.size(), picture->BytesPerLine() * kH);
            for (const auto& [x, y] : {std::pair{1, 1}, {8, 1}, {1, 4}, {8, 4}}) {
                const std::uint32_t want = Colours(x, y);
                const int r = want >> 16 & 0xFF, g = want >> 8 & 0xFF, b = want & 0xFF;
                const std::uint32_t grey =
                    static_cast<std::uint32_t>((r * 299 + g * 587 + b * 114) / 1000);
                EXPECT_EQ(PixelAt(*picture, x, y), 0xFF000000u | (c.Grey ? grey * 0x010101u : want))
                    << c.Name << " at " << x << "," << y;
            }
        }
    }
}

TEST(PngDecoderTest, TransparencyStaysOrLiesOnTheMatte) {
    const auto half = [](int x, int) { return x < kW / 2 ? 0 : 128; };
    test::PngOptions rgba;
    rgba.Kind = test::PngKind::Rgba8;
    const Bytes png = test::MakePng(kW, kH, Colours, rgba, half);
    auto argb = Decode(png);
    ASSERT_TRUE(argb);
    EXPECT_TRUE(argb->HasAlpha);
    EXPECT_EQ(PixelAt(*argb, 1, 1), 0x00FF0000u);
    EXPECT_EQ(PixelAt(*argb, 8, 4), 0x80FFFFFFu);

    DecodeRequest matte;
    matte.Layout = PixelLayout::Rgb24;
    matte.Matte = 0x000000;
    auto rgb = Decode(png, matte);
    ASSERT_TRUE(rgb);
    EXPECT_FALSE(rgb->HasAlpha);
    EXPECT_EQ(PixelAt(*rgb, 1, 1), 0xFF000000u);
    EXPECT_EQ(PixelAt(*rgb, 8, 4), 0xFF808080u); // white at half strength over black

    test::PngOptions palette;
    palette.Kind = test::PngKind::Palette;
    palette.TransparentFirstColour = true; // the red of the top left
    auto keyed = Decode(test::MakePng(kW, kH, Colours, palette), matte);
    ASSERT_TRUE(keyed);
    EXPECT_EQ(PixelAt(*keyed, 1, 1), 0xFF000000u);
    EXPECT_EQ(PixelAt(*keyed, 8, 1), 0xFF00FF00u);
}

TEST(PngDecoderTest, ProfileAndExifComeAlong) {
    test::PngOptions options;
    options.Meta.Icc = test::FakeIccProfile(3000);
    options.Meta.Exif = test::ExifTiff(6);
    auto picture = Decode(test::MakePng(kW, kH, Colours, options));
    ASSERT_TRUE(picture);
    EXPECT_EQ(std::string(picture->IccProfile.begin(), picture->IccProfile.end()),
              options.Meta.Icc);

    test::TempFolder folder("png-decoder");
    for (const bool after : {false, true}) {
        options.ExifAfterData = after;
        const std::string path = (folder.Path() / "exif.png").string();
        test::WriteFile(path, test::MakePng(kW, kH, Colours, options));
        PictureHeader header;
        ASSERT_TRUE(PngDecoder().ReadFileHeader(path, header));
        EXPECT_EQ(header.Width, kW);
        EXPECT_EQ(header.Height, kH);
        EXPECT_EQ(header.Exif, std::string("Exif\0\0", 6) + options.Meta.Exif)
            << (after ? "after" : "before") << " the picture data";
        ASSERT_TRUE(PngDecoder().DecodeFile(path, {}));
    }
}

TEST(PngDecoderTest, DamagedCutOrHugeFilesFail) {
    const Bytes good = test::MakePng(40, 30, test::Busy);
    Bytes badData = good;
    badData[badData.size() - 20] ^= 0xFF; // inside the picture data: its CRC no longer fits
    Bytes wider = test::MakePng(1, 1, Colours);
    wider[18] = 0x01; // 257 wide, and the header's checksum no longer fits
    struct Case {
        const char* Name;
        Bytes Data;
    } cases[] = {
        {"empty", {}},
        {"garbage", Bytes(64, 0x5A)},
        {"cut short", Bytes(good.begin(), good.begin() + static_cast<long>(good.size() / 2))},
        {"damaged data", badData},
        {"header checksum wrong", wider},
    };
    for (const Case& c : cases) {
        std::string why;
        EXPECT_FALSE(Decode(c.Data, {}, {}, &why)) << c.Name;
        EXPECT_FALSE(why.empty()) << c.Name;
    }

    // Beyond the limits: refused before any memory is taken.
    MemoryBudget budget(1u << 30);
    DecodeLimits limits;
    limits.Budget = &budget;
    limits.MaxDecodedPixels = 40 * 30 - 1;
    std::string why;
    EXPECT_FALSE(Decode(good, {}, limits, &why));
    EXPECT_EQ(why, "the declared size is beyond the limit");
    EXPECT_EQ(budget.Peak(), 0u);

    // More than the whole budget: told so, with nothing taken.
    MemoryBudget tiny(1024);
    limits = {};
    limits.Budget = &tiny;
    EXPECT_FALSE(Decode(good, {}, limits, &why));
    EXPECT_NE(why.find("more than the"), std::string::npos) << why;
    EXPECT_EQ(tiny.Peak(), 0u);
}

TEST(PngDecoderTest, FilesReadAsTheyDecodeWithinTheirLimit) {
    test::TempFolder folder("png-decoder");
    const std::string path = (folder.Path() / "big.png").string();
    const Bytes png = test::MakePng(64, 64, test::Busy);
    test::WriteFile(path, png);
    MemoryBudget budget(1u << 30);
    DecodeLimits limits;
    limits.Budget = &budget;
    auto picture = PngDecoder(limits).DecodeFile(path, {});
    ASSERT_TRUE(picture);
    // The reservation covers the pixels; the file itself was never held.
    EXPECT_GE(picture->Memory->Bytes(), 64u * 64 * 4);
    EXPECT_LT(budget.Peak(), 64u * 64 * 4 + png.size());

    limits.MaxFileBytes = png.size() / 2;
    std::string why;
    EXPECT_FALSE(PngDecoder(limits).DecodeFile(path, {}, &why));
    EXPECT_EQ(why, "the file is too large");
    EXPECT_FALSE(PngDecoder().DecodeFile((folder.Path() / "none.png").string(), {}));
}

} // namespace
} // namespace ardok
