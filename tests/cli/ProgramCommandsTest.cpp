#include "ProgramCommands.h"

#include "ProgramVersion.h"

#include <gtest/gtest.h>

#include <fstream>
#include <new>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

namespace ardok {
namespace {

struct Case {
    std::vector<std::string> Words; // after the program name
    int Code;
    std::string Ran; // "window", "create a b", or empty for none
    std::string Out; // a part of stdout, or empty for none
    std::string Err; // a part of stderr, or empty for none
};

void PrintTo(const Case& c, std::ostream* os) {
    *os << "ardok-folimar";
    for (const std::string& word : c.Words)
        *os << ' ' << word;
}

class ProgramCommandsTest : public ::testing::TestWithParam<Case> {};

TEST_P(ProgramCommandsTest, PicksTheCommandOrSaysWhatIsWrong) {
    const Case& c = GetParam();
    std::string ran;
    auto record = [&ran](const std::string& name) {
        return [&ran, name](int argc, char** argv) {
            ran = name;
            for (int i = 0; i < argc; ++i)
                ran += std::string(" ") + argv[i];
            return 7;
        };
    };
    const std::vector<ProgramCommand> commands = {
        {"", "ardok-folimar", "open the window", record("window")},
        {"create", "ardok-folimar create [OPTIONS] FOLDER", "write a gallery", record("create")},
    };
    std::vector<std::string> words = c.Words;
    words.insert(words.begin(), "ardok-folimar");
    std::vector<char*> argv;
    for (std::string& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    std::ostringstream out;
    std::ostringstream err;

    const int code =
        RunProgramCommands(commands, static_cast<int>(words.size()), argv.data(), out, err);

    EXPECT_EQ(code, c.Code);
    EXPECT_EQ(ran, c.Ran);
    if (c.Out.empty())
        EXPECT_EQ(out.str(), "");
    else
        EXPECT_NE(out.str().find(c.Out), std::string::npos) << out.str();
    if (c.Err.empty())
        EXPECT_EQ(err.str(), "");
    else
        EXPECT_NE(err.str().find(c.Err), std::string::npos) << err.str();
}

INSTANTIATE_TEST_SUITE_P(
    Words, ProgramCommandsTest,
    ::testing::Values(
        Case{{}, 7, "window", "", ""},
        Case{{"create", "--title", "x", "folder"}, 7, "create --title x folder", "", ""},
        // create's own --help and --version belong to create.
        Case{{"create", "--help"}, 7, "create --help", "", ""},
        Case{{"--help"}, 0, "", "ardok-folimar create [OPTIONS] FOLDER", ""},
        Case{{"-h"}, 0, "", "open the window", ""},
        Case{{"--version"}, 0, "", std::string("ardok-folimar ") + kProgramVersion + "\n", ""},
        Case{{"upload"}, 2, "", "", "unknown command 'upload'"},
        Case{{"--frobnicate"}, 2, "", "", "unknown option '--frobnicate'"},
        Case{{"Create"}, 2, "", "", "Try 'ardok-folimar --help'."}));

#ifndef _WIN32
TEST(ProgramCommandsTest, HelpAndVersionThatCannotBePrintedExitOne) {
    const std::vector<ProgramCommand> commands = {
        {"", "ardok-folimar", "open the window", nullptr}};
    for (std::string word : {"--help", "--version"}) {
        std::string name = "ardok-folimar";
        char* argv[] = {name.data(), word.data(), nullptr};
        std::ofstream full("/dev/full");
        ASSERT_TRUE(full.is_open());
        std::ostringstream err;
        EXPECT_EQ(RunProgramCommands(commands, 2, argv, full, err), 1) << word;
        EXPECT_EQ(err.str(), "ardok-folimar: cannot write to standard output: No space left on "
                             "device\n");
    }
}
#endif

// A failure no command caught reaches the user in words meant for them.
TEST(ProgramCommandsTest, WhatACommandLetsEscapeIsToldPlainly) {
    const std::vector<ProgramCommand> commands = {
        {"", "ardok-folimar", "open the window",
         [](int, char**) -> int { throw std::bad_alloc(); }},
        {"create", "ardok-folimar create", "write", [](int, char**) -> int {
             std::vector<int> none;
             return none.at(1);
         }}};
    for (std::string word : {"", "create"}) {
        std::string name = "ardok-folimar";
        char* argv[] = {name.data(), word.data(), nullptr};
        std::ostringstream out, err;
        EXPECT_EQ(RunProgramCommands(commands, word.empty() ? 1 : 2, argv, out, err), 1);
        EXPECT_EQ(err.str(), word.empty() ? "ardok-folimar: not enough memory\n"
                                          : "ardok-folimar: the program met an internal error\n");
    }
}

TEST(ProgramHelpText, ListsEveryCommandWithItsSummary) {
    const std::vector<ProgramCommand> commands = {
        {"", "ardok-folimar", "open the window", nullptr},
        {"create", "ardok-folimar create FOLDER", "write a gallery", nullptr},
        {"upload", "ardok-folimar upload HOST", "send a gallery", nullptr},
    };
    const std::string text = ProgramHelpText(commands);
    for (const char* part : {"ardok-folimar  ", "open the window", "ardok-folimar create FOLDER",
                             "write a gallery", "ardok-folimar upload HOST", "send a gallery",
                             "--version", "'ardok-folimar upload --help'"})
        EXPECT_NE(text.find(part), std::string::npos) << part << "\n" << text;
}

} // namespace
} // namespace ardok
