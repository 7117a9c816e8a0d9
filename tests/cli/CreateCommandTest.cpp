#include "CreateCommand.h"

#include "LanguageTexts.h"
#include "PageEncoding.h"
#include "ProgramVersion.h"
#include "TempFolder.h"
#ifdef ARDOK_WITH_THUMBNAILS
#include "RgbPictures.h"
#endif
#ifdef ARDOK_TEST_MODERN_FORMATS
#include "ModernFixtures.h"
#endif

#include <gtest/gtest.h>

#ifndef _WIN32
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#endif

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace ardok {
namespace {

using namespace gallery_internal;

namespace fs = std::filesystem;

#ifdef _WIN32
const std::string kSeparator = "\\";
#else
const std::string kSeparator = "/";
#endif

struct CommandOutcome {
    int Code = -1;
    std::string Out;
    std::string Err;
};

class CreateCommandTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("HOME", (home_.Path() / "home").string().c_str(), 1);
        setenv("XDG_CONFIG_HOME", (home_.Path() / "config").string().c_str(), 1);
        setenv("XDG_DATA_HOME", (home_.Path() / "data").string().c_str(), 1);
    }

    CommandOutcome Run(std::vector<std::string> words) {
        std::vector<char*> argv;
        for (std::string& word : words) {
            argv.push_back(word.data());
        }
        std::ostringstream out;
        std::ostringstream err;
        CommandOutcome outcome;
        outcome.Code = RunCreateCommand(static_cast<int>(argv.size()), argv.data(), out, err);
        outcome.Out = out.str();
        outcome.Err = err.str();
        return outcome;
    }

    std::set<std::string> FolderContents() const {
        std::set<std::string> names;
        for (const auto& entry : fs::directory_iterator(pictures_.Path())) {
            names.insert(entry.path().filename().string());
        }
        return names;
    }

    std::string Folder() const { return pictures_.Path().string(); }
    std::string Page(const std::string& name) const {
        return test::ReadFile(pictures_.Path() / name);
    }

    void AddPictures(std::initializer_list<const char*> names) {
        for (const char* name : names) {
            pictures_.Write(name, std::string(1536, 'p'));
        }
    }

    static std::string Text(int language, int number) {
        LanguageTexts texts;
        LoadLanguageTexts(texts, language);
        return texts[number];
    }

    static std::size_t Count(const std::string& text, const std::string& part) {
        std::size_t count = 0;
        for (std::size_t at = text.find(part); at != std::string::npos;
             at = text.find(part, at + part.size())) {
            ++count;
        }
        return count;
    }

    test::TempFolder home_;
    test::TempFolder pictures_;
};

TEST_F(CreateCommandTest, WritesAGalleryOfEveryPictureAndPrintsTheIndexPath) {
    AddPictures({"zebra.jpg", "Ant.GIF", "moth.jpeg"});
    pictures_.Write("notes.txt", "x");
    pictures_.Write(".secret.jpg", "x");

    const CommandOutcome run = Run({Folder()});

    EXPECT_EQ(run.Code, 0) << run.Err;
    EXPECT_EQ(run.Out, Folder() + kSeparator + "untitled.html\n");
    EXPECT_EQ(run.Err, "");
    // Sorted without regard to case: Ant, moth, zebra.
    EXPECT_NE(Page("untitled1.html").find("Ant.GIF"), std::string::npos);
    EXPECT_NE(Page("untitled2.html").find("moth.jpeg"), std::string::npos);
    EXPECT_NE(Page("untitled3.html").find("zebra.jpg"), std::string::npos);
    EXPECT_FALSE(fs::exists(pictures_.Path() / "untitled4.html"));

    const std::string index = Page("untitled.html");
    EXPECT_EQ(index.rfind("<HTML><HEAD>\r\n", 0), 0u);
    EXPECT_NE(index.find("<TITLE>" + Text(2, text::kGalleryPrefix) + Text(2, text::kDefaultTitle) +
                         "</TITLE>"),
              std::string::npos);
    EXPECT_NE(index.find("HREF=\"untitled3.html\""), std::string::npos);
    EXPECT_EQ(index.substr(index.size() - 2), "\r\n");
}

