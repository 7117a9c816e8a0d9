#include "CreateRun.h"

#include "DirectoryReason.h"
#include "GalleryTestSupport.h"
#include "PageEncoding.h"
#include "PageNaming.h"
#include "ReadOnlyMount.h"
#ifdef ARDOK_WITH_THUMBNAILS
#include "RgbPictures.h"
#endif
#ifdef ARDOK_TEST_MODERN_FORMATS
#include "ModernFixtures.h"
#endif

#include <gtest/gtest.h>

#include <ostream>
#ifdef _WIN32
#include <windows.h>
#undef ReplaceFile
#else
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <system_error>
#include <vector>

namespace ardok {
namespace {

namespace fs = std::filesystem;
using test::DefaultSettings;
using test::EnglishGalleryTexts;
using test::ReadFile;
using test::TempFolder;
using test::WriteFileOfSize;

// Records every report as one line, in order.
class RecordingReporter : public CreateReporter {
public:
    std::vector<std::string> Events;

    void ShowError(const std::string& text) override { Events.push_back("error: " + text); }
    void ShowFailure(const std::string& text) override { Events.push_back("failure: " + text); }
    void ProgressStart(int maximum) override {
        Events.push_back("start " + std::to_string(maximum));
    }
    void ProgressAdvance() override { Events.push_back("advance"); }
    void ProgressHide() override { Events.push_back("hide"); }
    void GalleryWritten(const std::string& indexPath) override {
        Events.push_back("written: " + indexPath);
    }
    void ShowFinished() override { Events.push_back("finished"); }
    void ShowThumbnailFailures(const std::vector<ThumbnailFailure>& failures,
                               const std::string& message) override {
        std::string pictures;
        for (const auto& failure : failures)
            pictures += " " + failure.Picture;
        Events.push_back("no thumbnails:" + pictures);
        ThumbnailMessage = message;
    }
    std::string ThumbnailMessage;
    void ShowWebCopyFailures(const std::vector<ThumbnailFailure>& failures,
                             const std::string& message) override {
        std::string pictures;
        for (const auto& failure : failures)
            pictures += " " + failure.Picture;
        Events.push_back("no web copies:" + pictures);
        WebCopyMessage = message;
    }
    std::string WebCopyMessage;
    void ShowWarning(const std::string& text) override { Events.push_back("warning: " + text); }
};

using test::DirectoryReason;

// Also records which file failed and why.
class DetailedReporter : public RecordingReporter {
public:
    void ShowWriteError(const std::string& text, const std::string& fileName,
                        const std::string& reason) override {
        Events.push_back("error: " + text + " " + fileName + ": " + reason);
    }
};

std::vector<GalleryEntry> Entries(const std::vector<std::string>& names,
                                  const std::set<std::string>& selected) {
    std::vector<GalleryEntry> entries;
    for (const auto& name : names)
        entries.push_back({name, selected.count(name) > 0});
    return entries;
}

std::vector<GalleryEntry> AllSelected(const std::vector<std::string>& names) {
    return Entries(names, {names.begin(), names.end()});
}

bool Contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

class CreateRunTest : public ::testing::Test {
protected:
    TempFolder folder;
    GallerySettings settings = DefaultSettings(folder.String());
    LanguageTexts texts = EnglishGalleryTexts();
    RecordingReporter reporter;
    fs::path startFolder = fs::current_path();

    void TearDown() override {
        // Pages are written by full path; the process stays where it was.
        EXPECT_EQ(fs::current_path(), startFolder);
    }

    std::vector<std::string> MakePictures(int count) {
        std::vector<std::string> names;
        for (int i = 1; i <= count; ++i) {
            names.push_back("p" + std::to_string(i) + ".jpg");
            WriteFileOfSize(folder / names.back(), 1024 * i);
        }
        return names;
    }

    CreateResult Run(const std::vector<GalleryEntry>& entries) {
        return RunCreate(entries, settings, texts, reporter);
    }

