#include "SetupPaths.h"

#include "TempSettingsHome.h"

#include <gtest/gtest.h>

namespace ardok {
namespace {

struct JoinCase {
    const char* Folder;
    const char* Expected;
};

void PrintTo(const JoinCase& c, std::ostream* out) {
    *out << '"' << c.Folder << '"';
}

class TargetFolder : public ::testing::TestWithParam<JoinCase> {};

TEST_P(TargetFolder, HasOneSeparatorBeforeTheName) {
    EXPECT_EQ(TargetFolderFor(GetParam().Folder, "Ardok Folimar 0.9"), GetParam().Expected);
}

INSTANTIATE_TEST_SUITE_P(Folders, TargetFolder,
                         ::testing::Values(JoinCase{"/", "/Ardok Folimar 0.9"},
                                           JoinCase{"/home/ana", "/home/ana/Ardok Folimar 0.9"},
                                           JoinCase{"/home/ana/", "/home/ana/Ardok Folimar 0.9"},
                                           JoinCase{"", "Ardok Folimar 0.9"}));

TEST(SetupPaths, SplitsFolderAndFileName) {
    EXPECT_EQ(FolderOf("/usr/bin/ardok-folimar"), "/usr/bin");
    EXPECT_EQ(FileNameOf("/usr/bin/ardok-folimar"), "ardok-folimar");
    EXPECT_EQ(FolderOf("/ardok-folimar"), "/");
    EXPECT_EQ(FolderOf("ardok-folimar"), "");
}

using ProgramFiles = test::TempSettingsHome;

TEST_F(ProgramFiles, AreFoundBesideTheProgramFirstThenInTheDataFolder) {
    const auto bin = Root() / "prefix" / "bin";
    const auto data = Root() / "prefix" / "share" / "ardok-folimar";
    WriteAll(data / "qz_eng.hlp", "shared");
    WriteAll(data / "readme.txt", "shared");
    WriteAll(bin / "readme.txt", "beside");

    EXPECT_EQ(FindProgramFile(bin.string(), "readme.txt"), (bin / "readme.txt").string());
    EXPECT_EQ(FindProgramFile(bin.string(), "qz_eng.hlp"), (data / "qz_eng.hlp").string());
    // In neither place: the path beside the program, which a copy passes over.
    EXPECT_EQ(FindProgramFile(bin.string(), "qz_deu.hlp"), (bin / "qz_deu.hlp").string());
}

} // namespace
} // namespace ardok