#ifdef ARDOK_WITH_THUMBNAILS
TEST_F(CreateCommandTest, ThumbnailsWarnOncePerPictureThatGivesNoneAndStillSucceed) {
    test::WriteJpeg(pictures_.Path() / "good.jpg", test::Paint(300, 200, [](int x, int y) {
                        return test::Rgb{x % 256, y, 70};
                    }));
    pictures_.Write("broken.jpg", "not a picture");

    const CommandOutcome run = Run({"--thumbnail-size=100", "--quiet", Folder()});

    EXPECT_EQ(run.Code, 0) << run.Err;
    EXPECT_EQ(run.Out, Folder() + kSeparator + "untitled.html\n");
    EXPECT_EQ(run.Err, "ardok-folimar: warning: no thumbnail of 'broken.jpg' (not a JPEG or GIF "
                       "picture); its index cell is a text link\n");
    EXPECT_TRUE(fs::is_regular_file(pictures_.Path() / "thumbs" / "good.jpg.jpg"));
    const std::string index = Page("untitled.html");
    EXPECT_NE(index.find("<IMG SRC=\"thumbs/good.jpg.jpg\" WIDTH=\"100\" HEIGHT=\"67\""),
              std::string::npos)
        << index;
    EXPECT_NE(index.find("<TD><A HREF=\"untitled1.html\">  untitled1.html  </A></TD>"),
              std::string::npos)
        << index;
}
#endif

#ifdef ARDOK_WITH_THUMBNAILS
// Names no one code page holds (on Windows the narrow names of the ANSI code
// page would lose them): the folder, its pictures and its background picture,
// named by a bare name while the current folder is another one.
TEST_F(CreateCommandTest, AFolderOfAnyNameMakesItsGalleryWithThumbnails) {
    const fs::path folder = pictures_.Path() / fs::u8path("Žaba in čmrlj ✓ 日本");
    fs::create_directory(folder);
    const auto paint = test::Paint(120, 80, [](int x, int y) { return test::Rgb{x, y, 90}; });
    test::WriteJpeg(folder / fs::u8path("Čmrlj ✓.jpg"), paint);
    test::WriteJpeg(folder / fs::u8path("日本.jpg"), paint);
    test::WriteFile(folder / fs::u8path("ozadje ✓.gif"), "GIF89a paper");
    const std::string name = folder.u8string();

    const CommandOutcome run =
        Run({"--thumbnails", "--thumbnail-size=64", "--quiet", "--background-picture=ozadje ✓.gif",
             name, "Čmrlj ✓.jpg", "日本.jpg"});

    EXPECT_EQ(run.Code, 0) << run.Err;
    EXPECT_EQ(run.Err, "");
    EXPECT_EQ(run.Out, name + kSeparator + "untitled.html\n");
    for (const char* made : {"untitled.html", "untitled1.html", "untitled2.html",
                             "thumbs/Čmrlj ✓.jpg.jpg", "thumbs/日本.jpg.jpg"})
        EXPECT_TRUE(fs::is_regular_file(folder / fs::u8path(made))) << made;
    const std::string index = test::ReadFile(folder / "untitled.html");
    EXPECT_EQ(Count(index, "<IMG SRC=\"thumbs/"), 2u) << index;
    EXPECT_EQ(Count(test::ReadFile(folder / "untitled1.html"), "BACKGROUND=\"ozadje"), 1u);
}
#endif

