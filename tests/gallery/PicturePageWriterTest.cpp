#include "PicturePageWriter.h"

#include "GalleryTestSupport.h"
#include "PageNaming.h"

#include <gtest/gtest.h>

#include <ostream>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace ardok {
namespace {

using namespace gallery_internal;

namespace fs = std::filesystem;
using test::DefaultSettings;
using test::TempFolder;
using test::WriteFileOfSize;

class PicturePageWriterTest : public ::testing::Test {
protected:
    TempFolder folder;
    GallerySettings settings = DefaultSettings(folder.String());

    // The lines of the first navigation block: after line 11 (12 with mp3)
    // up to the closing table line.
    static std::vector<std::string> Navigation(const std::vector<std::string>& page,
                                               std::size_t firstTableLine) {
        std::vector<std::string> block;
        for (std::size_t i = firstTableLine + 1; i < page.size(); ++i) {
            if (page[i] == "</TD></TR></TABLE><BR>")
                break;
            block.push_back(page[i]);
        }
        return block;
    }
};

TEST_F(PicturePageWriterTest, WorkedExampleLineByLine) {
    WriteFileOfSize(folder / "photo3.jpg", 45 * 1024);
    const std::vector<std::string> expected = {
        "<HTML><HEAD>",
        "<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; charset=windows-1250\">",
        "<META NAME=\"Description\" CONTENT=\"Great adventures\">",
        "<TITLE>Great adventures</TITLE></HEAD>",
        "<BODY BGCOLOR=\"#FFFFB3\" TEXT=\"#000000\">",
        "<STYLE> A:link {color: #000000;} A:visited {color: #000000;} </STYLE>",
        "<CENTER>",
        "<TABLE BGCOLOR=\"\"><TR><TD>",
        "<FONT SIZE=\"+2\" FACE=\"Times\">Great adventures</FONT>",
        "</TD></TR></TABLE><BR>",
        "<TABLE BGCOLOR=\"\"><TR><TD>",
        "<A HREF=\"untitled02.html\"><<-- Previous</A>&nbsp&nbsp",
        "<A HREF=\"untitled.html\">--Index--</A>&nbsp&nbsp",
        "<A HREF=\"untitled04.html\">Next -->></A>",
        "</TD></TR></TABLE><BR>",
        "<IMG SRC=\"photo3.jpg\" ALT=\"Image 3 of 12  -  45 kB\"><BR><BR>",
        "<TABLE BGCOLOR=\"\"><TR><TD>",
        "<A HREF=\"untitled02.html\"><<-- Previous</A>&nbsp&nbsp",
        "<A HREF=\"untitled.html\">--Index--</A>&nbsp&nbsp",
        "<A HREF=\"untitled04.html\">Next -->></A>",
        "</TD></TR></TABLE><BR>",
        "<BR><HR><H6>Gallery created with <A HREF=\"https://ardok.example/\">Ardok "
        "Folimar</A>.</H6>",
        "</BODY></HTML>",
    };
    const auto page = BuildPicturePage(settings, "photo3.jpg", 3, 12);
    ASSERT_EQ(page.size(), 23u);
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(page[i], expected[i]) << "line " << i + 1;
    EXPECT_EQ(PicturePageFileName(settings.BaseName, 3, 12), "untitled03.html");
}

struct NavigationCase {
    const char* name;
    int k;
    int count;
    std::vector<std::string> lines;
};

void PrintTo(const NavigationCase& c, std::ostream* os) {
    *os << c.name;
}

class NavigationTest : public PicturePageWriterTest,
                       public ::testing::WithParamInterface<NavigationCase> {};

TEST_P(NavigationTest, BothBlocksLinkNeighboursWithoutWrapping) {
    const auto& c = GetParam();
    const auto page = BuildPicturePage(settings, "a.jpg", c.k, c.count);
    const auto first = Navigation(page, 10);
    EXPECT_EQ(first, c.lines);
    const std::size_t secondTable = 10 + first.size() + 3; // closing line, picture line
    ASSERT_LT(secondTable, page.size());
    EXPECT_EQ(page[secondTable], "<TABLE BGCOLOR=\"\"><TR><TD>");
    EXPECT_EQ(Navigation(page, secondTable), c.lines);
    EXPECT_EQ(page.size(), 17 + 2 * first.size());
}

INSTANTIATE_TEST_SUITE_P(
    Positions, NavigationTest,
    ::testing::Values(NavigationCase{"Only", 1, 1, {"<A HREF=\"untitled.html\">--Index--</A>"}},
                      NavigationCase{"First",
                                     1,
                                     5,
                                     {"<A HREF=\"untitled.html\">--Index--</A>&nbsp&nbsp",
                                      "<A HREF=\"untitled2.html\">Next -->></A>"}},
                      NavigationCase{"Middle",
                                     3,
                                     5,
                                     {"<A HREF=\"untitled2.html\"><<-- Previous</A>&nbsp&nbsp",
                                      "<A HREF=\"untitled.html\">--Index--</A>&nbsp&nbsp",
                                      "<A HREF=\"untitled4.html\">Next -->></A>"}},
                      NavigationCase{"Last",
                                     5,
                                     5,
                                     {"<A HREF=\"untitled4.html\"><<-- Previous</A>&nbsp&nbsp",
                                      "<A HREF=\"untitled.html\">--Index--</A>"}},
                      // Across the padding boundary: 9 links to 10 unpadded, 10 back to 09.
                      NavigationCase{"NineOfTen",
                                     9,
                                     10,
                                     {"<A HREF=\"untitled08.html\"><<-- Previous</A>&nbsp&nbsp",
                                      "<A HREF=\"untitled.html\">--Index--</A>&nbsp&nbsp",
                                      "<A HREF=\"untitled10.html\">Next -->></A>"}},
                      NavigationCase{"TenOfTen",
                                     10,
                                     10,
                                     {"<A HREF=\"untitled09.html\"><<-- Previous</A>&nbsp&nbsp",
                                      "<A HREF=\"untitled.html\">--Index--</A>"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PicturePageWriterTest, EmptyBaseNameLinksToBareNumbers) {
    settings.BaseName = "";
    const auto page = BuildPicturePage(settings, "a.jpg", 2, 3);
    EXPECT_EQ(Navigation(page, 10),
              (std::vector<std::string>{"<A HREF=\"1.html\"><<-- Previous</A>&nbsp&nbsp",
                                        "<A HREF=\".html\">--Index--</A>&nbsp&nbsp",
                                        "<A HREF=\"3.html\">Next -->></A>"}));
}

TEST_F(PicturePageWriterTest, Mp3LineNamesThePictureWithoutItsLastExtension) {
    settings.AddMp3 = true;
    const auto page = BuildPicturePage(settings, "a.b.jpg", 1, 1);
    ASSERT_EQ(page.size(), 20u);
    EXPECT_EQ(page[10], "<EMBED SRC=\"a.b.mp3\" TYPE=\"audio/wav\" WIDTH=2 HEIGHT=1 "
                        "AUTOSTART=TRUE LOOP=FALSE>");
    EXPECT_EQ(page[11], "<TABLE BGCOLOR=\"\"><TR><TD>");
    EXPECT_FALSE(fs::exists(folder / "a.b.mp3")); // the sound need not exist
}

TEST_F(PicturePageWriterTest, BackgroundPictureGoesBetweenBackgroundAndTextColour) {
    settings.UseBackgroundPicture = true;
    settings.BackgroundPicture = "paper.gif";
    EXPECT_EQ(BuildPicturePage(settings, "a.jpg", 1, 1)[4],
              "<BODY BGCOLOR=\"#FFFFB3\" BACKGROUND=\"paper.gif\" TEXT=\"#000000\">");
    settings.BackgroundPicture = ""; // checked but never chosen
    EXPECT_EQ(BuildPicturePage(settings, "a.jpg", 1, 1)[4],
              "<BODY BGCOLOR=\"#FFFFB3\" BACKGROUND=\"\" TEXT=\"#000000\">");
}

// Markup and entities the author types keep working; only a double quote,
// which would end the attribute it stands in, is written as &quot; there.
TEST_F(PicturePageWriterTest, UserTextsAndStyleGoInUnchanged) {
    settings.Title = "A & <b>\"č\"";
    settings.TextColor = "#abc";
    settings.TableColor = "#102030";
    settings.TitleSize = "-1";
    settings.TitleFace = "Courier";
    settings.BoldOpen = "<B>";
    settings.BoldClose = "</B>";
    settings.ItalicOpen = "<I>";
    settings.ItalicClose = "</I>";
    const auto page = BuildPicturePage(settings, "a.jpg", 1, 1);
    EXPECT_EQ(page[2], "<META NAME=\"Description\" CONTENT=\"A & <b>&quot;č&quot;\">");
    EXPECT_EQ(page[3], "<TITLE>A & <b>\"č\"</TITLE></HEAD>");
    EXPECT_EQ(page[4], "<BODY BGCOLOR=\"#FFFFB3\" TEXT=\"##abc\">");
    EXPECT_EQ(page[5], "<STYLE> A:link {color: ##abc;} A:visited {color: ##abc;} </STYLE>");
    EXPECT_EQ(page[7], "<TABLE BGCOLOR=\"#102030\"><TR><TD>");
    EXPECT_EQ(page[8], "<FONT SIZE=\"-1\" FACE=\"Courier\"><B><I>A & <b>\"č\"</I></B></FONT>");
}

// File names come from the file system: wherever a page carries one, it is
// escaped, so a name can neither run script nor break a link.
TEST_F(PicturePageWriterTest, EveryFileNameIsEscaped) {
    // Not created: not every file system takes a quote in a name.
    const std::string picture = "x\" onerror=\"alert(1)\".jpg";
    settings.BaseName = "trip #2";
    settings.UseBackgroundPicture = true;
    settings.BackgroundPicture = "p&q.gif";
    settings.AddMp3 = true;
    settings.HomePageAddress = "https://x.example/?q=\"a\"";
    const auto page = BuildPicturePage(settings, picture, 2, 3);
    ASSERT_EQ(page.size(), 24u);
    EXPECT_EQ(page[4], "<BODY BGCOLOR=\"#FFFFB3\" BACKGROUND=\"p%26q.gif\" TEXT=\"#000000\">");
    EXPECT_EQ(page[10], "<EMBED SRC=\"x%22%20onerror%3D%22alert%281%29%22.mp3\" TYPE=\"audio/wav\" "
                        "WIDTH=2 HEIGHT=1 AUTOSTART=TRUE LOOP=FALSE>");
    EXPECT_EQ(Navigation(page, 11),
              (std::vector<std::string>{"<A HREF=\"trip%20%2321.html\"><<-- Previous</A>&nbsp&nbsp",
                                        "<A HREF=\"trip%20%232.html\">--Index--</A>&nbsp&nbsp",
                                        "<A HREF=\"trip%20%2323.html\">Next -->></A>"}));
    EXPECT_EQ(page[16], "<BR><BR><IMG SRC=\"x%22%20onerror%3D%22alert%281%29%22.jpg\" "
                        "ALT=\"Image 2 of 3\"><BR><BR>");
    EXPECT_EQ(page[22],
              "<BR><HR><H6>Gallery created with <A HREF=\"https://x.example/?q=&quot;a&quot;\">"
              "Ardok Folimar</A>.</H6>");
}

TEST_F(PicturePageWriterTest, MissingPictureGetsNoSize) {
    const auto page = BuildPicturePage(settings, "gone.jpg", 2, 3);
    EXPECT_EQ(page[15], "<BR><BR><IMG SRC=\"gone.jpg\" ALT=\"Image 2 of 3\"><BR><BR>");
}

TEST_F(PicturePageWriterTest, DanglingLinkCountsAsMissing) {
    std::error_code noLinks;
    fs::create_symlink(folder / "nowhere.jpg", folder / "link.jpg", noLinks);
    if (noLinks)
        GTEST_SKIP() << "no symbolic links here: " << noLinks.message();
    const auto page = BuildPicturePage(settings, "link.jpg", 1, 1);
    EXPECT_EQ(page[13], "<BR><BR><IMG SRC=\"link.jpg\" ALT=\"Image 1 of 1\"><BR><BR>");
}

TEST_F(PicturePageWriterTest, SizeIsRoundedHalfToEven) {
    for (const auto& [bytes, shown] : std::vector<std::pair<std::size_t, std::string>>{
             {512, "0"}, {1536, "2"}, {2560, "2"}, {3584, "4"}}) {
        WriteFileOfSize(folder / "p.jpg", bytes);
        EXPECT_EQ(BuildPicturePage(settings, "p.jpg", 1, 1)[13],
                  "<IMG SRC=\"p.jpg\" ALT=\"Image 1 of 1  -  " + shown + " kB\"><BR><BR>")
            << bytes << " bytes";
    }
}

TEST_F(PicturePageWriterTest, UnreadableSizeThrowsNamingThePicture) {
    // A directory exists but has no file size.
    fs::create_directory(folder / "odd.jpg");
    try {
        BuildPicturePage(settings, "odd.jpg", 1, 1);
        FAIL() << "no PictureSizeError";
    } catch (const PictureSizeError& error) {
        EXPECT_NE(std::string(error.what()).find("odd.jpg"), std::string::npos) << error.what();
    }
}

// A page for phones and keyboards can show a copy in the picture's place (such
// as one made for the web): the copy with its size in pixels, leading to the
// picture itself when asked; the ALT text stays the picture's name.
TEST_F(PicturePageWriterTest, ModernPageShowsACopyInThePicturesPlace) {
    settings.ModernPages = true;
    PictureFacts facts;
    facts.Exists = true;
    facts.Size = 2048;
    facts.Shown = {"web/a b.jpg.jpg", 1600, 1067, true};
    auto pictureLine = [&] {
        const auto page = BuildPicturePage(settings, "a b.jpg", 1, 1, facts);
        const auto figure = std::find(page.begin(), page.end(), "<figure>");
        return figure == page.end() || figure + 1 == page.end() ? std::string() : *(figure + 1);
    };
    EXPECT_EQ(pictureLine(), "<a href=\"a%20b.jpg\"><img src=\"web/a%20b.jpg.jpg\" width=\"1600\" "
                             "height=\"1067\" alt=\"a b\"></a>");
    facts.Shown.LinksOriginal = false;
    EXPECT_EQ(pictureLine(),
              "<img src=\"web/a%20b.jpg.jpg\" width=\"1600\" height=\"1067\" alt=\"a b\">");
    facts.Shown = {};
    EXPECT_EQ(pictureLine(), "<img src=\"a%20b.jpg\" alt=\"a b\">");
}

// The classic page shows a web copy at its size, never wider than the window,
// and tells the size of the file it leads to (the caller's Size).
TEST_F(PicturePageWriterTest, ClassicPageShowsTheWebCopyWithinTheWindow) {
    PictureFacts facts;
    facts.Exists = true;
    facts.Size = 5 * 1024 * 1024;
    facts.Shown = {"web/a b.jpg.jpg", 1600, 1067, true};
    auto pictureLine = [&] {
        const auto page = BuildPicturePage(settings, "a b.jpg", 3, 12, facts);
        return page.size() == 23
                   ? page[15]
                   : std::string("(page of ") + std::to_string(page.size()) + " lines)";
    };
    EXPECT_EQ(pictureLine(),
              "<A HREF=\"a%20b.jpg\"><IMG SRC=\"web/a%20b.jpg.jpg\" WIDTH=\"1600\" "
              "HEIGHT=\"1067\" STYLE=\"max-width:100%;height:auto\" ALT=\"Image 3 of 12  -  "
              "5120 kB\" BORDER=\"0\"></A><BR><BR>");
    facts.Shown.LinksOriginal = false;
    facts.Size = 300 * 1024;
    EXPECT_EQ(pictureLine(), "<IMG SRC=\"web/a%20b.jpg.jpg\" WIDTH=\"1600\" HEIGHT=\"1067\" "
                             "STYLE=\"max-width:100%;height:auto\" ALT=\"Image 3 of 12  -  300 "
                             "kB\"><BR><BR>");
    // Without a copy, the line of the picture itself, as ever.
    facts.Shown = {};
    EXPECT_EQ(pictureLine(), "<IMG SRC=\"a%20b.jpg\" ALT=\"Image 3 of 12  -  300 kB\"><BR><BR>");
}

} // namespace
} // namespace ardok
