#include "PackagedProgram.h"

#include "TempSettingsHome.h"

#include <gtest/gtest.h>

namespace ardok {
namespace {

using PackagedProgram = test::TempSettingsHome;

TEST_F(PackagedProgram, NeedsTheProgramUnderThePrefixAndThePackagesEntry) {
    const auto prefix = Root() / "usr";
    WriteAll(prefix / "bin/ardok-folimar", "program");
    WriteAll(Root() / "usr-local/bin/ardok-folimar", "program");
    WriteAll(Root() / "usrx/bin/ardok-folimar", "program");
    const std::string program = (prefix / "bin/ardok-folimar").string();

    EXPECT_FALSE(IsPackagedProgram(program, prefix.string())) << "no desktop entry yet";

    WriteAll(prefix / "share/applications/ardok-folimar.desktop", "[Desktop Entry]\n");
    struct Case {
        std::string Program;
        std::string Prefix;
        bool Packaged;
    };
    for (const Case& c : {
             Case{program, prefix.string(), true},
             Case{program, prefix.string() + "/", true},
             Case{(prefix / "bin/../bin/ardok-folimar").string(), prefix.string(), true},
             Case{(Root() / "usrx/bin/ardok-folimar").string(), prefix.string(), false},
             Case{(Root() / "usr-local/bin/ardok-folimar").string(), prefix.string(), false},
             Case{program, "", false},
         }) {
        EXPECT_EQ(IsPackagedProgram(c.Program, c.Prefix), c.Packaged)
            << c.Program << " in " << c.Prefix;
    }
}

} // namespace
} // namespace ardok
