// Web copies made in the same run as the thumbnails, from the same decode.
#include "ThumbnailRun.h"

#include "CountingDecoder.h"
#include "GalleryPictureDecoder.h"
#include "JpegIccProfile.h"
#include "ModernFixtures.h"
#include "RgbPictures.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <set>

namespace ardok {
namespace {

namespace fs = std::filesystem;
using test::CountingDecoder;
using test::Near;
using test::Paint;
using test::PixelAt;
using test::Rgb;

RgbImage TopRedBottomBlue(int width, int height) {
    return Paint(width, height, [&](int, int y) {
        return y < height / 2 ? Rgb{255, 0, 0} : Rgb{0, 0, 255};
    });
}

std::uint32_t TopRedBottomBlueColour(int, int y, int height) {
    return y < height / 2 ? 0xFF0000u : 0x0000FFu;
}

// The markers of a JPEG file's segments before its picture data, with the
// first bytes of each payload.
std::vector<std::pair<int, std::string>> Segments(const std::string& jpeg) {
    std::vector<std::pair<int, std::string>> segments;
    for (std::size_t at = 2; at + 4 <= jpeg.size();) {
        const int marker = static_cast<unsigned char>(jpeg[at + 1]);
        if (marker == 0xDA)
            break;
        const std::size_t length = static_cast<unsigned char>(jpeg[at + 2]) << 8 |
                                   static_cast<unsigned char>(jpeg[at + 3]);
        segments.emplace_back(marker, jpeg.substr(at + 4, std::min<std::size_t>(length - 2, 12)));
        at += 2 + length;
    }
    return segments;
}

RgbImage Read(const fs::path& path) {
    GalleryPictureDecoder decoder;
    ReducedPicture picture;
    std::string error;
    EXPECT_TRUE(decoder.Decode(path.string(), 100000, picture, error)) << path << ": " << error;
    return picture.Image;
}

class WebCopyRunTest : public ::testing::Test {
protected:
    ThumbnailRequest Request(std::vector<std::string> pictures, int webSize = 640,
                             int thumbSize = 160) {
        ThumbnailRequest request;
        request.Folder = folder_.Path().string();
        request.Pictures = std::move(pictures);
        request.Size = thumbSize;
        request.WebCopySize = webSize;
        request.Threads = 3;
        return request;
    }
    fs::path Web(const std::string& picture) { return folder_.Path() / "web" / (picture + ".jpg"); }
    fs::path Thumb(const std::string& picture) {
        return folder_.Path() / "thumbs" / (picture + ".jpg");
    }
    void Write(const std::string& name, const test::Bytes& bytes) {
        test::WriteFile((folder_.Path() / name).string(), bytes);
    }