#ifdef ARDOK_TEST_MODERN_FORMATS
// Web copies take the folder's PNG, WebP and HEIC pictures too, and warn of a
// picture that gives none; without them those files stay out.
TEST_F(CreateCommandTest, WebCopiesTakeTheModernFormatsOfTheFolder) {
    const auto busy = [](int x, int y) { return test::Busy(x, y); };
    test::WriteFile((pictures_.Path() / "b.png").string(), test::MakePng(700, 500, busy));
    test::WriteFile((pictures_.Path() / "c.webp").string(), test::MakeWebp(700, 500, busy));
    const test::Bytes heic = test::MakeHeif(704, 512, busy);
    ASSERT_FALSE(heic.empty()) << "no HEVC encoder for the fixture";
    test::WriteFile((pictures_.Path() / "d.heic").string(), heic);
    test::WriteJpeg(pictures_.Path() / "a.jpg", test::Paint(300, 200, [](int x, int y) {
                        return test::Rgb{x % 256, y, 70};
                    }));
    pictures_.Write("e.jpg", "not a picture");

    CommandOutcome run = Run({"--quiet", Folder()});
    EXPECT_EQ(run.Code, 0) << run.Err;
    EXPECT_FALSE(fs::exists(pictures_.Path() / "untitled3.html"));
    EXPECT_FALSE(fs::exists(pictures_.Path() / "web"));

    run = Run({"--web-copy-size=640", "--quiet", Folder()});
    EXPECT_EQ(run.Code, 0) << run.Err;
    EXPECT_EQ(run.Err, "ardok-folimar: warning: no web copy of 'e.jpg' (not a JPEG, GIF, PNG, "
                       "WebP or HEIF picture); its page shows the picture itself\n");
    const char* pages[][2] = {{"untitled1.html", "a.jpg"},
                              {"untitled2.html", "b.png"},
                              {"untitled3.html", "c.webp"},
                              {"untitled4.html", "d.heic"}};
    for (const auto& [page, picture] : pages) {
        const std::string copy = std::string("web/") + picture + ".jpg";
        EXPECT_TRUE(fs::is_regular_file(pictures_.Path() / copy)) << copy;
        EXPECT_NE(Page(page).find("<IMG SRC=\"" + copy + "\""), std::string::npos) << page;
        const bool linked = std::string(picture) != "d.heic";
        EXPECT_EQ(Page(page).find(std::string("<A HREF=\"") + picture + "\">") != std::string::npos,
                  linked)
            << page;
    }
    EXPECT_NE(Page("untitled5.html").find("<IMG SRC=\"e.jpg\""), std::string::npos);

    run = Run({"--web-copies", "--no-originals", "--quiet", Folder(), "b.png"});
    EXPECT_EQ(run.Code, 0) << run.Err;
    EXPECT_EQ(Page("untitled1.html").find("<A HREF=\"b.png\">"), std::string::npos);
}
#endif

TEST_F(CreateCommandTest, GivenPicturesAreThePagesInTheGivenOrderEvenWhenMissing) {
    AddPictures({"a.jpg", "b.jpg", "c.jpg"});

    const CommandOutcome run = Run({"--name=trip", Folder(), "c.jpg", "gone.jpg", "a.jpg"});

    EXPECT_EQ(run.Code, 0) << run.Err;
    EXPECT_EQ(run.Out, Folder() + kSeparator + "trip.html\n");
    EXPECT_NE(Page("trip1.html").find("c.jpg"), std::string::npos);
    EXPECT_NE(Page("trip2.html").find("gone.jpg"), std::string::npos);
    EXPECT_NE(Page("trip3.html").find("a.jpg"), std::string::npos);
    EXPECT_FALSE(fs::exists(pictures_.Path() / "trip4.html"));
    // A missing picture still gets its page, but not without a word.
    EXPECT_EQ(run.Err, "ardok-folimar: " + Text(2, text::kPictureNotFound) + "gone.jpg\n");
}

