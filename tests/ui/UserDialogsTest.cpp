#include "UserDialogs.h"

#include <gtest/gtest.h>

#include <ostream>

namespace ardok {
namespace {

struct ErrorTextCase {
    const char* Name;
    const char* Text;
    const char* Shown;
};

void PrintTo(const ErrorTextCase& c, std::ostream* out) {
    *out << c.Name;
}

class GeneralErrorTextTest : public ::testing::TestWithParam<ErrorTextCase> {};

TEST_P(GeneralErrorTextTest, AddsFullStopUnlessLastCharacterSortsAtOrBelowIt) {
    EXPECT_EQ(GeneralErrorText(QString::fromUtf8(GetParam().Text)),
              QString::fromUtf8(GetParam().Shown));
}

INSTANTIATE_TEST_SUITE_P(
    Endings, GeneralErrorTextTest,
    ::testing::Values(
        ErrorTextCase{"Empty", "", "."}, ErrorTextCase{"Letter", "Disk full", "Disk full."},
        ErrorTextCase{"FullStop", "Done.", "Done."}, ErrorTextCase{"Exclamation", "Oops!", "Oops!"},
        ErrorTextCase{"Comma", "a,", "a,"}, ErrorTextCase{"Dash", "a-", "a-"},
        ErrorTextCase{"Blank", "ends in blank ", "ends in blank "},
        ErrorTextCase{"Bracket", "(code 5)", "(code 5)"}, ErrorTextCase{"Slash", "a/", "a/."},
        ErrorTextCase{"Colon", "Path C:", "Path C:."},
        ErrorTextCase{"Digit", "Error 42", "Error 42."},
        ErrorTextCase{"NonAscii", "končno č", "končno č."}),
    [](const ::testing::TestParamInfo<ErrorTextCase>& info) { return info.param.Name; });

} // namespace
} // namespace ardok
