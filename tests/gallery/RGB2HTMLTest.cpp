#include "RGB2HTML.h"

#include <gtest/gtest.h>

#include <ostream>

namespace ardok {
namespace {

struct ColorCase {
    std::uint32_t value;
    const char* code;
};

void PrintTo(const ColorCase& c, std::ostream* os) {
    *os << c.value;
}

class RGB2HTMLTest : public ::testing::TestWithParam<ColorCase> {};

TEST_P(RGB2HTMLTest, GivesRedGreenBlueInUpperCase) {
    EXPECT_EQ(RGB2HTML(GetParam().value), GetParam().code);
}

INSTANTIATE_TEST_SUITE_P(DialogValues, RGB2HTMLTest,
                         ::testing::Values(ColorCase{0, "000000"},        // black
                                           ColorCase{255, "FF0000"},      // pure red
                                           ColorCase{11796479, "FFFFB3"}, // page default
                                           ColorCase{0x123456, "563412"}, // byte order
                                           ColorCase{16711680, "0000FF"}, // pure blue
                                           ColorCase{0x00FF00, "00FF00"}, // pure green
                                           ColorCase{0x0A0B0C, "0C0B0A"}, // low digits kept
                                           ColorCase{0xFFFFFF, "FFFFFF"}));

} // namespace
} // namespace ardok