// A picture that is a folder, a FIFO or a device stops the run before the first
// page, naming it and saying why; nothing waits on the FIFO.
TEST_F(CreateCommandTest, PictureWithoutASizeWritesNothing) {
    AddPictures({"a.jpg", "c.jpg"});
    fs::create_directory(pictures_.Path() / "b.jpg");
    std::vector<std::string> odd = {"b.jpg"};
#ifndef _WIN32
    if (mkfifo((pictures_.Path() / "fifo.jpg").c_str(), 0600) == 0)
        odd.push_back("fifo.jpg");
    if (mknod((pictures_.Path() / "null.gif").c_str(), S_IFCHR | 0600, makedev(1, 3)) == 0)
        odd.push_back("null.gif");
#endif
    const std::set<std::string> before = FolderContents();

    for (const std::string& name : odd) {
        const CommandOutcome run = Run({Folder(), "a.jpg", name, "c.jpg"});
        EXPECT_EQ(run.Code, 1);
        EXPECT_EQ(run.Out, "");
        EXPECT_EQ(run.Err, "ardok-folimar: Cannot read the size of the picture \"" + name +
                               "\": not a regular file.\n");
        EXPECT_EQ(FolderContents(), before);
    }
}

// What the terminal shows of a file name cannot steer it.
TEST_F(CreateCommandTest, ControlCharactersOfNamesAreShownEscaped) {
    AddPictures({"a.jpg"});
    const CommandOutcome run = Run({Folder(), "a.jpg", "gone\x1b]0;title\x07.jpg"});
    EXPECT_EQ(run.Code, 0) << run.Err;
    EXPECT_EQ(run.Err,
              "ardok-folimar: " + Text(2, text::kPictureNotFound) + "gone\\x1b]0;title\\x07.jpg\n");
}

#ifdef ARDOK_WITH_THUMBNAILS
// Pictures that give no thumbnail for one reason are told in one line, with
// the reason and how many they are.
TEST_F(CreateCommandTest, ThumbnailFailuresAreToldOncePerCause) {
    for (int i = 0; i < 40; ++i)
        pictures_.Write("p" + std::to_string(i) + ".jpg", "not decoded: thumbs/ cannot be made");
    pictures_.Write("thumbs", "a file where the thumbnails' folder should be");
    const std::string folder = Folder();
    const CommandOutcome run = Run({"--thumbnails", "--quiet", folder});

    EXPECT_EQ(run.Code, 0) << run.Err;
    EXPECT_EQ(Count(run.Err, "\n"), 1u) << run.Err;
    EXPECT_NE(run.Err.find("warning: no thumbnail of 'p0.jpg' and 39 other pictures (cannot make "
                           "the folder " +
                           (fs::path(folder) / "thumbs").string() + ": "),
              std::string::npos)
        << run.Err;
}
#endif

#ifndef _WIN32
// A folder that cannot be written is one line, naming it and the reason,
// however many pictures it holds, and nothing is tried.
TEST_F(CreateCommandTest, ReadOnlyFolderIsOneLineAndNothingIsTried) {
    for (int i = 0; i < 40; ++i)
        pictures_.Write("p" + std::to_string(i) + ".jpg", "not decoded: thumbs/ cannot be made");
    const std::string folder = Folder();
    if (::mount(folder.c_str(), folder.c_str(), nullptr, MS_BIND, nullptr) != 0)
        GTEST_SKIP() << "no read-only mount possible here";
    const bool readOnly =
        ::mount(nullptr, folder.c_str(), nullptr, MS_BIND | MS_REMOUNT | MS_RDONLY, nullptr) == 0;
    CommandOutcome run;
    if (readOnly)
        run = Run({"--thumbnails", "--quiet", folder});
    ::umount(folder.c_str());
    if (!readOnly)
        GTEST_SKIP() << "no read-only mount possible here";

    EXPECT_EQ(run.Code, 1);
    EXPECT_EQ(run.Err, "ardok-folimar: " + Text(2, text::kFolderNotWritable) + folder +
                           ": Read-only file system\n");
    EXPECT_EQ(FolderContents().size(), 40u);
}
#endif

