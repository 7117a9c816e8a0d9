#include "IndexPageWriter.h"

#include "GalleryTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>

#include <string>
#include <vector>

namespace ardok {
namespace {

using namespace gallery_internal;

using test::DefaultSettings;

std::string Cell(const std::string& page) {
    return "<TD><A HREF=\"" + page + "\">  " + page + "  </A></TD>";
}

// The lines from the table's opening line to its closing line.
std::vector<std::string> Table(const std::vector<std::string>& page) {
    std::vector<std::string> table;
    bool inTable = false;
    for (const auto& line : page) {
        if (line.rfind("<TABLE BORDER=", 0) == 0)
            inTable = true;
        if (inTable)
            table.push_back(line);
        if (inTable && line == "</TR></TABLE>")
            break;
    }
    return table;
}

TEST(IndexPageWriterTest, WholePageOfThreePictures) {
    const auto page = BuildIndexPage(DefaultSettings(), 3);
    const std::vector<std::string> expected = {
        "<HTML><HEAD>",
        "<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; charset=windows-1250\">",
        "<META NAME=\"Description\" CONTENT=\"Great adventures\">",
        "<TITLE>Gallery: Great adventures</TITLE></HEAD>",
        "<STYLE> A:link {color: #000000;} A:visited {color: #000000;} </STYLE>",
        "<BODY BGCOLOR=\"#FFFFB3\" TEXT=\"#000000\">",
        "<CENTER>",
        "<TABLE BGCOLOR=\"\"><TR><TD>",
        "<FONT SIZE=\"+2\" FACE=\"Times\">Great adventures</FONT>",
        "</TD></TR></TABLE><BR>",
        "<TABLE BORDER=1 BGCOLOR=\"\"><TR>",
        Cell("untitled1.html"),
        Cell("untitled2.html"),
        Cell("untitled3.html"),
        "</TR></TABLE>",
        "<BR><HR><H6>Gallery created with <A HREF=\"https://ardok.example/\">Ardok "
        "Folimar</A>.</H6></CENTER>",
        "</BODY></HTML>",
    };
    EXPECT_EQ(page, expected);
}

struct RowCase {
    const char* name;
    int count;
    int columns;
    std::vector<std::string> cells; // between the opening and the closing line
};

void PrintTo(const RowCase& c, std::ostream* os) {
    *os << c.name;
}

class IndexRowsTest : public ::testing::TestWithParam<RowCase> {};

TEST_P(IndexRowsTest, BreaksAfterEveryMultipleOfColumns) {
    auto settings = DefaultSettings();
    settings.Columns = GetParam().columns;
    std::vector<std::string> expected = {"<TABLE BORDER=1 BGCOLOR=\"\"><TR>"};
    expected.insert(expected.end(), GetParam().cells.begin(), GetParam().cells.end());
    expected.push_back("</TR></TABLE>");
    EXPECT_EQ(Table(BuildIndexPage(settings, GetParam().count)), expected);
}

const std::string kBreak = "</TR><TR>";

INSTANTIATE_TEST_SUITE_P(
    Layouts, IndexRowsTest,
    ::testing::Values(
        RowCase{"ThreeInFour",
                3,
                4,
                {Cell("untitled1.html"), Cell("untitled2.html"), Cell("untitled3.html")}},
        RowCase{"EightInFour",
                8,
                4,
                {Cell("untitled1.html"), Cell("untitled2.html"), Cell("untitled3.html"),
                 Cell("untitled4.html"), kBreak, Cell("untitled5.html"), Cell("untitled6.html"),
                 Cell("untitled7.html"), Cell("untitled8.html"), kBreak}},
        RowCase{"OneInFour", 1, 4, {Cell("untitled1.html")}},
        RowCase{"OneColumn",
                3,
                1,
                {Cell("untitled1.html"), kBreak, Cell("untitled2.html"), kBreak,
                 Cell("untitled3.html"), kBreak}},
        RowCase{"TwelveInFive",
                12,
                5,
                {Cell("untitled01.html"), Cell("untitled02.html"), Cell("untitled03.html"),
                 Cell("untitled04.html"), Cell("untitled05.html"), kBreak, Cell("untitled06.html"),
                 Cell("untitled07.html"), Cell("untitled08.html"), Cell("untitled09.html"),
                 Cell("untitled10.html"), kBreak, Cell("untitled11.html"),
                 Cell("untitled12.html")}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(IndexPageWriterTest, KeywordsLineOnlyWhenKeywordsAreNotEmpty) {
    auto settings = DefaultSettings();
    for (const std::string keywords : {"", " ", "photos, trips"}) {
        settings.Keywords = keywords;
        const auto page = BuildIndexPage(settings, 1);
        if (keywords.empty()) {
            EXPECT_EQ(page.size(), 15u);
            EXPECT_EQ(page[3], "<TITLE>Gallery: Great adventures</TITLE></HEAD>");
        } else {
            EXPECT_EQ(page.size(), 16u) << '"' << keywords << '"';
            EXPECT_EQ(page[3], "<META NAME=\"Keywords\" CONTENT=\"" + keywords + "\">");
            EXPECT_EQ(page[4], "<TITLE>Gallery: Great adventures</TITLE></HEAD>");
        }
    }
}

TEST(IndexPageWriterTest, BorderTableColourAndBackgroundPicture) {
    auto settings = DefaultSettings();
    settings.BorderWidth = 0;
    settings.TableColor = "#C0C0C0";
    settings.UseBackgroundPicture = true;
    settings.BackgroundPicture = "paper.gif";
    const auto page = BuildIndexPage(settings, 2);
    EXPECT_EQ(page[5], "<BODY BGCOLOR=\"#FFFFB3\" BACKGROUND=\"paper.gif\" TEXT=\"#000000\">");
    EXPECT_EQ(page[7], "<TABLE BGCOLOR=\"#C0C0C0\"><TR><TD>");
    EXPECT_EQ(page[10], "<TABLE BORDER=0 BGCOLOR=\"#C0C0C0\"><TR>");
}

// Page names made from the base name are file names: escaped in the links and
// as the links' texts. The keywords are the author's own and keep their markup,
// but a double quote would end the attribute.
TEST(IndexPageWriterTest, FileNamesAreEscapedAndAuthorsTextsKept) {
    GallerySettings settings = DefaultSettings();
    settings.BaseName = "a&b \"c\"";
    settings.Keywords = "bled, \"lake\", <b>&amp;";
    settings.Title = "T\"";
    const auto page = BuildIndexPage(settings, 1);
    EXPECT_EQ(page[2], "<META NAME=\"Description\" CONTENT=\"T&quot;\">");
    EXPECT_EQ(page[3], "<META NAME=\"Keywords\" CONTENT=\"bled, &quot;lake&quot;, <b>&amp;\">");
    EXPECT_EQ(page[4], "<TITLE>Gallery: T\"</TITLE></HEAD>");
    EXPECT_EQ(Table(page)[1],
              "<TD><A HREF=\"a%26b%20%22c%221.html\">  a&amp;b &quot;c&quot;1.html  "
              "</A></TD>");
}

} // namespace
} // namespace ardok

namespace ardok {
namespace {

// With thumbnails only the cells change: a ready thumbnail stands above the
// link text in the same link, a picture without one keeps the text cell, and
// the rows break as before.
TEST(IndexPageWriterTest, ThumbnailCellsShowThePictureAboveTheLinkText) {
    GallerySettings s = test::DefaultSettings();
    s.Thumbnails = true;
    s.Columns = 2;
    const std::vector<IndexThumbnail> thumbnails = {
        {true, "Harbour.JPG", 160, 107},
        {false, "damaged.jpg", 0, 0},
        {true, "tiles.gif", 90, 160},
    };
    const auto page = BuildIndexPage(s, 3, thumbnails);
    const std::vector<std::string> expected = {
        "<TABLE BORDER=1 BGCOLOR=\"\"><TR>",
        "<TD ALIGN=\"CENTER\"><A HREF=\"untitled1.html\"><IMG SRC=\"thumbs/Harbour.JPG.jpg\" "
        "WIDTH=\"160\" HEIGHT=\"107\" ALT=\"Harbour.JPG\" BORDER=\"0\"><BR>  untitled1.html  "
        "</A></TD>",
        Cell("untitled2.html"),
        "</TR><TR>",
        "<TD ALIGN=\"CENTER\"><A HREF=\"untitled3.html\"><IMG SRC=\"thumbs/tiles.gif.jpg\" "
        "WIDTH=\"90\" HEIGHT=\"160\" ALT=\"tiles.gif\" BORDER=\"0\"><BR>  untitled3.html  "
        "</A></TD>",
        "</TR></TABLE>",
    };
    EXPECT_EQ(Table(page), expected);

    // Everything around the table is the page without thumbnails.
    auto withoutTable = [](std::vector<std::string> lines) {
        const auto table = Table(lines);
        auto first = std::find(lines.begin(), lines.end(), table.front());
        lines.erase(first, first + static_cast<std::ptrdiff_t>(table.size()));
        return lines;
    };
    EXPECT_EQ(withoutTable(page), withoutTable(BuildIndexPage(test::DefaultSettings(), 3)));
}

// A picture's name is outside input: the thumbnail's address is percent-encoded
// and its ALT text escaped, as the picture pages do with the picture itself.
TEST(IndexPageWriterTest, ThumbnailCellsEscapeThePictureName) {
    const auto page =
        BuildIndexPage(test::DefaultSettings(), 1, {{true, "x\" onerror=\"a&b.jpg", 64, 48}});
    EXPECT_EQ(
        Table(page)[1],
        "<TD ALIGN=\"CENTER\"><A HREF=\"untitled1.html\"><IMG "
        "SRC=\"thumbs/x%22%20onerror%3D%22a%26b.jpg.jpg\" WIDTH=\"64\" HEIGHT=\"48\" "
        "ALT=\"x&quot; onerror=&quot;a&amp;b.jpg\" BORDER=\"0\"><BR>  untitled1.html  </A></TD>");
}

} // namespace
} // namespace ardok
