#include "PictureFolderScan.h"

#include "TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <locale>
#include <string>
#include <vector>

namespace ardok {
namespace {

using Names = std::vector<std::string>;

TEST(PictureFolderScanTest, MatchesTheFourMasksWithoutRegardToCase) {
    const struct {
        const char* Name;
        bool Picture;
    } cases[] = {
        {"a.jpg", true},       {"a.JPG", true}, {"a.Jpeg", true},     {"a.jpeg", true},
        {"a.jpe", true},       {"a.JPE", true}, {"a.gif", true},      {"a.GIF", true},
        {"a.b.jpg", true},     {".jpg", true},  {"a.jpg.txt", false}, {"a.png", false},
        {"a.jpgx", false},     {"jpg", false},  {"a.jp", false},      {"a.", false},
        {"a.jpeg.bak", false}, {"agif", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IsPictureFileName(c.Name), c.Picture) << c.Name;
        EXPECT_EQ(IsPictureFileName(c.Name, true), c.Picture || std::string(c.Name) == "a.png")
            << c.Name;
    }
    // With web copies, the formats they take.
    for (const char* name : {"a.png", "b.WEBP", "phone.HEIC", "c.heif"}) {
        EXPECT_FALSE(IsPictureFileName(name)) << name;
        EXPECT_TRUE(IsPictureFileName(name, true)) << name;
    }
    EXPECT_FALSE(IsPictureFileName("a.tiff", true));
}

TEST(PictureFolderScanTest, SortsWithoutRegardToCaseAndBreaksTiesByBytes) {
    Names names = {"cherry.gif", "Banana.JPG", "apple.jpg", "a.jpg", "A.jpg", "B10.jpg", "b2.jpg"};
    SortNamesIgnoringCase(names);
    EXPECT_EQ(names, (Names{"A.jpg", "a.jpg", "apple.jpg", "B10.jpg", "b2.jpg", "Banana.JPG",
                            "cherry.gif"}));
}

TEST(PictureFolderScanTest, FoldsLettersBeyondAsciiInAUtf8Locale) {
    const char* previous = std::getenv("LC_ALL");
    const std::string saved = previous ? previous : "";
    setenv("LC_ALL", "C.UTF-8", 1);
    bool available = true;
    try {
        std::locale("");
    } catch (const std::runtime_error&) {
        available = false;
    }
    Names names = {"Čebula.jpg", "čaj.jpg", "Ďaleč.jpg", "cesta.jpg"};
    if (available) {
        SortNamesIgnoringCase(names);
    }
    previous ? setenv("LC_ALL", saved.c_str(), 1) : unsetenv("LC_ALL");
    if (!available) {
        GTEST_SKIP() << "no C.UTF-8 locale here";
    }
    // By bytes "Č" (C4 8C) would come before "č" (C4 8D); folded, čaj < čebula.
    EXPECT_EQ(names, (Names{"cesta.jpg", "čaj.jpg", "Čebula.jpg", "Ďaleč.jpg"}));
}

TEST(PictureFolderScanTest, SortingSurvivesAnUnknownLocaleAndBrokenUtf8) {
    const char* previous = std::getenv("LC_ALL");
    const std::string saved = previous ? previous : "";
    setenv("LC_ALL", "xx_NO.SUCH-LOCALE", 1);
    Names names = {"b.jpg", "\xff\xfe.jpg", "A.jpg"};
    EXPECT_NO_THROW(SortNamesIgnoringCase(names));
    previous ? setenv("LC_ALL", saved.c_str(), 1) : unsetenv("LC_ALL");
    EXPECT_EQ(names, (Names{"A.jpg", "b.jpg", "\xff\xfe.jpg"}));
}

TEST(PictureFolderScanTest, ListsOrdinaryVisiblePicturesOfTheFolderOnly) {
    test::TempFolder folder;
    for (const char* name : {"zebra.jpg", "Ant.GIF", "moth.jpeg", "Bee.JPE", "cat.Jpg",
                             ".hidden.jpg", "notes.txt", "pic.jpg.txt", "noext"}) {
        folder.Write(name, "x");
    }
    std::filesystem::create_directory(folder.Path() / "album.jpg");
    std::filesystem::create_directory(folder.Path() / ".thumbs");
    folder.Write(".thumbs/inner.jpg", "x");
    std::filesystem::create_directory(folder.Path() / "sub");
    folder.Write("sub/deep.jpg", "x");

    EXPECT_EQ(ScanPictureFolder(folder.Path().string()),
              (Names{"Ant.GIF", "Bee.JPE", "cat.Jpg", "moth.jpeg", "zebra.jpg"}));
    folder.Write("lake.HEIC", "x");
    folder.Write("drawing.png", "x");
    EXPECT_EQ(ScanPictureFolder(folder.Path().string()).size(), 5u);
    EXPECT_EQ(ScanPictureFolder(folder.Path().string(), true),
              (Names{"Ant.GIF", "Bee.JPE", "cat.Jpg", "drawing.png", "lake.HEIC", "moth.jpeg",
                     "zebra.jpg"}));
}

TEST(PictureFolderScanTest, AFolderWithoutPicturesGivesNoNames) {
    test::TempFolder folder;
    folder.Write("readme.txt", "x");
    EXPECT_TRUE(ScanPictureFolder(folder.Path().string()).empty());
}

TEST(PictureFolderScanTest, AMissingFolderThrows) {
    test::TempFolder folder;
    EXPECT_THROW(ScanPictureFolder((folder.Path() / "gone").string()),
                 std::filesystem::filesystem_error);
}

} // namespace
} // namespace ardok