TEST_F(CreateCommandTest, FailuresAreToldOncePerReasonWithTheirCount) {
    AddPictures({"a.jpg", "b.jpg", "c.jpg", "d.jpg"});
    for (const char* blocked : {"untitled1.html", "untitled3.html", "untitled4.html"})
        fs::create_directory(pictures_.Path() / blocked);

    const CommandOutcome run = Run({Folder()});
    EXPECT_EQ(run.Code, 1);
    EXPECT_EQ(run.Out, "");
    const std::string start = "ardok-folimar: " + Text(2, text::kWriteError) + " untitled1.html: ";
    const std::string end = " (3 pages)\n";
    EXPECT_EQ(run.Err.rfind(start, 0), 0u) << run.Err;
    EXPECT_GT(run.Err.size(), start.size() + end.size()) << run.Err;
    EXPECT_EQ(run.Err.substr(run.Err.size() - end.size()), end) << run.Err;
    EXPECT_EQ(Count(run.Err, "\n"), 1u) << run.Err;
}

#ifndef _WIN32
TEST_F(CreateCommandTest, FailedWriteToStandardOutputExitsOne) {
    AddPictures({"a.jpg"});
    for (const std::vector<std::string>& words :
         {std::vector<std::string>{Folder()}, {"--help"}, {"--version"}}) {
        std::vector<std::string> copy = words;
        std::vector<char*> argv;
        for (std::string& word : copy)
            argv.push_back(word.data());
        std::ofstream full("/dev/full");
        ASSERT_TRUE(full.is_open());
        std::ostringstream err;
        EXPECT_EQ(RunCreateCommand(static_cast<int>(argv.size()), argv.data(), full, err), 1)
            << words[0];
        EXPECT_EQ(err.str(), "ardok-folimar: cannot write to standard output: No space left on "
                             "device\n");
    }
}
#endif

// A background picture from another folder is copied in, so the pages find it;
// never over a different picture of the same name.
TEST_F(CreateCommandTest, BackgroundPictureFromElsewhereIsCopiedIn) {
    AddPictures({"a.jpg"});
    test::TempFolder elsewhere;
    const fs::path picture = elsewhere.Write("bg.gif", "GIF89a paper");

    const CommandOutcome run = Run({"--background-picture", picture.string(), Folder()});
    EXPECT_EQ(run.Code, 0) << run.Err;
    EXPECT_EQ(Page("bg.gif"), "GIF89a paper");
    EXPECT_NE(Page("untitled1.html").find("BACKGROUND=\"bg.gif\""), std::string::npos);

    elsewhere.Write("bg.gif", "GIF89a another paper");
    fs::remove(pictures_.Path() / "untitled1.html");
    const CommandOutcome clash = Run({"--background-picture", picture.string(), Folder()});
    EXPECT_EQ(clash.Code, 1);
    EXPECT_EQ(clash.Err, "ardok-folimar: " + Text(2, text::kBackgroundNameTaken) + "bg.gif\n");
    EXPECT_EQ(Page("bg.gif"), "GIF89a paper");
    EXPECT_FALSE(fs::exists(pictures_.Path() / "untitled1.html"));

    // A bare name that is nowhere keeps the name, with a warning.
    const CommandOutcome missing = Run({"--background-picture=none.gif", Folder()});
    EXPECT_EQ(missing.Code, 0) << missing.Err;
    EXPECT_EQ(missing.Err,
              "ardok-folimar: " + Text(2, text::kBackgroundPictureNotFound) + "none.gif\n");
    EXPECT_NE(Page("untitled1.html").find("BACKGROUND=\"none.gif\""), std::string::npos);

    // A bare name of a picture in FOLDER is that picture.
    const CommandOutcome own = Run({"--background-picture=bg.gif", Folder()});
    EXPECT_EQ(own.Code, 0) << own.Err;
    EXPECT_EQ(own.Err, "");
}

