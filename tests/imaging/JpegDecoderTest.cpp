#include "JpegDecoder.h"

#include "DecodedPixels.h"
#include "PictureFixtures.h"
#include "RefusingThreads.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

namespace ardok {
namespace {

using test::Busy;
using test::Bytes;
using test::MakeJpeg;
using test::PixelAt;

// Lossy compression moves colours a little; a channel within 24 is the same colour.
void ExpectColour(std::uint32_t argb, std::uint32_t rgb, const char* where) {
    for (int shift : {16, 8, 0}) {
        const int got = (argb >> shift) & 0xFF, want = (rgb >> shift) & 0xFF;
        EXPECT_NEAR(got, want, 24) << where << " channel " << shift << " of " << std::hex << argb;
    }
    EXPECT_EQ(argb >> 24, 0xFFu) << where;
}

void ExpectQuadrants(const DecodedPicture& p) {
    ExpectColour(PixelAt(p, 1, 1), 0xFF0000, "top left");
    ExpectColour(PixelAt(p, p.Width - 2, 1), 0x00FF00, "top right");
    ExpectColour(PixelAt(p, 1, p.Height - 2), 0x0000FF, "bottom left");
    ExpectColour(PixelAt(p, p.Width - 2, p.Height - 2), 0xFFFFFF, "bottom right");
}

Bytes QuadrantJpeg(int w, int h, test::JpegOptions options = {}) {
    return MakeJpeg(
        w, h, [w, h](int x, int y) { return test::Quadrants(x, y, w, h); }, options);
}

TEST(JpegDecoderTest, ScaleIsTheSmallestEighthThatCoversTheMinimum) {
    struct Case {
        int FullW, FullH, MinW, MinH, Eighths;
    } cases[] = {
        {6000, 4000, 0, 0, 8},       // no minimum: full size
        {6000, 4000, 1500, 1000, 2}, // exactly a quarter
        {6000, 4000, 1501, 1000, 3}, // one pixel more needs the next scale
        {6000, 4000, 750, 500, 1},   {6000, 4000, 6000, 4000, 8},
        {100, 100, 200, 200, 8},   // larger than the picture: full size, never more
        {75, 77, 38, 38, 4},       // sizes round up: 75 × 4/8 gives 38
        {6000, 4000, 10, 3000, 6}, // the tighter side decides
    };
    for (const Case& c : cases) {
        EXPECT_EQ(JpegDecoder::ChooseScaleEighths(c.FullW, c.FullH, c.MinW, c.MinH), c.Eighths)
            << c.FullW << "x" << c.FullH << " covering " << c.MinW << "x" << c.MinH;
    }
}

TEST(JpegDecoderTest, DecodesColoursInBothLayoutsAndKinds) {
    struct Case {
        const char* Name;
        test::JpegOptions Options;
    } cases[] = {
        {"baseline", {}},
        {"progressive", {95, true, false, false}},
        {"adobe cmyk", {95, false, false, true}},
    };
    for (const Case& c : cases) {
        const Bytes jpeg = QuadrantJpeg(64, 48, c.Options);
        for (PixelLayout layout : {PixelLayout::Argb32, PixelLayout::Rgb24}) {
            SCOPED_TRACE(c.Name);
            DecodeRequest request;
            request.Layout = layout;
            std::string why;
            auto picture = JpegDecoder().Decode(jpeg.data(), jpeg.size(), request, &why);
            ASSERT_TRUE(picture) << why;
            EXPECT_EQ(picture->FullWidth, 64);
            EXPECT_EQ(picture->FullHeight, 48);
            EXPECT_EQ(picture->Width, 64);
            EXPECT_EQ(picture->Height, 48);
            EXPECT_EQ(picture->ScaleEighths, 8);
            EXPECT_FALSE(picture->HasAlpha);
            ASSERT_EQ(picture->Pixels.size(), picture->BytesPerLine() * 48);
            ExpectQuadrants(*picture);
        }
    }
}

TEST(JpegDecoderTest, GrayscaleBecomesGreyPixels) {
    const Bytes jpeg = MakeJpeg(16, 16, [](int, int) { return 0x808080u; }, {90, false, true});
    auto picture = JpegDecoder().Decode(jpeg.data(), jpeg.size(), {});
    ASSERT_TRUE(picture);
    ExpectColour(PixelAt(*picture, 8, 8), 0x808080, "centre");
}

TEST(JpegDecoderTest, DecodesAReducedCopyAndReportsTheFullSize) {
    const Bytes jpeg = QuadrantJpeg(640, 480);
    DecodeRequest request;
    request.MinWidth = 160;
    request.MinHeight = 100;
    auto picture = JpegDecoder().Decode(jpeg.data(), jpeg.size(), request);
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->ScaleEighths, 2);
    EXPECT_EQ(picture->Width, 160);
    EXPECT_EQ(picture->Height, 120);
    EXPECT_EQ(picture->FullWidth, 640);
    EXPECT_EQ(picture->FullHeight, 480);
    ExpectQuadrants(*picture);