    std::string IndexPath() const { return (folder / "untitled.html").string(); }
};

TEST_F(CreateRunTest, NoSelectionOnlyReportsIt) {
    const auto names = MakePictures(3);
    const auto result = Run(Entries(names, {}));
    EXPECT_EQ(reporter.Events, std::vector<std::string>{"error: No files selected!"});
    EXPECT_FALSE(result.FinishedDue());
    EXPECT_EQ(result.LastGalleryPath, "");
    EXPECT_EQ(folder.Names(), (std::set<std::string>{"p1.jpg", "p2.jpg", "p3.jpg"}));
}

TEST_F(CreateRunTest, TwoOfFiveBecomePagesOneAndTwoInListOrder) {
    const auto names = MakePictures(5);
    const auto result = Run(Entries(names, {"p4.jpg", "p2.jpg"}));

    EXPECT_EQ(reporter.Events,
              (std::vector<std::string>{"start 2", "advance", "advance", "written: " + IndexPath(),
                                        "finished", "hide"}));
    EXPECT_TRUE(result.FinishedDue());
    EXPECT_EQ(result.PagesWritten, 2);
    EXPECT_EQ(result.LastGalleryPath, IndexPath());

    const std::string first = ReadFile(folder / "untitled1.html");
    const std::string second = ReadFile(folder / "untitled2.html");
    EXPECT_TRUE(Contains(first, "<IMG SRC=\"p2.jpg\" ALT=\"Image 1 of 2  -  2 kB\">")) << first;
    EXPECT_TRUE(Contains(second, "<IMG SRC=\"p4.jpg\" ALT=\"Image 2 of 2  -  4 kB\">")) << second;
    EXPECT_TRUE(Contains(ReadFile(folder / "untitled.html"), "untitled2.html  </A></TD>\r\n"));
    // The stored form: exactly the encoded lines, and no stray temporary files.
    EXPECT_EQ(first.substr(0, 14), "<HTML><HEAD>\r\n");
    EXPECT_EQ(folder.Names(),
              (std::set<std::string>{"p1.jpg", "p2.jpg", "p3.jpg", "p4.jpg", "p5.jpg",
                                     "untitled.html", "untitled1.html", "untitled2.html"}));
}

#ifdef ARDOK_WITH_THUMBNAILS
// The thumbnails are made first, one step of the bar each; a picture that
// gives none is listed once at the end and its cell is a text link, and the
// run is a success all the same.
TEST_F(CreateRunTest, ThumbnailsComeFirstAndAPictureWithoutOneKeepsATextCell) {
    using test::Paint;
    using test::Rgb;
    test::WriteJpeg(folder / "a.jpg", Paint(640, 480, [](int x, int) {
                        return Rgb{x % 256, 90, 30};
                    }));
    test::WriteFile(folder / "broken.jpg", "\xFF\xD8\xFF this is not the rest of a JPEG");
    test::GifFrame frame;
    frame.Width = 100;
    frame.Height = 200;
    frame.Index = [](int, int y) { return y < 100 ? 1 : 2; };
    test::WriteFile((folder / "c.gif").string(), test::MakeGif(100, 200, {frame}));
    settings.Thumbnails = true;
    settings.ThumbnailSize = 80;
    texts.Set(text::kThumbnailsNotMade, "No thumbnail could be made of these pictures:");

    // A picture that is not there is told by its page's warning only.
    const auto result = Run(AllSelected({"a.jpg", "broken.jpg", "c.gif", "gone.jpg"}));
    EXPECT_EQ(reporter.Events,
              (std::vector<std::string>{
                  "start 8", "advance", "advance", "advance", "advance", "advance", "advance",
                  "advance", "warning: Picture not found: gone.jpg", "advance",
                  "written: " + IndexPath(), "no thumbnails: broken.jpg", "finished", "hide"}));
    EXPECT_TRUE(result.FinishedDue());
    EXPECT_EQ(result.ThumbnailsFailed, 1);
    EXPECT_EQ(reporter.ThumbnailMessage.rfind(
                  "No thumbnail could be made of these pictures:\nbroken.jpg (", 0),
              0u)
        << reporter.ThumbnailMessage;

    EXPECT_TRUE(fs::is_regular_file(folder / "thumbs" / "a.jpg.jpg"));
    EXPECT_FALSE(fs::exists(folder / "thumbs" / "broken.jpg.jpg"));
    EXPECT_TRUE(fs::is_regular_file(folder / "thumbs" / "c.gif.jpg"));
    const std::string index = ReadFile(folder / "untitled.html");
    EXPECT_TRUE(
        Contains(index, "<IMG SRC=\"thumbs/a.jpg.jpg\" WIDTH=\"80\" HEIGHT=\"60\" ALT=\"a.jpg\""))
        << index;
    EXPECT_TRUE(
        Contains(index, "\r\n<TD><A HREF=\"untitled2.html\">  untitled2.html  </A></TD>\r\n"))
        << index;
    EXPECT_TRUE(
        Contains(index, "<IMG SRC=\"thumbs/c.gif.jpg\" WIDTH=\"40\" HEIGHT=\"80\" ALT=\"c.gif\""))
        << index;
    // The picture pages are those of a gallery without thumbnails.
    EXPECT_FALSE(Contains(ReadFile(folder / "untitled1.html"), "thumbs"));
}
#endif

#ifdef ARDOK_TEST_MODERN_FORMATS
// Web copies are made in the thumbnails' steps; each page shows its copy and
// links the picture itself only where it is published and browsers show it,
// telling the size of what it leads to. A picture without a copy keeps the
// page it always had.
TEST_F(CreateRunTest, PagesShowWebCopiesAndLinkTheOriginalsBrowsersShow) {
    using test::Paint;
    using test::Rgb;
    test::WriteJpeg(folder / "a.jpg", Paint(1200, 900, [](int x, int y) {
                        return Rgb{x % 256, y % 256, 30};
                    }));
    test::WriteFile((folder / "b.png").string(), test::MakePng(800, 600, test::Busy));
    const test::Bytes heic = test::MakeHeif(1200, 896, test::Busy);
    ASSERT_FALSE(heic.empty()) << "no HEVC encoder for the fixture";
    test::WriteFile((folder / "phone.heic").string(), heic);
    test::WriteFile(folder / "broken.jpg", "\xFF\xD8\xFF this is not the rest of a JPEG");
    const auto names = AllSelected({"a.jpg", "b.png", "phone.heic", "broken.jpg", "gone.jpg"});

    // Off, nothing of them.
    Run(names);
    EXPECT_FALSE(fs::exists(folder / "web"));
    const std::string classicPage = ReadFile(folder / "untitled1.html");

    settings.WebCopies = true;
    settings.WebCopySize = 640;
    texts.Set(text::kWebCopiesNotMade, "No web copy:");
    reporter.Events.clear();
    const auto result = Run(names);
    EXPECT_TRUE(result.FinishedDue());
    EXPECT_EQ(result.WebCopiesFailed, 1);
    EXPECT_EQ(reporter.Events.front(), "start 10");
    EXPECT_EQ(reporter.Events[reporter.Events.size() - 3], "no web copies: broken.jpg");
    EXPECT_EQ(reporter.WebCopyMessage.rfind("No web copy:\nbroken.jpg (", 0), 0u);

    const auto kB = [&](const fs::path& file) {
        return std::to_string(SizeKB(fs::file_size(file)));
    };
    const auto line = [&](int k) {
        const std::string page = ReadFile(folder / ("untitled" + std::to_string(k) + ".html"));
        const auto start =
            page.find("<IMG") == std::string::npos ? 0 : page.rfind("\r\n", page.find("<IMG")) + 2;
        return page.substr(start, page.find("\r\n", start) - start);
    };
    EXPECT_EQ(line(1),
              "<A HREF=\"a.jpg\"><IMG SRC=\"web/a.jpg.jpg\" WIDTH=\"640\" "
              "HEIGHT=\"480\" STYLE=\"max-width:100%;height:auto\" ALT=\"Image 1 of 5  -  " +
                  kB(folder / "a.jpg") + " kB\" BORDER=\"0\"></A><BR><BR>");
    EXPECT_EQ(line(2),
              "<A HREF=\"b.png\"><IMG SRC=\"web/b.png.jpg\" WIDTH=\"640\" "
              "HEIGHT=\"480\" STYLE=\"max-width:100%;height:auto\" ALT=\"Image 2 of 5  -  " +
                  kB(folder / "b.png") + " kB\" BORDER=\"0\"></A><BR><BR>");
    // Browsers show no HEIC: the copy alone, with its own size.
    EXPECT_EQ(line(3), "<IMG SRC=\"web/phone.heic.jpg\" WIDTH=\"640\" HEIGHT=\"478\" "
                       "STYLE=\"max-width:100%;height:auto\" ALT=\"Image 3 of 5  -  " +
                           kB(folder / "web" / "phone.heic.jpg") + " kB\"><BR><BR>");
    EXPECT_EQ(line(4), "<IMG SRC=\"broken.jpg\" ALT=\"Image 4 of 5  -  0 kB\"><BR><BR>");
    EXPECT_EQ(line(5), "<BR><BR><IMG SRC=\"gone.jpg\" ALT=\"Image 5 of 5\"><BR><BR>");

    // Originals not published: no page links one.
    settings.PublishOriginals = false;
    Run(names);
    EXPECT_EQ(line(1), "<IMG SRC=\"web/a.jpg.jpg\" WIDTH=\"640\" HEIGHT=\"480\" "
                       "STYLE=\"max-width:100%;height:auto\" ALT=\"Image 1 of 5  -  " +
                           kB(folder / "web" / "a.jpg.jpg") + " kB\"><BR><BR>");

    // Off again: the pages are what they were, whatever web/ still holds.
    settings.WebCopies = false;
    settings.PublishOriginals = true;
    Run(names);
    EXPECT_EQ(ReadFile(folder / "untitled1.html"), classicPage);
}
#endif

#ifndef ARDOK_WITH_THUMBNAILS
// Without the picture decoders every picture keeps its text cell, told once.
TEST_F(CreateRunTest, WithoutDecodersThumbnailsLeaveTextCells) {
    const auto names = MakePictures(2);
    settings.Thumbnails = true;
    const auto result = Run(AllSelected(names));
    EXPECT_TRUE(result.FinishedDue());
    EXPECT_EQ(result.ThumbnailsFailed, 2);
    EXPECT_TRUE(Contains(ReadFile(folder / "untitled.html"),
                         "<TD><A HREF=\"untitled2.html\">  untitled2.html  </A></TD>"));
}
#endif

TEST_F(CreateRunTest, MissingPictureIsNoErrorButAWarning) {
    const auto result = Run(AllSelected({"gone.jpg"}));
    EXPECT_EQ(reporter.Events,
              (std::vector<std::string>{"start 1", "warning: Picture not found: gone.jpg",
                                        "advance", "written: " + IndexPath(), "finished", "hide"}));
    EXPECT_TRUE(result.FinishedDue());
    EXPECT_TRUE(Contains(ReadFile(folder / "untitled1.html"),
                         "<BR><BR><IMG SRC=\"gone.jpg\" ALT=\"Image 1 of 1\"><BR><BR>\r\n"));
}

TEST_F(CreateRunTest, BaseNameTheFileSystemRefusesFailsEveryPageAndTheIndex) {
    const auto names = MakePictures(3);
    settings.BaseName = std::string(300, 'n'); // longer than any file name may be
    const auto result = Run(AllSelected(names));

    EXPECT_EQ(reporter.Events,
              (std::vector<std::string>{"start 3", "error: Write error!", "advance",
                                        "error: Write error!", "advance", "error: Write error!",
                                        "advance", "error: Write error while writing index file!",
                                        "hide"}));
    EXPECT_EQ(result.PagesFailed, 3);
    EXPECT_FALSE(result.IndexWritten);
    EXPECT_FALSE(result.FinishedDue());
    EXPECT_EQ(result.LastGalleryPath, "");
    EXPECT_EQ(folder.Names(), (std::set<std::string>{"p1.jpg", "p2.jpg", "p3.jpg"}));
}

// A base name that names no file of the gallery folder is refused before anything
// is written, with one error instead of one per page.
TEST_F(CreateRunTest, BaseNameThatNamesNoFileOfTheFolderIsRefusedFirst) {
    const auto names = MakePictures(2);
    fs::create_directory(folder / "sub");
    for (const char* name : {"sub/x", "", ".", "..", "/", "x/"}) {
        reporter.Events.clear();
        settings.BaseName = name;
        const auto result = Run(AllSelected(names));

        EXPECT_EQ(reporter.Events, std::vector<std::string>{"error: Unusable base name."}) << name;
        EXPECT_EQ(result.PagesWritten + result.PagesFailed, 0) << name;
        EXPECT_FALSE(result.IndexWritten) << name;
        EXPECT_TRUE(fs::is_empty(folder / "sub"));
        EXPECT_EQ(folder.Names(), (std::set<std::string>{"p1.jpg", "p2.jpg", "sub"}));
    }
}

// A folder that takes no new file is told once, with its name and the reason,
// before anything is tried: no thumbnails, no pages, no index.
TEST_F(CreateRunTest, FolderThatTakesNoFilesIsOneErrorAndNothingIsTried) {
    const auto names = MakePictures(3);
    settings.Thumbnails = true;
    WriteFileOfSize(folder / "plain.txt", 10);
    fs::create_directory(folder / "ro");
    for (const auto& name : names)
        fs::copy_file(folder / name, folder / "ro" / name);
    const struct {
        const char* Folder;
        std::errc Reason;
    } cases[] = {
        {"ro", std::errc::read_only_file_system},
        {"plain.txt", std::errc::not_a_directory},
        {"gone", std::errc::no_such_file_or_directory},
    };
    for (const auto& c : cases) {
        settings.Folder = (folder / c.Folder).string();
        reporter.Events.clear();
#ifdef _WIN32
        if (c.Reason == std::errc::read_only_file_system)
            continue;
#else
        std::optional<test::ReadOnlyMount> readOnly;
        if (c.Reason == std::errc::read_only_file_system) {
            readOnly.emplace(folder / c.Folder);
            if (!readOnly->Mounted())
                continue; // no read-only mount possible here
        }
#endif
        const auto result = Run(AllSelected(names));
        ASSERT_EQ(reporter.Events.size(), 1u) << c.Folder;
        const std::string heading = "error: Folder takes no files: " + settings.Folder + ": ";
        EXPECT_EQ(reporter.Events[0].rfind(heading, 0), 0u) << reporter.Events[0];
        EXPECT_GT(reporter.Events[0].size(), heading.size()) << "the reason follows";
#ifndef _WIN32
        EXPECT_EQ(reporter.Events[0], heading + std::make_error_code(c.Reason).message());
#endif
        EXPECT_TRUE(result.Stopped);
        EXPECT_FALSE(result.FinishedDue());
        EXPECT_EQ(result.PagesWritten + result.PagesFailed, 0);
    }
    EXPECT_EQ(folder.Names(),
              (std::set<std::string>{"p1.jpg", "p2.jpg", "p3.jpg", "plain.txt", "ro"}));
    std::set<std::string> inReadOnly;
    for (const auto& entry : fs::directory_iterator(folder / "ro"))
        inReadOnly.insert(entry.path().filename().string());
    EXPECT_EQ(inReadOnly, (std::set<std::string>{"p1.jpg", "p2.jpg", "p3.jpg"}));
}

// Asks the run to stop once it has advanced so many steps.
class StoppingReporter : public RecordingReporter {
public:
    explicit StoppingReporter(int stopAfter) : stopAfter_(stopAfter) {}
    void ProgressAdvance() override {
        ++advanced_;
        RecordingReporter::ProgressAdvance();
    }
    bool StopRequested() override { return advanced_ >= stopAfter_; }

private:
    int stopAfter_;
    int advanced_ = 0;
};

// A stop asked for (the window closing) ends the run after the page in
// progress: what was written stays, and there is no index page.
TEST_F(CreateRunTest, StopAskedForEndsTheRunAfterThePageInProgress) {
    const auto names = MakePictures(200);
    const struct {
        int Threads;
        bool Thumbnails;
        int StopAfter; // steps of the progress
        int Pages;     // told to the reporter
    } cases[] = {
        {1, false, 0, 0},     {1, false, 5, 5}, {4, false, 5, 5},
        {4, false, 200, 200}, {1, true, 3, 0},  {4, true, 202, 2},
    };
    for (const auto& c : cases) {
        for (const auto& entry : fs::directory_iterator(folder.Path()))
            if (entry.path().extension() == ".html")
                fs::remove(entry.path());
        settings.Thumbnails = c.Thumbnails;
        StoppingReporter stopping(c.StopAfter);
        const auto result = RunCreate(AllSelected(names), settings, texts, stopping, c.Threads);
        const std::string label = std::to_string(c.Threads) +
                                  (c.Thumbnails ? " thumbnails " : " ") +
                                  std::to_string(c.StopAfter);
        EXPECT_TRUE(result.StoppedOnRequest) << label;
        EXPECT_FALSE(result.FinishedDue()) << label;
        EXPECT_FALSE(result.IndexWritten) << label;
        EXPECT_EQ(result.PagesWritten, c.Pages) << label;
        EXPECT_EQ(result.LastGalleryPath, "") << label;
        EXPECT_FALSE(fs::exists(folder / "untitled.html")) << label;
        EXPECT_EQ(stopping.Events.back(), "hide") << label;
        // The pages told of are there; workers write a bounded way ahead.
        int pages = 0;
        for (int k = 1; k <= 200; ++k)
            pages += fs::exists(folder / PicturePageFileName("untitled", k, 200)) ? 1 : 0;
        EXPECT_GE(pages, c.Pages) << label;
        EXPECT_LE(pages, c.Pages + 64 + c.Threads) << label;
        for (int k = 1; k <= c.Pages; ++k)
            EXPECT_TRUE(fs::exists(folder / PicturePageFileName("untitled", k, 200)))
                << label << " page " << k;
    }
}

TEST_F(CreateRunTest, OneFailedPageStillWritesTheIndexButNoFinishedDialog) {
    const auto names = MakePictures(3);
    fs::create_directory(folder / "untitled2.html");
    const auto result = Run(AllSelected(names));

    EXPECT_EQ(reporter.Events,
              (std::vector<std::string>{"start 3", "advance", "error: Write error!", "advance",
                                        "advance", "written: " + IndexPath(), "hide"}));
    EXPECT_EQ(result.PagesWritten, 2);
    EXPECT_EQ(result.PagesFailed, 1);
    EXPECT_EQ(result.LastGalleryPath, IndexPath());
    EXPECT_FALSE(result.FinishedDue());
    EXPECT_TRUE(fs::is_regular_file(folder / "untitled3.html"));
}

TEST_F(CreateRunTest, WriteErrorsNameTheFileAndTheReason) {
    const auto names = MakePictures(2);
    fs::create_directory(folder / "untitled2.html");
    fs::create_directory(folder / "untitled.html");
    DetailedReporter detailed;
    RunCreate(AllSelected(names), settings, texts, detailed);
    ASSERT_EQ(detailed.Events.size(), 6u);
    EXPECT_EQ(detailed.Events[0], "start 2");
    EXPECT_EQ(detailed.Events[1], "advance");
    EXPECT_EQ(detailed.Events[2], "error: Write error! untitled2.html: " + DirectoryReason());
    EXPECT_EQ(detailed.Events[4],
              "error: Write error while writing index file! untitled.html: " + DirectoryReason());
}

// However many threads write the pages, the reporter hears the same things in
// the same order as from a run page by page, and the same files result.
TEST_F(CreateRunTest, ThreadsChangeNothingButTheSpeed) {
    std::vector<std::string> names = MakePictures(150);
    names[4] = "missing.jpg";
    std::vector<std::vector<std::string>> events;
    std::vector<std::string> firstPages;
    for (const int threads : {1, 4}) {
        for (const char* blocked : {"untitled07.html", "untitled123.html"})
            fs::create_directory(folder / blocked);
        DetailedReporter detailed;
        const auto result = RunCreate(AllSelected(names), settings, texts, detailed, threads);
        EXPECT_EQ(result.PagesWritten, 148);
        EXPECT_EQ(result.PagesFailed, 2);
        events.push_back(detailed.Events);
        firstPages.push_back(ReadFile(folder / "untitled01.html") +
                             ReadFile(folder / "untitled150.html") + ReadFile(IndexPath()));
        for (const auto& entry : fs::directory_iterator(folder.Path()))
            if (entry.path().extension() == ".html")
                fs::remove_all(entry.path());
    }
    EXPECT_EQ(events[0], events[1]);
    EXPECT_EQ(firstPages[0], firstPages[1]);
    ASSERT_EQ(events[0].size(), 1u + 1 + 150 + 2 + 1 + 1);
    EXPECT_EQ(events[0][5], "warning: Picture not found: missing.jpg");
    EXPECT_EQ(events[0][8], "error: Write error! untitled07.html: " + DirectoryReason());
}

// A size the folder scan already learnt is not looked up again.
TEST_F(CreateRunTest, SizeFromTheFolderScanIsTaken) {
    const auto names = MakePictures(1);
    std::vector<GalleryEntry> entries = AllSelected(names);
    entries[0].KnownSize = 5 * 1024;
    Run(entries);
    EXPECT_TRUE(Contains(ReadFile(folder / "untitled1.html"), "ALT=\"Image 1 of 1  -  5 kB\""));
}

#ifndef _WIN32
// Hidden temporary files of runs killed while replacing pages would be uploaded
// with the gallery; those of ended processes older than an hour are removed.
TEST_F(CreateRunTest, RemovesStaleTemporaryFilesOfKilledRuns) {
    const pid_t child = fork();
    if (child == 0)
        _exit(0);
    waitpid(child, nullptr, 0);
    const std::string stale = ".ardok-" + std::to_string(child) + "-4-77.tmp";
    const std::string recent = ".ardok-" + std::to_string(child) + "-5-77.tmp";
    test::WriteFile(folder / stale, "half a page");
    test::WriteFile(folder / recent, "half a page");
    fs::last_write_time(folder / stale, fs::file_time_type::clock::now() - std::chrono::hours(3));
    Run(AllSelected(MakePictures(1)));
    EXPECT_FALSE(fs::exists(folder / stale));
    EXPECT_TRUE(fs::exists(folder / recent));
}
#endif

// A background picture chosen in another folder is copied into the gallery, so
// that the pages' bare name finds it.
class BackgroundPictureTest : public CreateRunTest {
protected:
    TempFolder elsewhere;
    void SetUp() override {
        test::WriteFile(elsewhere / "bg.gif", "GIF89a picture");
        settings.UseBackgroundPicture = true;
        settings.BackgroundPicture = "bg.gif";
        settings.BackgroundPictureSource = (elsewhere / "bg.gif").string();
    }
    bool PagesCarryIt() const {
        return Contains(ReadFile(folder / "untitled1.html"), "BACKGROUND=\"bg.gif\"") &&
               Contains(ReadFile(folder / "untitled.html"), "BACKGROUND=\"bg.gif\"");
    }
};

TEST_F(BackgroundPictureTest, FromElsewhereIsCopiedIn) {
    settings.BackgroundPicture = "stale-name.gif";
    const auto result = Run(AllSelected(MakePictures(1)));
    EXPECT_TRUE(result.FinishedDue());
    EXPECT_EQ(ReadFile(folder / "bg.gif"), "GIF89a picture");
    EXPECT_TRUE(PagesCarryIt());
    // Once there, a second run finds the same picture: no clash.
    reporter.Events.clear();
    EXPECT_TRUE(Run(AllSelected(MakePictures(1))).FinishedDue());
}

#ifndef _WIN32
// A picture far larger than the memory the run may take is still copied in, and
// found to be the same or a different one, since both go in pieces.
TEST_F(BackgroundPictureTest, ALargePictureIsCopiedAndComparedInPieces) {
    constexpr std::size_t kPictureBytes = 64u << 20;
    std::string picture(kPictureBytes, '\0');
    for (std::size_t i = 0; i < picture.size(); i += 4096)
        picture[i] = static_cast<char>(i / 4096);
    test::WriteFile(elsewhere / "bg.gif", picture);
    picture = std::string();
    const auto names = MakePictures(1);

    const pid_t child = fork();
    if (child == 0) {
        // Room for half the picture beyond what the process holds already.
        long pages = 0;
        std::FILE* statm = std::fopen("/proc/self/statm", "r");
        if (!statm || std::fscanf(statm, "%ld", &pages) != 1)
            _exit(3);
        std::fclose(statm);
        const rlim_t room = static_cast<rlim_t>(pages) * sysconf(_SC_PAGESIZE) + kPictureBytes / 2;
        const rlimit limit{room, room};
        if (setrlimit(RLIMIT_AS, &limit) != 0)
            _exit(3);
        try {
            const bool copied = Run(AllSelected(names)).FinishedDue();
            const bool same = Run(AllSelected(names)).FinishedDue();
            std::FILE* copy = std::fopen((folder / "bg.gif").c_str(), "r+b");
            if (!copy || std::fseek(copy, -1, SEEK_END) != 0 || std::fputc('x', copy) == EOF)
                _exit(3);
            std::fclose(copy);
            const bool clash = Run(AllSelected(names)).Stopped;
            _exit(copied && same && clash ? 0 : 1);
        } catch (...) {
            _exit(2); // out of memory
        }
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: wrong outcome, 2: out of memory, 3: no limit set";
    EXPECT_EQ(fs::file_size(folder / "bg.gif"), kPictureBytes);
}
#endif

TEST_F(BackgroundPictureTest, FromTheGalleryFolderItselfStaysAsItIs) {
    test::WriteFile(folder / "own.gif", "own");
    settings.BackgroundPictureSource = (folder / "own.gif").string();
    EXPECT_TRUE(Run(AllSelected(MakePictures(1))).FinishedDue());
    EXPECT_EQ(ReadFile(folder / "own.gif"), "own");
    EXPECT_TRUE(Contains(ReadFile(folder / "untitled1.html"), "BACKGROUND=\"own.gif\""));
}

TEST_F(BackgroundPictureTest, NeverOverADifferentFileOfTheSameName) {
    const auto names = MakePictures(2);
    test::WriteFile(folder / "bg.gif", "another picture");
    const auto result = Run(AllSelected(names));
    EXPECT_EQ(reporter.Events,
              (std::vector<std::string>{"start 2", "error: Name taken: bg.gif", "hide"}));
    EXPECT_TRUE(result.Stopped);
    EXPECT_EQ(ReadFile(folder / "bg.gif"), "another picture");
    EXPECT_EQ(folder.Names(), (std::set<std::string>{"bg.gif", "p1.jpg", "p2.jpg"}));
}

TEST_F(BackgroundPictureTest, MissingKeepsTheBareNameWithAWarning) {
    settings.BackgroundPictureSource = (elsewhere / "gone" / "bg.gif").string();
    const auto result = Run(AllSelected(MakePictures(1)));
    EXPECT_EQ(reporter.Events[1],
              "warning: Background picture not found: " + settings.BackgroundPictureSource);
    EXPECT_TRUE(result.FinishedDue());
    EXPECT_TRUE(PagesCarryIt());
    EXPECT_FALSE(fs::exists(folder / "bg.gif"));
}

TEST_F(CreateRunTest, FailedIndexWriteOnly) {
    const auto names = MakePictures(2);
    fs::create_directory(folder / "untitled.html");
    const auto result = Run(AllSelected(names));

    EXPECT_EQ(reporter.Events,
              (std::vector<std::string>{"start 2", "advance", "advance",
                                        "error: Write error while writing index file!", "hide"}));
    EXPECT_EQ(result.PagesWritten, 2);
    EXPECT_FALSE(result.IndexWritten);
    EXPECT_EQ(result.LastGalleryPath, "");
    EXPECT_TRUE(fs::is_directory(folder / "untitled.html"));
}

// Every picture's size is learnt before the first page, so a picture without
// one (a folder, a FIFO, a device) stops the run before it has written
// anything, and the message names it and says why.
class UnreadableSize : public CreateRunTest, public ::testing::WithParamInterface<std::string> {};

TEST_P(UnreadableSize, StopsTheRunBeforeAnyPage) {
    auto names = MakePictures(3);
    const fs::path odd = folder / names[1];
    fs::remove(odd);
    if (GetParam() == "Folder") {
        fs::create_directory(odd);
    } else {
#ifdef _WIN32
        GTEST_SKIP() << "no FIFOs or devices here";
#else
        const mode_t kind = GetParam() == "Fifo" ? S_IFIFO : S_IFCHR;
        if (mknod(odd.c_str(), kind | 0600, kind == S_IFCHR ? makedev(1, 3) : 0) != 0)
            GTEST_SKIP() << "cannot make a " << GetParam() << " here";
#endif
    }
    const auto result = Run(AllSelected(names));

    ASSERT_EQ(reporter.Events.size(), 3u);
    EXPECT_EQ(reporter.Events[0], "start 3");
    EXPECT_EQ(reporter.Events[1].rfind("failure: ", 0), 0u) << reporter.Events[1];
    EXPECT_TRUE(Contains(reporter.Events[1], "\"p2.jpg\": not a regular file"))
        << reporter.Events[1];
    EXPECT_EQ(reporter.Events[2], "hide");
    EXPECT_TRUE(result.Stopped);
    EXPECT_FALSE(result.FinishedDue());
    EXPECT_EQ(result.LastGalleryPath, "");
    EXPECT_EQ(folder.Names(), (std::set<std::string>{"p1.jpg", "p2.jpg", "p3.jpg"}));
}

INSTANTIATE_TEST_SUITE_P(Kinds, UnreadableSize, ::testing::Values("Folder", "Fifo", "Device"),
                         [](const auto& info) { return info.param; });

TEST_F(CreateRunTest, SmallerGalleryOverALargerOneLeavesTheOldPages) {
    const auto names = MakePictures(12);
    Run(AllSelected(names));
    const std::string oldFirstPage = ReadFile(folder / "untitled01.html");

    settings.Title = "Second";
    reporter.Events.clear();
    const auto result = Run(AllSelected({names.begin(), names.begin() + 5}));
    EXPECT_TRUE(result.FinishedDue());

    std::set<std::string> expected(names.begin(), names.end());
    for (const char* number : {"01", "02", "03", "04", "05", "06", "07", "08", "09", "10", "11",
                               "12", "1", "2", "3", "4", "5"})
        expected.insert("untitled" + std::string(number) + ".html");
    expected.insert("untitled.html");
    EXPECT_EQ(folder.Names(), expected);

    EXPECT_EQ(ReadFile(folder / "untitled01.html"), oldFirstPage);
    const std::string index = ReadFile(folder / "untitled.html");
    EXPECT_TRUE(Contains(index, "<TITLE>Gallery: Second</TITLE>"));
    EXPECT_TRUE(Contains(index, "\"untitled5.html\""));
    EXPECT_FALSE(Contains(index, "untitled05.html"));
    EXPECT_TRUE(Contains(ReadFile(folder / "untitled1.html"), "Image 1 of 5"));
}

TEST_F(CreateRunTest, PagesAreStoredInWindows1250) {
    settings.Title = "Dogodivščine ✓";
    Run(AllSelected({"a.jpg"}));
    const std::string page = ReadFile(folder / "untitled1.html");
    EXPECT_TRUE(Contains(page, "<TITLE>Dogodiv\x9A\xE8ine &#10003;</TITLE></HEAD>\r\n")) << page;
}

// Captions and UTF-8 belong to the pages for phones and keyboards: without
// them the pages stay byte for byte what they were; with them every page
// declares and uses the charset chosen.
TEST_F(CreateRunTest, PageFormChoicesDecideHowEveryPageIsStored) {
    settings.Title = "Dogodivščine ✓";
    const std::vector<std::string> pictures = {"čaj.jpg", "b.jpg"};
    auto pages = [&] {
        Run(AllSelected(pictures));
        return ReadFile(folder / "untitled1.html") + ReadFile(folder / "untitled.html");
    };
    const std::string classic = pages();
    settings.Captions = true;
    settings.Utf8Pages = true;
    EXPECT_EQ(pages(), classic);

    settings.ModernPages = true;
    const std::string utf8 = pages();
    EXPECT_EQ(utf8.rfind("<!DOCTYPE html>\r\n", 0), 0u);
    EXPECT_TRUE(Contains(utf8, "<meta charset=\"utf-8\">\r\n"));
    EXPECT_TRUE(Contains(utf8, "Dogodivščine ✓</title>"));
    EXPECT_TRUE(Contains(utf8, "<span>čaj</span>"));

    settings.Utf8Pages = false;
    const std::string windows1250 = pages();
    EXPECT_TRUE(Contains(windows1250, "<meta charset=\"windows-1250\">\r\n"));
    EXPECT_TRUE(Contains(windows1250, "Dogodiv\x9A\xE8ine &#10003;</title>"));
    EXPECT_TRUE(Contains(windows1250, "<span>\xE8"
                                      "aj</span>"));
}

struct JoinCase {
    const char* folder;
    const char* name;
    const char* path;
};

void PrintTo(const JoinCase& c, std::ostream* os) {
    *os << '"' << c.folder << "\" + \"" << c.name << '"';
}

class JoinFolderPathTest : public ::testing::TestWithParam<JoinCase> {};

TEST_P(JoinFolderPathTest, PutsOneSeparatorBetween) {
    EXPECT_EQ(JoinFolderPath(GetParam().folder, GetParam().name), GetParam().path);
}

const JoinCase kJoinCases[] = {
#ifdef _WIN32
    {"C:\\Photos\\Trip", "untitled.html", "C:\\Photos\\Trip\\untitled.html"},
    {"C:\\", "untitled.html", "C:\\untitled.html"},
    {"C:\\Photos\\", "a.html", "C:\\Photos\\a.html"},
    {"C:/Photos/", "a.html", "C:/Photos/a.html"},
    {"\\\\server\\share", "a.html", "\\\\server\\share\\a.html"},
    {"D:\\srv", "", "D:\\srv\\"},
#else
    {"/home/ana/pics", "untitled.html", "/home/ana/pics/untitled.html"},
    {"/", "untitled.html", "/untitled.html"},
    {"/home/ana/pics/", "a.html", "/home/ana/pics/a.html"},
    {"/srv", "", "/srv/"},
#endif
};

INSTANTIATE_TEST_SUITE_P(Folders, JoinFolderPathTest, ::testing::ValuesIn(kJoinCases));

} // namespace
} // namespace ardok