TEST_F(CreateCommandTest, OptionsReachThePages) {
    AddPictures({"a.jpg"});

    const CommandOutcome run =
        Run({"--title", "Poletje \xc4\x8d", "--table-color", "102030", "--columns=1", "--border=0",
             "--keywords=sea", "--home-page=https://example.org/", "--bold", "--title-face=arial",
             "--title-size=-1", Folder()});

    ASSERT_EQ(run.Code, 0) << run.Err;
    const std::string index = Page("untitled.html");
    EXPECT_NE(index.find("Poletje \xe8"), std::string::npos) << "windows-1250 c with caron";
    EXPECT_NE(index.find("<TABLE BORDER=0 BGCOLOR=\"#102030\"><TR>"), std::string::npos);
    EXPECT_NE(index.find("<META NAME=\"Keywords\" CONTENT=\"sea\">"), std::string::npos);
    EXPECT_NE(index.find("<A HREF=\"https://example.org/\">"), std::string::npos);
    EXPECT_NE(index.find("<FONT SIZE=\"-1\" FACE=\"Arial\"><B>Poletje \xe8</B></FONT>"),
              std::string::npos);
    EXPECT_NE(index.find("</A></TD>\r\n</TR><TR>\r\n</TR></TABLE>"), std::string::npos)
        << "one column: a row break after the only cell";
}

TEST_F(CreateCommandTest, GermanRunUsesGermanNamesAndMessages) {
    AddPictures({"a.jpg", "b.jpg"});

    const CommandOutcome run = Run({"--language", "de", Folder()});

    ASSERT_EQ(run.Code, 0) << run.Err;
    const std::string base = Text(3, text::kDefaultBaseName);
    ASSERT_FALSE(base.empty());
    EXPECT_NE(base, Text(2, text::kDefaultBaseName));
    EXPECT_EQ(run.Out, Folder() + kSeparator + base + ".html\n");
    EXPECT_NE(Page(base + "1.html").find(Utf8ToWindows1250(Text(3, text::kNextLink))),
              std::string::npos);

    const std::string longName(300, 'n'); // longer than any file system allows
    const CommandOutcome failed = Run({"--language=3", "--name", longName, Folder()});
    EXPECT_EQ(failed.Code, 1);
    EXPECT_EQ(failed.Out, "");
    // One line for both pages, with their count, then the index's.
    const std::size_t lineEnd = failed.Err.find('\n');
    ASSERT_NE(lineEnd, std::string::npos) << failed.Err;
    const std::string pages = failed.Err.substr(0, lineEnd + 1);
    const std::string index = failed.Err.substr(lineEnd + 1);
    EXPECT_EQ(pages.rfind(
                  "ardok-folimar: " + Text(3, text::kWriteError) + " " + longName + "1.html: ", 0),
              0u)
        << pages;
    EXPECT_NE(pages.find(" (2 pages)\n"), std::string::npos) << pages;
    EXPECT_EQ(index.rfind("ardok-folimar: " + Text(3, text::kIndexWriteError) + " " + longName +
                              ".html: ",
                          0),
              0u)
        << index;
    EXPECT_EQ(Count(index, "\n"), 1u) << index;
}

TEST_F(CreateCommandTest, NoPicturesIsTextFourHundredFourAndWritesNothing) {
    pictures_.Write("readme.txt", "x");

    for (const char* language : {"en", "de"}) {
        const CommandOutcome run = Run({"--language", language, Folder()});
        const int number = std::string(language) == "en" ? 2 : 3;
        EXPECT_EQ(run.Code, 1);
        EXPECT_EQ(run.Out, "");
        EXPECT_EQ(run.Err, "ardok-folimar: " + Text(number, 404) + "\n");
    }
    EXPECT_EQ(FolderContents(), (std::set<std::string>{"readme.txt"}));
}

