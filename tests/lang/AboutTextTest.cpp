#include "AboutText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ardok {
namespace {

const std::string kVersion = "9.8";
const std::string kHome = "https://home.example/eng";

// Stand-ins for the maker's own lines, which only have to be there.
const std::string kMaker = "<maker>";
const std::string kEmail = "<email>";
const std::string kCredit = "<credit>";

// Each line of the text ends in one CR.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::string::size_type start = 0;
    for (auto cr = text.find('\r'); cr != std::string::npos; cr = text.find('\r', start)) {
        lines.push_back(text.substr(start, cr - start));
        start = cr + 1;
    }
    EXPECT_EQ(start, text.size()) << "text does not end in CR";
    return lines;
}

std::vector<std::string> EnglishLines(const std::vector<std::string>& insert) {
    std::vector<std::string> lines = {"Ardok Folimar version " + kVersion,
                                      "Ardok Upload Helper",
                                      "",
                                      kMaker,
                                      kEmail,
                                      kMaker,
                                      kMaker,
                                      kMaker,
                                      ""};
    lines.insert(lines.end(), insert.begin(), insert.end());
    lines.insert(lines.end(), {"This program is free, but every donation would be ",
                               "appreciated and would help me add some more features.", "",
                               "See " + kHome + " for details.", ""});
    return lines;
}

struct Case {
    int language;
    std::vector<std::string> lines;
};

void PrintTo(const Case& c, std::ostream* os) {
    *os << "language " << c.language;
}

class AboutTextTest : public ::testing::TestWithParam<Case> {};

TEST_P(AboutTextTest, HasTheLinesOfItsLanguage) {
    const Case& c = GetParam();
    const std::string text = AboutText(c.language, kVersion, kHome);
    EXPECT_EQ(text.find('\n'), std::string::npos);
    ASSERT_GE(text.size(), 2u);
    EXPECT_EQ(text.substr(text.size() - 2), "\r\r");

    const std::vector<std::string> lines = Lines(text);
    ASSERT_EQ(lines.size(), c.lines.size()) << text;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string& want = c.lines[i];
        const std::string& got = lines[i];
        if (want == kMaker) {
            EXPECT_FALSE(got.empty()) << "line " << i + 1;
        } else if (want == kEmail) {
            EXPECT_EQ(got.rfind("      [", 0), 0u) << got;
            EXPECT_NE(got[6], ' ') << got;
            EXPECT_EQ(got.back(), ']') << got;
            EXPECT_NE(got.find('@'), std::string::npos) << got;
        } else if (want == kCredit) {
            EXPECT_NE(got.find('@'), std::string::npos) << got;
            EXPECT_EQ(got.back(), ']') << got;
        } else {
            EXPECT_EQ(got, want) << "line " << i + 1;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Languages, AboutTextTest,
    ::testing::Values(
        Case{1,
             {"Ardok Folimar verzija " + kVersion, "Ardok Upload Helper", "", kMaker, kEmail,
              kMaker, kMaker, "",
              "Čeprav je program zastonj, bom vesel vsakega tolarja, ki bi mi ga poslali, saj bo "
              "tako program lahko doživel še več dodatkov in novih verzij.",
              "", "Za podrobnosti poglejte na naslov " + kHome, ""}},
        Case{2, EnglishLines({})},
        Case{3,
             {"Ardok Folimar Version " + kVersion, "Ardok Upload Helper", "", kMaker, kEmail,
              kMaker, kMaker, kMaker, "", kCredit, "",
              "Dieses Programm ist kostenfrei, aber jeder Beitrag ist willkommen ",
              "und würde mir helfen mit nächsten Versionen des Programs.", "",
              "Sehen Sie " + kHome + " für weitere Informationen", ""}},
        Case{4, EnglishLines({kCredit, ""})}, Case{5, EnglishLines({kCredit, ""})},
        Case{9, EnglishLines({"OTHER versions by OTHER.", ""})},
        Case{0, EnglishLines({"OTHER versions by OTHER.", ""})},
        Case{-1, EnglishLines({"OTHER versions by OTHER.", ""})}));

TEST(AboutTextCreditTest, EachTranslationCreditsItsOwnTranslator) {
    const std::string spanish = AboutText(4, kVersion, kHome);
    const std::string portuguese = AboutText(5, kVersion, kHome);
    const std::string german = AboutText(3, kVersion, kHome);
    EXPECT_NE(Lines(spanish)[9], Lines(portuguese)[9]);
    EXPECT_NE(Lines(spanish)[9], Lines(german)[9]);
    for (int language = 1; language <= 5; ++language) {
        EXPECT_EQ(AboutText(language, kVersion, kHome).find("OTHER"), std::string::npos)
            << language;
    }
}

} // namespace
} // namespace ardok
