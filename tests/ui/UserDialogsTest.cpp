#include "UserDialogs.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <new>
#include <ostream>
#include <stdexcept>
#include <system_error>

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

// A failure that escapes a window's handler is shown in the user's words, never
// in the library's wording meant for programmers.
TEST(GeneralErrorTextOfExceptions, ShowsTheUsersWordingOfEachKind) {
    const std::filesystem::filesystem_error file(
        "filesystem error: cannot copy", "/pictures/a.jpg",
        std::make_error_code(std::errc::no_space_on_device));
    EXPECT_EQ(GeneralErrorText(file),
              QString::fromStdString("/pictures/a.jpg: " +
                                     std::make_error_code(std::errc::no_space_on_device).message() +
                                     "."));
    EXPECT_EQ(GeneralErrorText(std::bad_alloc()), "not enough memory.");
    EXPECT_EQ(GeneralErrorText(std::length_error("vector::_M_default_append")),
              "the program met an internal error.");
    EXPECT_EQ(GeneralErrorText(std::runtime_error("the folder is not there")),
              "the folder is not there.");
}

} // namespace
} // namespace ardok
