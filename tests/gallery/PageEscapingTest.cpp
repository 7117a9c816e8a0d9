#include "PageEscaping.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace ardok {
namespace {

using namespace gallery_internal;

struct EscapeCase {
    const char* name;
    const char* address;
    const char* text;
};

void PrintTo(const EscapeCase& c, std::ostream* os) {
    *os << '"' << c.name << '"';
}

class FileNameEscaping : public ::testing::TestWithParam<EscapeCase> {};

TEST_P(FileNameEscaping, InAddressesAndAsText) {
    EXPECT_EQ(FileNameInAddress(GetParam().name), GetParam().address);
    EXPECT_EQ(FileNameAsText(GetParam().name), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(
    Names, FileNameEscaping,
    ::testing::Values(
        EscapeCase{"Plain-name_1.2~.jpg", "Plain-name_1.2~.jpg", "Plain-name_1.2~.jpg"},
        EscapeCase{"sub/a.jpg", "sub/a.jpg", "sub/a.jpg"},
        EscapeCase{"a b.jpg", "a%20b.jpg", "a b.jpg"},
        EscapeCase{"hash#1.jpg", "hash%231.jpg", "hash#1.jpg"},
        EscapeCase{"q?x=1.jpg", "q%3Fx%3D1.jpg", "q?x=1.jpg"},
        EscapeCase{"pct%41.jpg", "pct%2541.jpg", "pct%41.jpg"},
        EscapeCase{"amp&amp.jpg", "amp%26amp.jpg", "amp&amp;amp.jpg"},
        EscapeCase{"dq\"uote.jpg", "dq%22uote.jpg", "dq&quot;uote.jpg"},
        EscapeCase{"\xC4\x8D"
                   "aj.jpg",
                   "%C4%8Daj.jpg",
                   "\xC4\x8D"
                   "aj.jpg"},
        EscapeCase{"x\" onerror=\"alert(1)\".jpg", "x%22%20onerror%3D%22alert%281%29%22.jpg",
                   "x&quot; onerror=&quot;alert(1)&quot;.jpg"},
        EscapeCase{"<b>\n'\\.gif", "%3Cb%3E%0A%27%5C.gif", "&lt;b&gt;\n'\\.gif"},
        EscapeCase{"", "", ""}));

TEST(TextInAttribute, OnlyTheDoubleQuoteChanges) {
    EXPECT_EQ(TextInAttribute("A & <b>&eacute; 'x'"), "A & <b>&eacute; 'x'");
    EXPECT_EQ(TextInAttribute("say \"hi\""), "say &quot;hi&quot;");
    EXPECT_EQ(TextInAttribute("https://x.example/?a=1&b=\"2\""),
              "https://x.example/?a=1&b=&quot;2&quot;");
}

} // namespace
} // namespace ardok
