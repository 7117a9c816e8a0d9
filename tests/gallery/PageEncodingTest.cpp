#include "PageEncoding.h"

#include <gtest/gtest.h>

#include <ostream>

#include <string>

namespace ardok {
namespace {

using namespace gallery_internal;

struct EncodingCase {
    const char* name;
    std::string utf8;
    std::string stored;
};

void PrintTo(const EncodingCase& c, std::ostream* os) {
    *os << c.name;
}

class Windows1250Test : public ::testing::TestWithParam<EncodingCase> {};

TEST_P(Windows1250Test, StoresBytesOrReferences) {
    EXPECT_EQ(Utf8ToWindows1250(GetParam().utf8), GetParam().stored);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, Windows1250Test,
    ::testing::Values(
        EncodingCase{"Ascii", "<A HREF=\"a&b.html\">x</A>", "<A HREF=\"a&b.html\">x</A>"},
        EncodingCase{"Empty", "", ""},
        EncodingCase{"SloveneLetters", "čšžČŠŽ", "\xE8\x9A\x9E\xC8\x8A\x8E"},
        EncodingCase{"OtherCentralEuropean", "őűłńă", "\xF5\xFB\xB3\xF1\xE3"},
        EncodingCase{"EuroSignIsInTheCodePage", "5 €", "5 \x80"},
        EncodingCase{"CheckMark", "ok ✓", "ok &#10003;"},
        EncodingCase{"Cjk", "日本", "&#26085;&#26412;"},
        EncodingCase{"OutsideTheBasicPlane", "😀!", "&#128512;!"},
        EncodingCase{"SpanishTilde", "Español", "Espa&#241;ol"},
        EncodingCase{"ReferenceBetweenLetters", "č✓č", "\xE8&#10003;\xE8"},
        // A look-alike from the code page would change the text.
        EncodingCase{"NoLookAlikes", "àĀ∞", "&#224;&#256;&#8734;"},
        EncodingCase{"NoBreakSpace", "a\u00A0b",
                     "a\xA0"
                     "b"},
        // Some systems give these the code page's unused bytes.
        EncodingCase{"C1Controls", "\u0080\u0081\u0090\u009F", "&#128;&#129;&#144;&#159;"},
        EncodingCase{"ReplacementCharacter", "\uFFFD", "&#65533;"},
        // Bytes that are not UTF-8 each become U+FFFD; what follows survives.
        EncodingCase{"InvalidByte",
                     "a\xFF"
                     "b",
                     "a&#65533;b"},
        EncodingCase{"TruncatedAtEnd", "č\xC4", "\xE8&#65533;"},
        EncodingCase{"TruncatedBeforeAscii",
                     "\xE2\x9C"
                     "x",
                     "&#65533;&#65533;x"},
        EncodingCase{"Overlong",
                     "\xC0\xAF"
                     "č",
                     "&#65533;&#65533;\xE8"},
        EncodingCase{"Surrogate",
                     "\xED\xA0\x80"
                     "a",
                     "&#65533;&#65533;&#65533;a"},
        EncodingCase{"LoneContinuation",
                     "\x80"
                     "č",
                     "&#65533;\xE8"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PageEncodingTest, EveryLineEndsInCrLfWithoutByteOrderMark) {
    EXPECT_EQ(EncodePage({"<HTML><HEAD>", "Kazalo: č", "", "</BODY></HTML>"}),
              "<HTML><HEAD>\r\nKazalo: \xE8\r\n\r\n</BODY></HTML>\r\n");
    EXPECT_EQ(EncodePage({}), "");
}

TEST(PageEncodingTest, LongTextsConvertWhole) {
    // More than the converter's buffer, with references spread through it.
    std::string utf8, stored;
    for (int i = 0; i < 5000; ++i) {
        utf8 += "č✓";
        stored += "\xE8&#10003;";
    }
    EXPECT_EQ(Utf8ToWindows1250(utf8), stored);
}

// Pages declared UTF-8 keep every letter as it is; bytes that are not UTF-8
// (a file name from an old disk) must not make the whole page invalid.
TEST(PageEncodingTest, Utf8PagesKeepLettersAndMendBrokenBytes) {
    EXPECT_EQ(EncodePageAsUtf8({"<title>Kazalo: č ✓ 😀</title>",
                                "a\xFF"
                                "b\xC4",
                                ""}),
              "<title>Kazalo: č ✓ 😀</title>\r\na\xEF\xBF\xBD"
              "b\xEF\xBF\xBD\r\n\r\n");
    EXPECT_EQ(EncodePageAsUtf8({}), "");
}

} // namespace
} // namespace ardok