TEST_F(CreateCommandTest, UsageErrorsExitTwoAndWriteNothing) {
    AddPictures({"a.jpg"});
    pictures_.Write("plain.txt", "x");
    const std::set<std::string> before = FolderContents();
    const std::string folder = Folder();

    const struct {
        std::vector<std::string> Words;
        const char* Problem;
    } cases[] = {
        {{}, "missing FOLDER"},
        {{"--frobnicate", folder}, "unknown option '--frobnicate'"},
        {{folder, "--columns=0"}, "columns '0'"},
        {{"--language=it", folder}, "unknown language 'it'"},
        {{folder, "--name"}, "'--name' needs a value"},
        {{folder + "/nowhere"}, "does not exist"},
        {{folder + "/plain.txt"}, "is not a folder"},
        {{folder, "sub/a.jpg"}, "picture 'sub/a.jpg'"},
        {{folder, ".."}, "picture '..'"},
        {{"--text-color=red", folder}, "text color 'red'"},
        {{"--background-color", "#0000FF0", folder}, "background color '#0000FF0'"},
        {{"--name=sub/x", folder}, "name 'sub/x'"},
        {{"--name=", folder}, "name ''"},
        {{"--utf8", folder}, "--utf8 needs --modern-pages"},
    };
    for (const auto& c : cases) {
        const CommandOutcome run = Run(c.Words);
        EXPECT_EQ(run.Code, 2) << c.Problem;
        EXPECT_EQ(run.Out, "");
        EXPECT_EQ(run.Err.rfind("ardok-folimar create: ", 0), 0u) << run.Err;
        EXPECT_NE(run.Err.find(c.Problem), std::string::npos) << run.Err;
        EXPECT_NE(run.Err.find("\nTry 'ardok-folimar create --help'.\n"), std::string::npos);
    }
    EXPECT_EQ(FolderContents(), before);
}

TEST_F(CreateCommandTest, FolderPathIsMadeAbsoluteAndNormal) {
    fs::create_directory(pictures_.Path() / "gallery");
    pictures_.Write("gallery/a.jpg", "x");
    const std::string expected = (pictures_.Path() / "gallery" / "untitled.html").string();

#ifndef _WIN32
    // Windows itself drops "other/.." by the name alone, whether or not it exists.
    const CommandOutcome dotted = Run({Folder() + "/./other/../gallery/"});
    EXPECT_EQ(dotted.Code, 2) << "a missing step in the path is not skipped";
#endif

    fs::create_directory(pictures_.Path() / "other");
    const CommandOutcome normal = Run({Folder() + "/./other/../gallery/"});
    EXPECT_EQ(normal.Code, 0) << normal.Err;
    EXPECT_EQ(normal.Out, expected + "\n");

    // From inside the temporary folder: on Windows it may lie on another drive.
    const fs::path saved = fs::current_path();
    fs::current_path(pictures_.Path() / "other");
    const CommandOutcome fromHere = Run({"../gallery"});
    fs::current_path(saved);
    EXPECT_EQ(fromHere.Code, 0) << fromHere.Err;
    EXPECT_EQ(fromHere.Out, expected + "\n");
}

#ifndef _WIN32
// A relative folder from a current folder that has been removed: said plainly.
TEST_F(CreateCommandTest, RelativeFolderFromARemovedCurrentFolderIsAUsageError) {
    const fs::path saved = fs::current_path();
    fs::create_directory(pictures_.Path() / "gone");
    fs::current_path(pictures_.Path() / "gone");
    fs::remove(pictures_.Path() / "gone");
    const CommandOutcome run = Run({"."});
    fs::current_path(saved);
    EXPECT_EQ(run.Code, 2);
    EXPECT_EQ(run.Err.rfind("ardok-folimar create: cannot reach folder '.': No such file or "
                            "directory\n",
                            0),
              0u)
        << run.Err;
}
#endif

TEST_F(CreateCommandTest, HelpAndVersionGoToStandardOutput) {
    const CommandOutcome help = Run({"--help"});
    EXPECT_EQ(help.Code, 0);
    EXPECT_EQ(help.Out.rfind("Usage: ardok-folimar create [OPTIONS] FOLDER [PICTURE ...]\n", 0),
              0u);
    for (const char* option :
         {"--name", "--title", "--language", "--title-size", "--title-face", "--bold", "--italic",
          "--text-color", "--background-color", "--table-color", "--background-picture", "--mp3",
          "--border", "--columns", "--keywords", "--home-page", "--quiet", "--version"}) {
        EXPECT_NE(help.Out.find(std::string("  ") + option + " "), std::string::npos) << option;
    }
    EXPECT_EQ(help.Err, "");

    const CommandOutcome version = Run({"--version"});
    EXPECT_EQ(version.Code, 0);
    EXPECT_EQ(version.Out, std::string("ardok-folimar ") + kProgramVersion + "\n");
}

} // namespace
} // namespace ardok