    // A divisor instead of a size: 640 / 3 rounds up to 214, which 3/8 covers.
    DecodeRequest byDivisor;
    byDivisor.MinDivisor = 3;
    auto third = JpegDecoder().Decode(jpeg.data(), jpeg.size(), byDivisor);
    ASSERT_TRUE(third);
    EXPECT_EQ(third->ScaleEighths, 3);
    EXPECT_EQ(third->Width, 240);
    EXPECT_EQ(third->Height, 180);

    int w = 0, h = 0;
    ASSERT_TRUE(JpegDecoder().ReadSize(jpeg.data(), jpeg.size(), w, h));
    EXPECT_EQ(w, 640);
    EXPECT_EQ(h, 480);
}

TEST(JpegDecoderTest, DamagedDataFails) {
    const Bytes jpeg = QuadrantJpeg(64, 48);
    const Bytes progressive = QuadrantJpeg(64, 48, {95, true});
    Bytes garbage(jpeg.size());
    for (std::size_t i = 0; i < garbage.size(); ++i)
        garbage[i] = static_cast<std::uint8_t>(i * 37 + 11);
    Bytes wrongMarkers = jpeg;
    wrongMarkers[0] = 0x00;
    struct Case {
        const char* Name;
        Bytes Data;
    } cases[] = {
        {"empty", {}},
        {"garbage", garbage},
        {"no start marker", wrongMarkers},
        {"header only", Bytes(jpeg.begin(), jpeg.begin() + 200)},
        {"cut in the middle", Bytes(jpeg.begin(), jpeg.begin() + jpeg.size() / 2)},
        {"progressive cut",
         Bytes(progressive.begin(), progressive.begin() + progressive.size() / 2)},
    };
    for (const Case& c : cases) {
        std::string why;
        EXPECT_FALSE(JpegDecoder().Decode(c.Data.data(), c.Data.size(), {}, &why)) << c.Name;
        EXPECT_FALSE(why.empty()) << c.Name;
    }
}

TEST(JpegDecoderTest, AMissingEndMarkerAfterTheLastRowStillDecodes) {
    Bytes jpeg = QuadrantJpeg(64, 48);
    ASSERT_EQ(jpeg[jpeg.size() - 2], 0xFF);
    ASSERT_EQ(jpeg[jpeg.size() - 1], 0xD9);
    jpeg.resize(jpeg.size() - 2);
    EXPECT_TRUE(JpegDecoder().Decode(jpeg.data(), jpeg.size(), {}));
}

TEST(JpegDecoderTest, LimitsRefuseOrReduceLargePictures) {
    const Bytes jpeg = QuadrantJpeg(640, 480);
    DecodeLimits declared;
    declared.MaxDeclaredPixels = 640 * 480 - 1;
    EXPECT_FALSE(JpegDecoder(declared).Decode(jpeg.data(), jpeg.size(), {}));

    // Too many pixels at full size: the largest scale within the limit instead.
    DecodeLimits decoded;
    decoded.MaxDecodedPixels = 320 * 240;
    auto reduced = JpegDecoder(decoded).Decode(jpeg.data(), jpeg.size(), {});
    ASSERT_TRUE(reduced);
    EXPECT_EQ(reduced->ScaleEighths, 4);
    EXPECT_EQ(reduced->FullWidth, 640);

    decoded.MaxDecodedPixels = 79 * 59; // below even 1/8
    EXPECT_FALSE(JpegDecoder(decoded).Decode(jpeg.data(), jpeg.size(), {}));
}

TEST(JpegDecoderTest, FilesAreReadWholeOrRefused) {
    const std::string path = ::testing::TempDir() + "jpeg-decoder-test.jpg";
    const Bytes jpeg = QuadrantJpeg(32, 32);
    test::WriteFile(path, jpeg);
    EXPECT_TRUE(JpegDecoder().DecodeFile(path, {}));
    DecodeLimits small;
    small.MaxFileBytes = jpeg.size() - 1;
    EXPECT_FALSE(JpegDecoder(small).DecodeFile(path, {}));
    EXPECT_FALSE(JpegDecoder().DecodeFile(path + ".missing", {}));
}

const JpegThreading kOneThread{1, 0};
const JpegThreading kFourBands{4, 0};

TEST(JpegDecoderTest, BandsDecodedApartGiveTheSamePixelsAsOnePass) {
    struct Case {
        const char* Name;
        test::JpegOptions Options;
        bool Banded; // restart markers that let bands start on MCU rows
    } cases[] = {
        {"4:2:0, restart every row", {90, false, false, false, false, 1, 0}, true},
        {"4:4:4, restart every row", {90, false, false, false, true, 1, 0}, true},
        {"grey, restart every row", {90, false, true, false, false, 1, 0}, true},
        {"4:2:0, restart every 3 rows", {90, false, false, false, false, 3, 0}, true},
        // 63 MCUs a row: rows start on a marker only every 10 rows.
        {"4:2:0, restart every 10 MCUs", {90, false, false, false, false, 0, 10}, true},
        {"grey, restart every 7 MCUs", {90, false, true, false, false, 0, 7}, true},
        // 126 MCUs a row: every 50 rows, too few for two bands of 98 rows.
        {"4:4:4, restart every 100 MCUs", {90, false, false, false, true, 0, 100}, false},
        // Without restart markers, rows are found by decoding ahead.
        {"4:2:0, no restart markers", {90}, true},
        {"4:4:4, no restart markers", {90, false, false, false, true}, true},
        {"grey, no restart markers", {90, false, true}, true},
        {"4:2:2, fitted tables, no restart markers",
         {75, false, false, false, false, 0, 0, true, true},
         true},
        {"grey, fitted tables, no restart markers",
         {50, false, true, false, false, 0, 0, true},
         true},
        {"progressive with restarts", {90, true, false, false, false, 1, 0}, false},
    };
    const int w = 1001, h = 777;
    for (const Case& c : cases) {
        const Bytes jpeg = MakeJpeg(w, h, Busy, c.Options);
        for (PixelLayout layout : {PixelLayout::Argb32, PixelLayout::Rgb24}) {
            for (int eighths = 1; eighths <= 8; ++eighths) {
                DecodeRequest request;
                request.MinWidth = JpegDecoder::ScaledSide(w, eighths);
                request.Layout = layout;
                const std::string where = std::string(c.Name) + " at " + std::to_string(eighths) +
                                          "/8" + (layout == PixelLayout::Rgb24 ? " RGB" : " ARGB");
                auto one = JpegDecoder({}, kOneThread).Decode(jpeg.data(), jpeg.size(), request);
                auto bands = JpegDecoder({}, kFourBands).Decode(jpeg.data(), jpeg.size(), request);
                ASSERT_TRUE(one && bands) << where;
                EXPECT_EQ(bands->Bands > 1, c.Banded) << where;
                EXPECT_EQ(bands->ScaleEighths, eighths) << where;
                EXPECT_EQ(bands->Width, one->Width) << where;
                EXPECT_EQ(bands->Height, one->Height) << where;
                EXPECT_TRUE(bands->Pixels == one->Pixels) << where;
            }
        }
    }

    // On two threads finding rows would cost what it saves: only restart
    // markers split a picture.
    const JpegThreading twoThreads{2, 0};
    const Bytes plain = MakeJpeg(w, h, Busy, {90});
    const Bytes marked = MakeJpeg(w, h, Busy, {90, false, false, false, false, 1, 0});
    EXPECT_EQ(JpegDecoder({}, twoThreads).Decode(plain.data(), plain.size(), {})->Bands, 1);
    EXPECT_EQ(JpegDecoder({}, twoThreads).Decode(marked.data(), marked.size(), {})->Bands, 2);

    // A file is read whole for banding and gives the same pixels.
    for (const Bytes* jpeg : {&marked, &plain}) {
        const std::string path = ::testing::TempDir() + "jpeg-decoder-bands.jpg";
        test::WriteFile(path, *jpeg);
        DecodeRequest request;
        request.MinDivisor = 4;
        auto fromFile = JpegDecoder({}, kFourBands).DecodeFile(path, request);
        auto one = JpegDecoder({}, kOneThread).Decode(jpeg->data(), jpeg->size(), request);
        ASSERT_TRUE(fromFile && one);
        EXPECT_GT(fromFile->Bands, 1);
        EXPECT_TRUE(fromFile->Pixels == one->Pixels);
    }
}

// Bands go on the threads that could start, down to the caller's alone.
TEST(JpegDecoderTest, BandsOnFewerThreadsGiveTheSamePixels) {
    const Bytes plain = MakeJpeg(1001, 777, Busy, {90});
    const Bytes marked = MakeJpeg(1001, 777, Busy, {90, false, false, false, false, 1, 0});
    for (const Bytes* jpeg : {&marked, &plain}) {
        const auto one = JpegDecoder({}, kOneThread).Decode(jpeg->data(), jpeg->size(), {});
        ASSERT_TRUE(one);
        for (const int start : {0, 1}) {
            test::RefusingThreads factory(start);
            JpegThreading threading = kFourBands;
            threading.Factory = &factory;
            const auto bands = JpegDecoder({}, threading).Decode(jpeg->data(), jpeg->size(), {});
            ASSERT_TRUE(bands) << start;
            EXPECT_GT(factory.Refused(), 0) << start;
            EXPECT_EQ(bands->Bands, 4) << start;
            EXPECT_TRUE(bands->Pixels == one->Pixels) << start;
        }
    }
}

// Where the entropy-coded data lies: after the scan header (0: no scan).
std::size_t EntropyDataStart(const Bytes& jpeg) {
    for (std::size_t i = 0; i + 3 < jpeg.size(); ++i)
        if (jpeg[i] == 0xFF && jpeg[i + 1] == 0xDA)
            return i + 2 + ((jpeg[i + 2] << 8) | jpeg[i + 3]);
    return 0;
}

// Stuffed 0xFF bytes all along: a run of ones that no Huffman code matches.
void WriteUnknownCodes(Bytes& jpeg, std::size_t at) {
    for (std::size_t i = 0; i < 64; i += 2) {
        jpeg[at + i] = 0xFF;
        jpeg[at + i + 1] = 0x00;
    }
}

TEST(JpegDecoderTest, DamagedBandsFallBackToOnePass) {
    const Bytes good = MakeJpeg(640, 480, Busy, {90, false, false, false, false, 1, 0});
    const std::size_t data = EntropyDataStart(good);
    ASSERT_GT(data, 0u);
    auto restartAfter = [&](std::size_t from) {
        for (std::size_t i = from; i + 1 < good.size(); ++i)
            if (good[i] == 0xFF && good[i + 1] >= 0xD0 && good[i + 1] <= 0xD7)
                return i;
        return good.size();
    };
    const std::size_t middle = data + (good.size() - data) / 2;

    struct Case {
        const char* Name;
        std::function<void(Bytes&)> Damage;
    } cases[] = {
        {"codes no table holds", [&](Bytes& b) { WriteUnknownCodes(b, middle); }},
        {"a restart marker out of order", [&](Bytes& b) { b[restartAfter(middle) + 1] ^= 0x01; }},
        {"an end of image in the middle",
         [&](Bytes& b) {
             const std::size_t at = restartAfter(middle);
             b[at + 1] = 0xD9;
         }},
        {"cut short", [&](Bytes& b) { b.resize(middle); }},
        {"a restart marker missing",
         [&](Bytes& b) {
             const std::size_t at = restartAfter(middle);
             b.erase(b.begin() + at, b.begin() + at + 2);
         }},
    };
    for (const Case& c : cases) {
        Bytes bad = good;
        c.Damage(bad);
        std::string whyOne, whyBands;
        auto one = JpegDecoder({}, kOneThread).Decode(bad.data(), bad.size(), {}, &whyOne);
        auto bands = JpegDecoder({}, kFourBands).Decode(bad.data(), bad.size(), {}, &whyBands);
        ASSERT_EQ(one.has_value(), bands.has_value()) << c.Name;
        EXPECT_EQ(whyBands, whyOne) << c.Name;
        if (bands) {
            EXPECT_EQ(bands->Bands, 1) << c.Name;
            EXPECT_TRUE(bands->Pixels == one->Pixels) << c.Name;
        }
    }
}

// Without restart markers the rows are found by decoding ahead; damage that
// leaves the chain of codes intact gives the same pixels in bands as in one
// pass, and any other damage is decoded in one pass, as it always was.
TEST(JpegDecoderTest, DamageWithoutRestartMarkersGivesWhatOnePassGives) {
    const Bytes good = MakeJpeg(1001, 777, Busy, {90});
    const std::size_t data = EntropyDataStart(good);
    ASSERT_GT(data, 0u);
    const std::size_t middle = data + (good.size() - data) / 2;
    // A position in the data whose byte and neighbours are no marker's part.
    auto plainByteFrom = [&](std::size_t from) {
        while (good[from - 1] == 0xFF || good[from] == 0xFF || good[from + 1] == 0xFF)
            ++from;
        return from;
    };

    auto markerInTheMiddle = [&](std::uint8_t code) {
        return [&, code](Bytes& b) {
            const std::size_t at = plainByteFrom(middle);
            b[at] = 0xFF;
            b[at + 1] = code;
        };
    };

    struct Case {
        const char* Name;
        std::function<void(Bytes&)> Damage;
        bool OnePass; // the bands must give way
    } cases[] = {
        {"codes no table holds", [&](Bytes& b) { WriteUnknownCodes(b, middle); }, true},
        {"cut short", [&](Bytes& b) { b.resize(middle); }, true},
        {"an end of image in the middle", markerInTheMiddle(0xD9), true},
        {"a restart marker where none belongs", markerInTheMiddle(0xD3), true},
        {"bits flipped", [&](Bytes& b) { b[plainByteFrom(middle)] ^= 0x5A; }, false},
        {"bits flipped near the start", [&](Bytes& b) { b[plainByteFrom(data + 40)] ^= 0x11; },
         false},
        {"bytes left out",
         [&](Bytes& b) {
             const std::size_t at = plainByteFrom(middle);
             b.erase(b.begin() + static_cast<long>(at), b.begin() + static_cast<long>(at) + 3);
         },
         false},
    };
    for (const Case& c : cases) {
        Bytes bad = good;
        c.Damage(bad);
        for (int eighths : {2, 8}) {
            DecodeRequest request;
            request.MinWidth = JpegDecoder::ScaledSide(1001, eighths);
            std::string whyOne, whyBands;
            auto one = JpegDecoder({}, kOneThread).Decode(bad.data(), bad.size(), request, &whyOne);
            auto bands =
                JpegDecoder({}, kFourBands).Decode(bad.data(), bad.size(), request, &whyBands);
            ASSERT_EQ(one.has_value(), bands.has_value()) << c.Name;
            EXPECT_EQ(whyBands, whyOne) << c.Name;
            if (!bands)
                continue;
            if (c.OnePass)
                EXPECT_EQ(bands->Bands, 1) << c.Name;
            EXPECT_TRUE(bands->Pixels == one->Pixels) << c.Name << " in " << bands->Bands;
        }
    }
}

} // namespace
} // namespace ardok
