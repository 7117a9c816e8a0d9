#include "ThumbnailRun.h"

#include "GalleryPictureDecoder.h"
#include "PictureFixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>

namespace ardok {
namespace {

namespace fs = std::filesystem;
using testing::Near;
using testing::Paint;
using testing::PictureFolder;
using testing::PixelAt;
using testing::Rgb;

// The real decoder, counting the pictures it decodes.
class CountingDecoder : public PictureDecoder {
public:
    bool ReadInfo(const std::string& path, PictureInfo& info, std::string& error) const override {
        return real_.ReadInfo(path, info, error);
    }
    bool Decode(const std::string& path, int minLongEdge, ReducedPicture& picture,
                std::string& error) const override {
        ++Decodes;
        return real_.Decode(path, minLongEdge, picture, error);
    }
    mutable std::atomic<int> Decodes{0};

private:
    GalleryPictureDecoder real_;
};

class RecordingProgress : public ThumbnailProgress {
public:
    void ThumbnailDone(std::size_t index, const std::string& picture,
                       const ThumbnailResult& result) override {
        Indices.push_back(index);
        Pictures.push_back(picture);
        Errors.push_back(result.Error);
    }
    std::vector<std::size_t> Indices;
    std::vector<std::string> Pictures;
    std::vector<std::string> Errors;
};

RgbImage LeftRedRightBlue(int width, int height) {
    return Paint(width, height, [&](int x, int) {
        return x < width / 2 ? Rgb{255, 0, 0} : Rgb{0, 0, 255};
    });
}

RgbImage ReadThumbnail(const fs::path& path) {
    GalleryPictureDecoder decoder;
    ReducedPicture picture;
    std::string error;
    EXPECT_TRUE(decoder.Decode(path.string(), 100000, picture, error)) << path << ": " << error;
    return picture.Image;
}

void MakeOlder(const fs::path& path) {
    fs::last_write_time(path, fs::last_write_time(path) - std::chrono::hours(1));
}

class ThumbnailRunTest : public ::testing::Test {
protected:
    ThumbnailRequest Request(std::vector<std::string> pictures, int size = 160) {
        ThumbnailRequest request;
        request.Folder = folder_.Path().string();
        request.Pictures = std::move(pictures);
        request.Size = size;
        request.Threads = 4;
        return request;
    }
    fs::path Thumb(const std::string& picture) {
        return folder_.Path() / "thumbs" / fs::u8path(picture + ".jpg");
    }

