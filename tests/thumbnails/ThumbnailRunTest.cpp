#include "ThumbnailRun.h"

#include "CountingDecoder.h"
#include "GalleryPictureDecoder.h"
#include "ProcessorAffinity.h"
#include "RefusingThreads.h"
#include "RgbPictures.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <mutex>
#include <set>
#include <sys/stat.h>
#include <thread>
#ifdef _WIN32
#include <windows.h>
#endif

namespace ardok {
namespace {

namespace fs = std::filesystem;
using test::CountingDecoder;
using test::Near;
using test::Paint;
using test::PixelAt;
using test::Rgb;
using test::TempFolder;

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
    EXPECT_TRUE(decoder.Decode(path.u8string(), 100000, picture, error)) << path << ": " << error;
    return picture.Image;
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

    TempFolder folder_{"ardok-thumbs"};
    CountingDecoder decoder_;
};

TEST_F(ThumbnailRunTest, MakesUprightThumbnailsOfEveryPictureAtTheLongerEdge) {
    test::WriteJpeg(folder_.Path() / "wide.jpg", LeftRedRightBlue(1200, 800));
    // Stored lying on its side, to be seen turned clockwise: its left half is the top.
    test::WriteJpeg(folder_.Path() / "turned.JPG", LeftRedRightBlue(1200, 600), 6);
    // A name beyond ASCII (and beyond the ANSI code page of a Windows system).
    test::WriteJpeg(folder_.Path() / fs::u8path("žabica ✓.jpg"), LeftRedRightBlue(120, 90));
    test::GifFrame frame;
    frame.Width = 400;
    frame.Height = 200;
    frame.Index = [](int x, int) { return x < 200 ? 1 : 3; };
    test::WriteFile((folder_.Path() / "anim.gif").string(), test::MakeGif(400, 200, {frame}));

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

// The comment segments of a JPEG file, in order.
std::vector<std::string> Comments(const std::string& jpeg) {
    std::vector<std::string> comments;
    for (std::size_t at = 2;
         at + 4 <= jpeg.size() && static_cast<unsigned char>(jpeg[at + 1]) != 0xDA;) {
        const std::size_t length = static_cast<unsigned char>(jpeg[at + 2]) << 8 |
                                   static_cast<unsigned char>(jpeg[at + 3]);
        if (static_cast<unsigned char>(jpeg[at + 1]) == 0xFE)
            comments.push_back(jpeg.substr(at + 4, length - 2));
        at += 2 + length;
    }
    return comments;
}

// A second run over an unchanged folder reads headers only; a picture changed
// since in its size or modification time, even to an older time, a thumbnail of
// another size or another requested size are made again.
TEST_F(ThumbnailRunTest, KeepsThumbnailsMadeFromThePictureAsItIs) {
    // f's name is beyond any code page: its stamp is read by the wide name too.
    const std::vector<std::string> names = {"a.jpg", "b.jpg", "c.jpg",
                                            "d.jpg", "e.jpg", "f čmrlj ✓.jpg"};
    for (const std::string& name : names)
        test::WriteJpeg(folder_.Path() / fs::u8path(name), LeftRedRightBlue(640, 480));
    MakeThumbnails(Request(names), decoder_);
    ASSERT_EQ(decoder_.Decodes, 6);

    // The thumbnail records the picture's size and time, and nothing else of it.
#ifdef _WIN32
    // Windows' own file time: steps of 100 ns since 1601.
    WIN32_FILE_ATTRIBUTE_DATA data{};
    ASSERT_TRUE(GetFileAttributesExW((folder_.Path() / "a.jpg").wstring().c_str(),
                                     GetFileExInfoStandard, &data));
    const long long size = data.nFileSizeLow;
    const long long ticks = (static_cast<long long>(data.ftLastWriteTime.dwHighDateTime) << 32) |
                            data.ftLastWriteTime.dwLowDateTime;
    const long long nanoseconds = (ticks - 116444736000000000LL) * 100;
#else
    struct stat info {};
    ASSERT_EQ(::stat((folder_.Path() / "a.jpg").c_str(), &info), 0);
    const long long size = info.st_size;
    const long long nanoseconds = info.st_mtim.tv_sec * 1'000'000'000LL + info.st_mtim.tv_nsec;
#endif
    EXPECT_EQ(Comments(test::ReadFile(Thumb("a.jpg"))),
              std::vector<std::string>{"ardok-folimar source size " + std::to_string(size) +
                                       " mtime-ns " + std::to_string(nanoseconds)});

    decoder_.Decodes = 0;
    auto again = MakeThumbnails(Request(names), decoder_);
    EXPECT_EQ(decoder_.Decodes, 0);
    for (const auto& result : again) {
        EXPECT_TRUE(result.Ready && result.Kept);
        EXPECT_EQ(result.Width, 160);
        EXPECT_EQ(result.Height, 120);
    }

    // b was replaced by an older copy of another picture (cp -p, unzip); c was
    // written again, its time now a step later (a nanosecond; a second on
    // Windows, whose C++ library sets file times in whole seconds); d's
    // thumbnail is of another size; e's thumbnail is newer than e but carries
    // no stamp.
#ifdef _WIN32
    const auto step = std::chrono::seconds(1);
#else
    const auto step = std::chrono::nanoseconds(1);
#endif
    const auto older = fs::last_write_time(Thumb("b.jpg")) - std::chrono::hours(24);
    test::WriteJpeg(folder_.Path() / "b.jpg", LeftRedRightBlue(320, 480));
    fs::last_write_time(folder_.Path() / "b.jpg", older);
    const auto cTime = fs::last_write_time(folder_.Path() / "c.jpg");
    test::WriteFile(folder_.Path() / "c.jpg", test::ReadFile(folder_.Path() / "c.jpg"));
    fs::last_write_time(folder_.Path() / "c.jpg", cTime + step);
    test::WriteJpeg(Thumb("d.jpg"), LeftRedRightBlue(100, 75));
    test::WriteJpeg(Thumb("e.jpg"), LeftRedRightBlue(160, 120));
    decoder_.Decodes = 0;
    again = MakeThumbnails(Request(names), decoder_);
    EXPECT_EQ(decoder_.Decodes, 4);
    const bool kept[] = {true, false, false, false, false, true};
    for (std::size_t i = 0; i < names.size(); ++i)
        EXPECT_EQ(again[i].Kept, kept[i]) << names[i];
    EXPECT_EQ(again[1].Width, 107) << "b is now taller than wide";
    EXPECT_EQ(ReadThumbnail(Thumb("d.jpg")).Width, 160);

    decoder_.Decodes = 0;
    again = MakeThumbnails(Request(names, 64), decoder_);
    EXPECT_EQ(decoder_.Decodes, 6);
    EXPECT_EQ(ReadThumbnail(Thumb(names[5])).Width, 64);
}

// Replaces the picture once it has been decoded, as a copy that keeps the
// times (rsync -a) might while the run goes on.
class ReplacingDecoder : public CountingDecoder {
public:
    using PictureDecoder::Decode;
    bool Decode(const std::string& path, int minLongEdge, std::uint64_t extraBytes,
                ReducedPicture& picture, std::string& error) const override {
        const bool decoded = CountingDecoder::Decode(path, minLongEdge, extraBytes, picture, error);
        if (!replaced_.exchange(true)) {
            const auto time = fs::last_write_time(path);
            test::WriteJpeg(path, Paint(640, 480, [](int, int) { return Rgb{0, 255, 0}; }));
            fs::last_write_time(path, time - std::chrono::hours(1));
        }
        return decoded;
    }

private:
    mutable std::atomic<bool> replaced_{false};
};

TEST_F(ThumbnailRunTest, APictureReplacedDuringARunIsMadeAgainByTheNext) {
    test::WriteJpeg(folder_.Path() / "a.jpg", LeftRedRightBlue(640, 480));
    ReplacingDecoder replacing;
    ASSERT_TRUE(MakeThumbnails(Request({"a.jpg"}), replacing)[0].Ready);
    const auto again = MakeThumbnails(Request({"a.jpg"}), decoder_);
    EXPECT_FALSE(again[0].Kept);
    EXPECT_TRUE(Near(PixelAt(ReadThumbnail(Thumb("a.jpg")), 4, 60), {0, 255, 0}, 40));
}

#ifdef __linux__
// Records the threads that decode.
class ThreadRecordingDecoder : public CountingDecoder {
public:
    using PictureDecoder::Decode;
    bool Decode(const std::string& path, int minLongEdge, std::uint64_t extraBytes,
                ReducedPicture& picture, std::string& error) const override {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            Threads.insert(std::this_thread::get_id());
        }
        // Long enough for every worker to get a picture of its own.
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        return CountingDecoder::Decode(path, minLongEdge, extraBytes, picture, error);
    }
    mutable std::set<std::thread::id> Threads;

private:
    mutable std::mutex mutex_;
};

// Under taskset -c 0,1 the run takes two workers, not one per processor of the
// machine.
TEST_F(ThumbnailRunTest, WorkersFollowTheProcessorsTheProcessMayRunOn) {
    if (test::AllowedProcessors() < 3)
        GTEST_SKIP() << "too few processors to tell";
    std::vector<std::string> names;
    for (int i = 0; i < 24; ++i) {
        names.push_back("p" + std::to_string(i) + ".jpg");
        test::WriteJpeg(folder_.Path() / names.back(), LeftRedRightBlue(64, 48));
    }
    ThumbnailRequest request = Request(names);
    request.Threads = 0;
    ThreadRecordingDecoder decoder;
    {
        const test::OnlyProcessors two(2);
        MakeThumbnails(request, decoder);
    }
    EXPECT_EQ(decoder.Decodes, 24);
    EXPECT_EQ(decoder.Threads.size(), 2u);
}
#endif

// Pictures decoded side by side share one budget: with room for one and a half
// of them, every picture still gets its thumbnail, one after the other.
TEST_F(ThumbnailRunTest, PicturesWaitForRoomInTheBudget) {
    std::vector<std::string> names;
    for (int i = 0; i < 12; ++i) {
        names.push_back("p" + std::to_string(i) + ".gif");
        test::GifFrame frame;
        frame.Width = 600;
        frame.Height = 400;
        frame.Index = [i](int x, int) { return (x / 100 + i) % 4; };
        test::WriteFile((folder_.Path() / names.back()).string(), test::MakeGif(600, 400, {frame}));
    }
    const std::uint64_t onePicture = 600 * 400 * 3 + 600;
    MemoryBudget budget(onePicture * 3 / 2);
    const GalleryPictureDecoder decoder(budget);
    const auto results = MakeThumbnails(Request(names), decoder);
    for (std::size_t i = 0; i < names.size(); ++i)
        EXPECT_TRUE(results[i].Ready) << names[i] << ": " << results[i].Error;
    EXPECT_EQ(budget.Peak(), onePicture);
    EXPECT_EQ(budget.InUse(), 0u);
}

TEST_F(ThumbnailRunTest, ADamagedPictureGetsNoThumbnailAndTheOthersGoOn) {
    std::vector<std::string> names;
    for (int i = 0; i < 12; ++i) {
        names.push_back("p" + std::to_string(i) + ".jpg");
        test::WriteJpeg(folder_.Path() / names.back(), LeftRedRightBlue(300 + i * 10, 200));
    }
    const std::string bytes = test::ReadFile(folder_.Path() / "p5.jpg");
    test::WriteFile(folder_.Path() / "p5.jpg", bytes.substr(0, bytes.size() / 2));
    test::WriteFile(folder_.Path() / "p9.jpg", "not a picture at all");
    // An old thumbnail of the now damaged picture would show what is no longer there.
    fs::create_directories(folder_.Path() / "thumbs");
    test::WriteJpeg(Thumb("p9.jpg"), LeftRedRightBlue(160, 107));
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

// Workers that cannot start (a process limit) leave fewer, down to the run's
// own thread: the same thumbnails, byte for byte, told in the same order.
TEST_F(ThumbnailRunTest, WorkersThatCannotStartChangeNothingButTheSpeed) {
    std::vector<std::string> names;
    for (int i = 0; i < 10; ++i) {
        names.push_back("p" + std::to_string(i) + ".jpg");
        test::WriteJpeg(folder_.Path() / names.back(), LeftRedRightBlue(300 + i * 10, 200));
    }
    test::WriteFile(folder_.Path() / "p3.jpg", "not a picture at all");
    struct Run {
        std::vector<std::size_t> Told;
        std::vector<std::string> Errors, Thumbnails;
    };
    std::vector<Run> runs;
    for (const int allowed : {99, 2, 0}) {
        fs::remove_all(folder_.Path() / "thumbs");
        test::RefusingThreads factory(allowed);
        ThumbnailRequest request = Request(names);
        request.Factory = &factory;
        RecordingProgress progress;
        const auto results = MakeThumbnails(request, decoder_, &progress);
        EXPECT_EQ(factory.Started(), std::min(allowed, 4)) << allowed;
        Run run{progress.Indices, progress.Errors, {}};
        for (std::size_t i = 0; i < names.size(); ++i) {
            EXPECT_EQ(results[i].Ready, names[i] != "p3.jpg") << names[i] << " with " << allowed;
            run.Thumbnails.push_back(fs::exists(Thumb(names[i])) ? test::ReadFile(Thumb(names[i]))
                                                                 : std::string());
        }
        runs.push_back(run);
    }
    for (std::size_t r = 1; r < runs.size(); ++r) {
        EXPECT_EQ(runs[r].Told, runs[0].Told) << r;
        EXPECT_EQ(runs[r].Errors, runs[0].Errors) << r;
        EXPECT_TRUE(runs[r].Thumbnails == runs[0].Thumbnails) << r;
    }
    EXPECT_EQ(runs[0].Told.size(), names.size());
}

TEST_F(ThumbnailRunTest, ReportsEveryPictureWhenTheThumbnailFolderCannotBeMade) {
    test::WriteJpeg(folder_.Path() / "a.jpg", LeftRedRightBlue(64, 48));
    test::WriteFile(folder_.Path() / "thumbs", "a file where the folder belongs");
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