    test::TempFolder folder_{"ardok-thumbs"};
    CountingDecoder decoder_{GalleryFormats::WithModern};
};

// Every format, turned as it says, at the size asked, never enlarged; the
// thumbnail beside it from the same one decode.
TEST_F(WebCopyRunTest, EveryFormatGivesAnUprightWebCopyAndThumbnailFromOneDecode) {
    // Stored lying on its side, to be seen turned clockwise: its top half is then the right.
    test::WriteJpeg(folder_.Path() / "turned.jpg", TopRedBottomBlue(1440, 960), 6);
    test::WriteJpeg(folder_.Path() / "small.jpg", TopRedBottomBlue(500, 300));
    const auto colour = [](int h) {
        return [h](int x, int y) { return TopRedBottomBlueColour(x, y, h); };
    };
    test::PngOptions png;
    png.Meta.Exif = test::ExifTiff(6);
    Write("drawing.png", test::MakePng(1440, 960, colour(960), png));
    Write("lossless.webp", test::MakeWebp(960, 1440, colour(1440), {true, 90, false, {}}));
    test::HeifOptions heif;
    heif.Orientation = 6;
    const test::Bytes heic = test::MakeHeif(1440, 960, colour(960), heif);
    ASSERT_FALSE(heic.empty()) << "no HEVC encoder for the fixture";
    Write("phone.heic", heic);

    const std::vector<std::string> names = {"turned.jpg", "small.jpg", "drawing.png",
                                            "lossless.webp", "phone.heic"};
    const auto results = MakePictureCopies(Request(names), decoder_);
    EXPECT_EQ(decoder_.Decodes, 5);
    struct Expected {
        int WebWidth, WebHeight, ThumbWidth, ThumbHeight;
        bool Turned; // red on the right, else on top
    } expected[] = {{427, 640, 107, 160, true},
                    {500, 300, 160, 96, false},
                    {427, 640, 107, 160, true},
                    {427, 640, 107, 160, false},
                    {427, 640, 107, 160, true}};
    for (std::size_t i = 0; i < names.size(); ++i) {
        const Expected& e = expected[i];
        const PictureCopies& copies = results[i];
        ASSERT_TRUE(copies.WebCopy.Ready) << names[i] << ": " << copies.WebCopy.Error;
        ASSERT_TRUE(copies.Thumbnail.Ready) << names[i] << ": " << copies.Thumbnail.Error;
        EXPECT_EQ(std::pair(copies.WebCopy.Width, copies.WebCopy.Height),
                  std::pair(e.WebWidth, e.WebHeight))
            << names[i];
        EXPECT_EQ(std::pair(copies.Thumbnail.Width, copies.Thumbnail.Height),
                  std::pair(e.ThumbWidth, e.ThumbHeight))
            << names[i];
        for (const fs::path& path : {Web(names[i]), Thumb(names[i])}) {
            const RgbImage image = Read(path);
            const Rgb red = e.Turned ? PixelAt(image, image.Width - 3, image.Height / 2)
                                     : PixelAt(image, image.Width / 2, 2);
            const Rgb blue = e.Turned ? PixelAt(image, 2, image.Height / 2)
                                      : PixelAt(image, image.Width / 2, image.Height - 3);
            EXPECT_TRUE(Near(red, {255, 0, 0}, 48)) << path;
            EXPECT_TRUE(Near(blue, {0, 0, 255}, 48)) << path;
        }
    }
}

// No EXIF rides along (no place, no camera, no owner): a web copy holds its
// JFIF header, the stamp and the picture's colour profile; a thumbnail the
// same without the profile.
TEST_F(WebCopyRunTest, CopiesCarryTheStampAndTheProfileButNoExif) {
    const std::string profile = test::FakeIccProfile(70000); // two segments' worth
    test::PngOptions png;
    png.Meta.Icc = profile;
    png.Meta.Exif = test::ExifTiff(1, 46, 14);
    png.Meta.Xmp = test::XmpPacket("Lake", 46);
    Write("located.png", test::MakePng(800, 600, test::Busy, png));
    const auto results = MakePictureCopies(Request({"located.png"}), decoder_);
    ASSERT_TRUE(results[0].WebCopy.Ready) << results[0].WebCopy.Error;

    const std::string web = test::ReadFile(Web("located.png"));
    const std::string thumb = test::ReadFile(Thumb("located.png"));
    for (const auto* copy : {&web, &thumb}) {
        std::set<int> markers;
        for (const auto& [marker, start] : Segments(*copy)) {
            markers.insert(marker);
            if (marker == 0xFE) {
                EXPECT_EQ(start.substr(0, 12), "ardok-folima");
            }
        }
        EXPECT_EQ(markers.count(0xE1), 0u) << "an EXIF or XMP segment";
        EXPECT_EQ(markers.count(0xFE), 1u);
        EXPECT_EQ(copy->find("GPS"), std::string::npos);
        EXPECT_EQ(copy->find("Lake"), std::string::npos);
    }
    const auto carried =
        JpegIccProfile(reinterpret_cast<const std::uint8_t*>(web.data()), web.size());
    EXPECT_EQ(std::string(carried.begin(), carried.end()), profile);
    EXPECT_TRUE(
        JpegIccProfile(reinterpret_cast<const std::uint8_t*>(thumb.data()), thumb.size()).empty());
}

// Kept by the thumbnails' rule; a new size remakes only what it changes, and
// the thumbnail alone is decoded for at its own size.
TEST_F(WebCopyRunTest, CopiesAreKeptWhileThePictureIsAsItWas) {
    const std::vector<std::string> names = {"a.jpg", "b.png"};
    test::WriteJpeg(folder_.Path() / "a.jpg", TopRedBottomBlue(1200, 900));
    Write("b.png", test::MakePng(900, 1200, test::Busy));
    MakePictureCopies(Request(names), decoder_);
    ASSERT_EQ(decoder_.Decodes, 2);

    decoder_.Decodes = 0;
    auto again = MakePictureCopies(Request(names), decoder_);
    EXPECT_EQ(decoder_.Decodes, 0);
    EXPECT_TRUE(again[0].WebCopy.Kept && again[0].Thumbnail.Kept && again[1].WebCopy.Kept);

    again = MakePictureCopies(Request(names, 700), decoder_);
    EXPECT_EQ(decoder_.Decodes, 2);
    EXPECT_FALSE(again[0].WebCopy.Kept);
    EXPECT_TRUE(again[0].Thumbnail.Kept);
    EXPECT_EQ(Read(Web("a.jpg")).Width, 700);

    // The web copy gone: it alone is made again.
    fs::remove(Web("b.png"));
    decoder_.Decodes = 0;
    again = MakePictureCopies(Request(names, 700), decoder_);
    EXPECT_EQ(decoder_.Decodes, 1);
    EXPECT_TRUE(again[0].WebCopy.Kept);
    EXPECT_FALSE(again[1].WebCopy.Kept);
    EXPECT_TRUE(again[1].Thumbnail.Kept);

    // Without thumbnails only web/ is made and written.
    const auto alone = MakePictureCopies(Request({"a.jpg"}, 640, 0), decoder_);
    EXPECT_TRUE(alone[0].WebCopy.Ready);
    EXPECT_FALSE(alone[0].Thumbnail.Ready);
    EXPECT_TRUE(alone[0].Thumbnail.Error.empty());
}

// The web copy's memory is held from the budget with the decoded pixels, and
// the new formats stay out of a run that does not take them.
TEST_F(WebCopyRunTest, CopiesWaitInTheBudgetAndNewFormatsNeedTheirDecoder) {
    Write("c.png", test::MakePng(1000, 800, test::Busy));
    MemoryBudget budget(1u << 30);
    const GalleryPictureDecoder withBudget(budget, GalleryFormats::WithModern);
    ASSERT_TRUE(MakePictureCopies(Request({"c.png"}), withBudget)[0].WebCopy.Ready);
    const std::uint64_t pixels = 1000 * 800 * 4, copy = 640 * 512 * 3;
    EXPECT_GE(budget.Peak(), pixels + copy);
    EXPECT_EQ(budget.InUse(), 0u);

    const CountingDecoder classic(GalleryFormats::Classic);
    const auto refused = MakePictureCopies(Request({"c.png"}), classic);
    EXPECT_FALSE(refused[0].WebCopy.Ready);
    EXPECT_EQ(refused[0].WebCopy.Error, "not a JPEG or GIF picture");
    EXPECT_FALSE(fs::exists(Web("c.png"))) << "a copy that no longer fits the picture stays";
}

} // namespace
} // namespace ardok