    PictureFolder folder_;
    CountingDecoder decoder_;
};

TEST_F(ThumbnailRunTest, MakesUprightThumbnailsOfEveryPictureAtTheLongerEdge) {
    testing::WriteJpeg(folder_.Path() / "wide.jpg", LeftRedRightBlue(1200, 800));
    // Stored lying on its side, to be seen turned clockwise: its left half is the top.
    testing::WriteJpeg(folder_.Path() / "turned.JPG", LeftRedRightBlue(1200, 600), 6);
    // A name beyond ASCII (and beyond the ANSI code page of a Windows system).
    testing::WriteJpeg(folder_.Path() / fs::u8path("žabica ✓.jpg"), LeftRedRightBlue(120, 90));
    testing::GifFrame frame;
    frame.Width = 400;
    frame.Height = 200;
    frame.Index = [](int x, int) { return x < 200 ? 1 : 3; };
    testing::WriteGif(folder_.Path() / "anim.gif", 400, 200, {frame});

    const auto results =
        MakeThumbnails(Request({"wide.jpg", "turned.JPG", "žabica ✓.jpg", "anim.gif"}), decoder_);
    ASSERT_EQ(results.size(), 4u);
    struct Expected {
        const char* Name;
        int Width, Height;
        Rgb FirstHalf; // at the left, or at the top for the turned picture
    } expected[] = {{"wide.jpg", 160, 107, {255, 0, 0}},
                    {"turned.JPG", 80, 160, {255, 0, 0}},
                    {"žabica ✓.jpg", 120, 90, {255, 0, 0}},
                    {"anim.gif", 160, 80, {255, 0, 0}}};
    for (std::size_t i = 0; i < 4; ++i) {
        const Expected& e = expected[i];
        EXPECT_TRUE(results[i].Ready) << e.Name << ": " << results[i].Error;
        EXPECT_FALSE(results[i].Kept);
        EXPECT_EQ(results[i].Width, e.Width) << e.Name;
        EXPECT_EQ(results[i].Height, e.Height) << e.Name;
        const RgbImage thumb = ReadThumbnail(Thumb(e.Name));
        ASSERT_EQ(thumb.Width, e.Width) << e.Name;
        ASSERT_EQ(thumb.Height, e.Height) << e.Name;
        const bool turned = std::string(e.Name) == "turned.JPG";
        const Rgb first =
            turned ? PixelAt(thumb, thumb.Width / 2, 4) : PixelAt(thumb, 4, thumb.Height / 2);
        const Rgb second = turned ? PixelAt(thumb, thumb.Width / 2, thumb.Height - 5)
                                  : PixelAt(thumb, thumb.Width - 5, thumb.Height / 2);
        EXPECT_TRUE(Near(first, e.FirstHalf, 40)) << e.Name;
        EXPECT_TRUE(Near(second, {0, 0, 255}, 40)) << e.Name;
    }
    // Nothing but the thumbnails: no temporary files left behind.
    std::vector<std::string> files;
    for (const auto& entry : fs::directory_iterator(folder_.Path() / "thumbs"))
        files.push_back(entry.path().filename().u8string());
    std::sort(files.begin(), files.end());
    EXPECT_EQ(files, (std::vector<std::string>{"anim.gif.jpg", "turned.JPG.jpg", "wide.jpg.jpg",
                                               "žabica ✓.jpg.jpg"}));
}

// A second run over an unchanged folder reads headers only; a picture changed
// since, a thumbnail of another size or another requested size are made again.
TEST_F(ThumbnailRunTest, KeepsThumbnailsThatAreNewerAndOfTheRightSize) {
    for (const char* name : {"a.jpg", "b.jpg", "c.jpg", "d.jpg"}) {
        testing::WriteJpeg(folder_.Path() / name, LeftRedRightBlue(640, 480));
        MakeOlder(folder_.Path() / name);
    }
    const std::vector<std::string> names = {"a.jpg", "b.jpg", "c.jpg", "d.jpg"};
    MakeThumbnails(Request(names), decoder_);
    ASSERT_EQ(decoder_.Decodes, 4);

    decoder_.Decodes = 0;
    auto again = MakeThumbnails(Request(names), decoder_);
    EXPECT_EQ(decoder_.Decodes, 0);
    for (const auto& result : again) {
        EXPECT_TRUE(result.Ready && result.Kept);
        EXPECT_EQ(result.Width, 160);
        EXPECT_EQ(result.Height, 120);
    }

    // b changed after its thumbnail; c's thumbnail is newer but of another size.
    fs::last_write_time(folder_.Path() / "b.jpg",
                        fs::last_write_time(Thumb("b.jpg")) + std::chrono::seconds(5));
    testing::WriteJpeg(Thumb("c.jpg"), LeftRedRightBlue(100, 75));
    decoder_.Decodes = 0;
    again = MakeThumbnails(Request(names), decoder_);
    EXPECT_EQ(decoder_.Decodes, 2);
    EXPECT_TRUE(again[0].Kept);
    EXPECT_FALSE(again[1].Kept);
    EXPECT_FALSE(again[2].Kept);
    EXPECT_TRUE(again[3].Kept);
    EXPECT_EQ(ReadThumbnail(Thumb("c.jpg")).Width, 160);

    decoder_.Decodes = 0;
    again = MakeThumbnails(Request(names, 64), decoder_);
    EXPECT_EQ(decoder_.Decodes, 4);
    EXPECT_EQ(ReadThumbnail(Thumb("d.jpg")).Width, 64);
}

TEST_F(ThumbnailRunTest, ADamagedPictureGetsNoThumbnailAndTheOthersGoOn) {
    std::vector<std::string> names;
    for (int i = 0; i < 12; ++i) {
        names.push_back("p" + std::to_string(i) + ".jpg");
        testing::WriteJpeg(folder_.Path() / names.back(), LeftRedRightBlue(300 + i * 10, 200));
    }
    const std::string bytes = testing::ReadBytes(folder_.Path() / "p5.jpg");
    testing::WriteBytes(folder_.Path() / "p5.jpg", bytes.substr(0, bytes.size() / 2));
    testing::WriteBytes(folder_.Path() / "p9.jpg", "not a picture at all");
    // An old thumbnail of the now damaged picture would show what is no longer there.
    fs::create_directories(folder_.Path() / "thumbs");
    testing::WriteJpeg(Thumb("p9.jpg"), LeftRedRightBlue(160, 107));
    names.push_back("missing.jpg");

    RecordingProgress progress;
    const auto results = MakeThumbnails(Request(names), decoder_, &progress);
    ASSERT_EQ(progress.Indices.size(), names.size());
    for (std::size_t i = 0; i < names.size(); ++i) {
        EXPECT_EQ(progress.Indices[i], i);
        EXPECT_EQ(progress.Pictures[i], names[i]);
        const bool bad = names[i] == "p5.jpg" || names[i] == "p9.jpg" || names[i] == "missing.jpg";
        EXPECT_EQ(results[i].Ready, !bad) << names[i];
        EXPECT_EQ(fs::exists(Thumb(names[i])), !bad) << names[i];
        EXPECT_EQ(progress.Errors[i].empty(), !bad) << names[i];
    }
}

TEST_F(ThumbnailRunTest, ReportsEveryPictureWhenTheThumbnailFolderCannotBeMade) {
    testing::WriteJpeg(folder_.Path() / "a.jpg", LeftRedRightBlue(64, 48));
    testing::WriteBytes(folder_.Path() / "thumbs", "a file where the folder belongs");
    RecordingProgress progress;
    const auto results = MakeThumbnails(Request({"a.jpg", "a.jpg"}), decoder_, &progress);
    ASSERT_EQ(results.size(), 2u);
    EXPECT_FALSE(results[0].Ready);
    EXPECT_NE(results[1].Error.find("thumbs"), std::string::npos) << results[1].Error;
    EXPECT_EQ(progress.Indices.size(), 2u);
    EXPECT_EQ(decoder_.Decodes, 0);
}

} // namespace
} // namespace ardok
