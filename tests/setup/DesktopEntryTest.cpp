#include "DesktopEntry.h"

#include "DesktopEntryTestSupport.h"
#include "TempSettingsHome.h"

#include <gtest/gtest.h>

namespace ardok {
namespace {

struct QuoteCase {
    const char* Argument;
    const char* Quoted;
};

void PrintTo(const QuoteCase& c, std::ostream* out) {
    *out << c.Argument;
}

class ExecQuoting : public ::testing::TestWithParam<QuoteCase> {};

TEST_P(ExecQuoting, QuotesReservedCharacters) {
    EXPECT_EQ(QuoteExecArgument(GetParam().Argument), GetParam().Quoted);
}

INSTANTIATE_TEST_SUITE_P(
    Arguments, ExecQuoting,
    ::testing::Values(QuoteCase{"/usr/bin/ardok-folimar", "/usr/bin/ardok-folimar"},
                      QuoteCase{"/home/ana/Ardok Folimar 0.9/ardok-folimar",
                                "\"/home/ana/Ardok Folimar 0.9/ardok-folimar\""},
                      QuoteCase{"/a/$HOME/x", "\"/a/\\$HOME/x\""},
                      QuoteCase{"/a/say \"hi\"/x", "\"/a/say \\\"hi\\\"/x\""},
                      QuoteCase{"/a/back\\slash", "\"/a/back\\\\slash\""},
                      QuoteCase{"/a/100%/x", "/a/100%%/x"},
                      QuoteCase{"/a/it's/x", "\"/a/it's/x\""}));

using DesktopEntryFile = test::TempSettingsHome;

// Paths a user may well install into; each entry must be valid and start that very file.
TEST_F(DesktopEntryFile, IsValidAndStartsTheProgramWhateverItsPath) {
    for (const char* folder :
         {"plain", "Ardok Folimar 0.9", "a $b `c` \"d\" \\e 100% it's (x)", "Slike č š ž"}) {
        SCOPED_TRACE(folder);
        const std::string program = (Root() / folder / "ardok-folimar").string();
        const std::string path = (Root() / "Ardok Folimar 0.9.desktop").string();
        const std::string text =
            DesktopEntryText({"Ardok Folimar 0.9", "Make a gallery", program, "", "ardok-folimar"});
        WriteAll(path, text);

        const auto [status, output] = test::ValidateDesktopEntry(path);
        EXPECT_EQ(status, 0) << output;
        EXPECT_EQ(output, "");
        const auto keys = test::DesktopEntryKeys(text);
        EXPECT_EQ(test::ExecProgram(keys.at("Exec")), program);
        EXPECT_EQ(keys.at("Name"), "Ardok Folimar 0.9");
        EXPECT_EQ(keys.at("Icon"), "ardok-folimar");
    }
}

} // namespace
} // namespace ardok
