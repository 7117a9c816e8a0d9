#include "GalleryPictureDecoder.h"

#include "RgbPictures.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

namespace ardok {
namespace {

using test::Near;
using test::Paint;
using test::PixelAt;
using test::Rgb;
using test::TempFolder;

class GalleryPictureDecoderTest : public ::testing::Test {
protected:
    TempFolder folder_{"ardok-thumbs"};
    GalleryPictureDecoder decoder_;
};

TEST_F(GalleryPictureDecoderTest, DecodesAJpegReducedOnLoadWithItsOrientation) {
    const auto path = folder_.Path() / "photo.jpg";
    test::WriteJpeg(path,
                    Paint(800, 600,
                          [](int x, int) {
                              return x < 400 ? Rgb{255, 0, 0} : Rgb{0, 0, 255};
                          }),
                    6);
    PictureInfo info;
    std::string error;
    ASSERT_TRUE(decoder_.ReadInfo(path.string(), info, error)) << error;
    EXPECT_EQ(info.Width, 800);
    EXPECT_EQ(info.Height, 600);
    EXPECT_EQ(info.Orientation, 6);

    ReducedPicture picture;
    ASSERT_TRUE(decoder_.Decode(path.string(), 100, picture, error)) << error;
    EXPECT_EQ(picture.Image.Width, 100); // an eighth
    EXPECT_EQ(picture.Image.Height, 75);
    EXPECT_EQ(picture.Orientation, 6);
    EXPECT_TRUE(Near(PixelAt(picture.Image, 10, 37), {255, 0, 0}, 40));
    EXPECT_TRUE(Near(PixelAt(picture.Image, 90, 37), {0, 0, 255}, 40));

    ASSERT_TRUE(decoder_.Decode(path.string(), 101, picture, error)) << error;
    EXPECT_EQ(picture.Image.Width, 200); // a quarter: an eighth would be too small

    // Only the longer edge has to cover the size, also when it is the height.
    const auto upright = folder_.Path() / "upright.jpg";
    test::WriteJpeg(upright, Paint(600, 800, [](int, int) { return Rgb{9, 99, 199}; }));
    ASSERT_TRUE(decoder_.Decode(upright.string(), 100, picture, error)) << error;
    EXPECT_EQ(picture.Image.Width, 75);
    EXPECT_EQ(picture.Image.Height, 100);
    EXPECT_EQ(picture.Orientation, 1);
}

// Each picture takes what decoding it costs from the budget, the coefficients
// of every scan of a progressive JPEG included, and holds it as long as its
// pixels are in work; one that can never fit fails at once, saying why.
TEST_F(GalleryPictureDecoderTest, PicturesTakeTheirMemoryFromTheBudget) {
    MemoryBudget budget(4u << 20);
    const GalleryPictureDecoder decoder(budget);
    const RgbImage grey = Paint(2000, 2000, [](int x, int y) { return Rgb{x % 200, y % 200, 90}; });
    test::WriteJpeg(folder_.Path() / "baseline.jpg", grey);
    test::WriteJpeg(folder_.Path() / "progressive.jpg", grey, 0, 92, true);
    test::GifFrame frame;
    frame.Width = frame.Height = 2000;
    frame.Index = [](int x, int) { return x % 4; };
    test::WriteFile((folder_.Path() / "large.gif").string(), test::MakeGif(2000, 2000, {frame}));

    std::string error;
    {
        ReducedPicture picture;
        ASSERT_TRUE(decoder.Decode((folder_.Path() / "baseline.jpg").string(), 160, picture, error))
            << error;
        EXPECT_EQ(picture.Image.Width, 250);
        EXPECT_GE(budget.InUse(), picture.Image.Pixels.size());
        EXPECT_EQ(picture.Memory->Bytes(), budget.InUse());
    }
    EXPECT_EQ(budget.InUse(), 0u);
    for (const char* name : {"progressive.jpg", "large.gif"}) {
        ReducedPicture picture;
        error.clear();
        EXPECT_FALSE(decoder.Decode((folder_.Path() / name).string(), 160, picture, error)) << name;
        EXPECT_EQ(error.rfind("decoding it needs ", 0), 0u) << name << ": " << error;
        EXPECT_NE(error.find(" MiB of memory, more than the 4 MiB the program may use"),
                  std::string::npos)
            << error;
    }
}

TEST_F(GalleryPictureDecoderTest, TakesTheFirstFrameOfAGifOnItsScreen) {
    const auto path = folder_.Path() / "moving.gif";
    test::GifFrame first;
    first.Left = 2;
    first.Top = 1;
    first.Width = 6;
    first.Height = 9;
    first.Interlaced = true;
    first.Transparent = 0;
    // Green rows with a transparent first column; row 5 blue, to check the interlacing.
    first.Index = [](int x, int y) { return x == 0 ? 0 : y == 5 ? 3 : 2; };
    test::GifFrame second = first;
    second.Interlaced = false;
    second.Transparent = -1;
    second.Index = [](int, int) { return 1; };
    test::WriteFile((path).string(), test::MakeGif(10, 12, {first, second}));

    PictureInfo info;
    std::string error;
    ASSERT_TRUE(decoder_.ReadInfo(path.string(), info, error)) << error;
    EXPECT_EQ(info.Width, 10);
    EXPECT_EQ(info.Height, 12);

    ReducedPicture picture;
    ASSERT_TRUE(decoder_.Decode(path.string(), 4, picture, error)) << error;
    ASSERT_EQ(picture.Image.Width, 10);
    ASSERT_EQ(picture.Image.Height, 12);
    EXPECT_TRUE(Near(PixelAt(picture.Image, 0, 0), {255, 255, 255}, 0)); // off the frame
    EXPECT_TRUE(Near(PixelAt(picture.Image, 2, 3), {255, 255, 255}, 0)); // transparent
    EXPECT_TRUE(Near(PixelAt(picture.Image, 3, 1), {0, 255, 0}, 0));
    EXPECT_TRUE(Near(PixelAt(picture.Image, 7, 6), {0, 0, 255}, 0)); // frame row 5
    EXPECT_TRUE(Near(PixelAt(picture.Image, 7, 9), {0, 255, 0}, 0));
    EXPECT_TRUE(Near(PixelAt(picture.Image, 9, 11), {255, 255, 255}, 0)); // no red second frame
}

TEST_F(GalleryPictureDecoderTest, RefusesWhatIsNoSoundPicture) {
    const auto good = folder_.Path() / "good.jpg";
    test::WriteJpeg(good, Paint(64, 48, [](int x, int y) { return Rgb{x * 4, y * 5, 100}; }));
    const std::string bytes = test::ReadFile(good);
    const std::string gif("GIF89a\x0a\x00\x0a\x00", 10);
    struct Case {
        const char* Name;
        std::string Bytes;
        bool HeaderReadable;
    } cases[] = {
        {"text.jpg", "this is no picture", false},
        {"empty.jpg", "", false},
        {"cut-header.jpg", bytes.substr(0, 40), false},
        {"cut-short.jpg", bytes.substr(0, bytes.size() * 2 / 3), true}, // the end is missing
        {"cut.gif", gif, false},
    };
    for (const Case& c : cases) {
        const auto path = folder_.Path() / c.Name;
        test::WriteFile(path, c.Bytes);
        PictureInfo info;
        ReducedPicture picture;
        std::string error;
        EXPECT_EQ(decoder_.ReadInfo(path.string(), info, error), c.HeaderReadable) << c.Name;
        error.clear();
        EXPECT_FALSE(decoder_.Decode(path.string(), 16, picture, error)) << c.Name;
        EXPECT_FALSE(error.empty()) << c.Name;
    }
    std::string error;
    ReducedPicture picture;
    EXPECT_FALSE(decoder_.Decode((folder_.Path() / "missing.jpg").string(), 16, picture, error));
    EXPECT_NE(error.find("cannot open"), std::string::npos) << error;
}

} // namespace
} // namespace ardok
