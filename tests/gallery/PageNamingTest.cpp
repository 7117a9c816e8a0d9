#include "PageNaming.h"

#include <gtest/gtest.h>

#include <ostream>

#include <string>
#include <vector>

namespace ardok {
namespace {

struct NumberingCase {
    int count;
    std::vector<std::pair<int, const char*>> numbers; // k -> PageNumber(k)
};

void PrintTo(const NumberingCase& c, std::ostream* os) {
    *os << c.count << " pictures";
}

class PageNumberTest : public ::testing::TestWithParam<NumberingCase> {};

TEST_P(PageNumberTest, PadsOnlySingleDigitsOfTenOrMore) {
    for (const auto& [k, expected] : GetParam().numbers)
        EXPECT_EQ(PageNumber(k, GetParam().count), expected)
            << "k=" << k << " of " << GetParam().count;
}

INSTANTIATE_TEST_SUITE_P(
    Counts, PageNumberTest,
    ::testing::Values(
        NumberingCase{1, {{1, "1"}}}, NumberingCase{9, {{1, "1"}, {5, "5"}, {9, "9"}}},
        NumberingCase{10, {{1, "01"}, {9, "09"}, {10, "10"}}},
        NumberingCase{12, {{1, "01"}, {3, "03"}, {9, "09"}, {10, "10"}, {12, "12"}}},
        NumberingCase{150,
                      {{1, "01"}, {9, "09"}, {10, "10"}, {99, "99"}, {100, "100"}, {150, "150"}}}));

TEST(PageFileNameTest, PicturePagesAndIndexShareTheBaseName) {
    EXPECT_EQ(PicturePageFileName("untitled", 3, 12), "untitled03.html");
    EXPECT_EQ(PicturePageFileName("untitled", 3, 9), "untitled3.html");
    EXPECT_EQ(PicturePageFileName("untitled", 1, 1), "untitled1.html");
    EXPECT_EQ(IndexPageFileName("untitled"), "untitled.html");
    // An empty base name leaves the numbers alone.
    EXPECT_EQ(PicturePageFileName("", 2, 5), "2.html");
    EXPECT_EQ(IndexPageFileName(""), ".html");
}

struct SizeCase {
    std::uint64_t bytes;
    std::uint64_t kilobytes;
};

void PrintTo(const SizeCase& c, std::ostream* os) {
    *os << c.bytes << " bytes";
}

class SizeKBTest : public ::testing::TestWithParam<SizeCase> {};

TEST_P(SizeKBTest, RoundsHalvesToEven) {
    EXPECT_EQ(SizeKB(GetParam().bytes), GetParam().kilobytes);
}

INSTANTIATE_TEST_SUITE_P(
    Bytes, SizeKBTest,
    ::testing::Values(SizeCase{0, 0}, SizeCase{511, 0}, SizeCase{512, 0}, SizeCase{513, 1},
                      SizeCase{1024, 1}, SizeCase{1536, 2}, SizeCase{2560, 2}, SizeCase{3584, 4},
                      SizeCase{45 * 1024, 45},
                      SizeCase{5ull * 1024 * 1024 * 1024 + 512, 5ull * 1024 * 1024}));

} // namespace
} // namespace ardok
