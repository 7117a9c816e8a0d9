#include "StringTable.h"
#include "TextNumbers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ardok {
namespace {

// Every number a block holds, read by the program or not.
std::vector<int> BlockLayout() {
    std::vector<int> numbers = {0, 1, 100, 200, 300, 400, 500, 600, 700};
    auto addRange = [&numbers](int first, int last) {
        for (int n = first; n <= last; ++n) {
            numbers.push_back(n);
        }
    };
    addRange(101, 116);
    addRange(201, 202);
    addRange(301, 307);
    addRange(351, 352);
    addRange(401, 404);
    addRange(510, 513);
    addRange(520, 525);
    numbers.insert(numbers.end(), {531, 540, 541, 549, 550, 551, 552, 559});
    addRange(601, 609);
    addRange(701, 705);
    addRange(790, 793);
    addRange(text::kThumbnailsOnIndex, text::kThumbnailsNotMade);
    addRange(text::kPageLanguage, text::kDateTakenPattern);
    return numbers;
}

TEST(StringTableTest, EveryBlockHoldsTheWholeLayoutButSpanishHasNo525) {
    for (int language = 1; language <= 5; ++language) {
        for (const int n : BlockLayout()) {
            const int id = language * 1000 + n;
            if (id == 4525) {
                EXPECT_FALSE(LookupString(id).has_value());
            } else {
                ASSERT_TRUE(LookupString(id).has_value()) << id;
                EXPECT_FALSE(LookupString(id)->empty()) << id;
            }
        }
    }
}

TEST(StringTableTest, IdsOutsideTheBlocksAreNotHeld) {
    for (const int id : {-1101, -1, 0, 101, 999, 1002, 1117, 2999, 4525, 5999, 6000, 6101, 7101}) {
        EXPECT_FALSE(LookupString(id).has_value()) << id;
    }
}

TEST(StringTableTest, BlockHeadersAndSeparators) {
    EXPECT_EQ(LookupString(1001), "Slovenski");
    EXPECT_EQ(LookupString(4001), "Španski");
    for (int language = 1; language <= 5; ++language) {
        const int base = language * 1000;
        EXPECT_EQ(LookupString(base)->front(), '%');
        EXPECT_NE(LookupString(base + 100)->find("Interfejs"), std::string_view::npos);
        EXPECT_NE(LookupString(base + 200)->find("Right click"), std::string_view::npos);
        EXPECT_NE(LookupString(base + 300)->find("HTML"), std::string_view::npos);
        EXPECT_NE(LookupString(base + 400)->find("Error mesidzi"), std::string_view::npos);
        EXPECT_NE(LookupString(base + 500)->find("Meni"), std::string_view::npos);
        EXPECT_NE(LookupString(base + 600)->find("FTP"), std::string_view::npos);
        EXPECT_NE(LookupString(base + 700)->find("Options"), std::string_view::npos);
    }
}

// The Spanish and Portuguese letters were once stored in the wrong code page.
TEST(StringTableTest, SpanishAndPortugueseCarryTheirOwnLetters) {
    for (const int language : {4, 5}) {
        for (int n = 0; n < 1000; ++n) {
            const auto text = LookupString(language * 1000 + n);
            if (!text) {
                continue;
            }
            for (const char* wrong : {"ń", "ę", "ă", "Ń", "Ę", "Ă"}) {
                EXPECT_EQ(text->find(wrong), std::string_view::npos)
                    << language * 1000 + n << ": " << *text;
            }
        }
    }
    EXPECT_EQ(LookupString(4000), "%%%%%%%%%%%%%%%%%%%% Español");
    EXPECT_EQ(LookupString(4524), "Español");
    EXPECT_EQ(LookupString(5000), "%%%%%%%%%%%%%%%%%%%% Português");
    EXPECT_EQ(LookupString(5525), "Português");
}

// The pages name their language by its tag; a tag that is not the block's own
// would have browsers hyphenate and read the pages in another language.
TEST(StringTableTest, EachBlockTagsPagesWithItsOwnLanguage) {
    const char* const tags[] = {"sl", "en", "de", "es", "pt"};
    for (int language = 1; language <= 5; ++language)
        EXPECT_EQ(LookupString(language * 1000 + text::kPageLanguage), tags[language - 1]);
}

} // namespace
} // namespace ardok
