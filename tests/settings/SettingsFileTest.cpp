#include "SettingsFile.h"

#include <gtest/gtest.h>

#include <string>

using namespace std::string_literals;

namespace ardok {
namespace {

using namespace settings_internal;

std::string AllBytes() {
    std::string bytes;
    for (int b = 0; b < 256; ++b)
        bytes += static_cast<char>(b);
    return bytes;
}

struct RoundTripCase {
    const char* Label;
    std::string Name;
    StoredValue Value;
};

class SettingsFileRoundTrip : public ::testing::TestWithParam<RoundTripCase> {};

// Whatever the store holds must come back byte for byte after a write and a read.
TEST_P(SettingsFileRoundTrip, KeepsNameTypeAndBytes) {
    const RoundTripCase& c = GetParam();
    SettingsFile file;
    file.Set("before", StoredValue{kTypeText, "x\0"s});
    file.Set(c.Name, c.Value);
    file.Set("after", StoredValue{kTypeText, "y\0"s});

    const std::string text = file.Format("Software\\Brenvale\\Ardok Folimar");
    const auto parsed = SettingsFile::Parse(text);
    ASSERT_TRUE(parsed) << text;
    ASSERT_EQ(parsed->Entries().size(), 3u) << text;
    EXPECT_EQ(parsed->Entries()[1].Name, c.Name);
    EXPECT_EQ(parsed->Entries()[1].Value, c.Value) << text;
    EXPECT_EQ(parsed->Entries()[2].Value.Data, "y\0"s);
}

INSTANTIATE_TEST_SUITE_P(
    Values, SettingsFileRoundTrip,
    ::testing::Values(
        RoundTripCase{"HelperText", "naslov.naslov", {kTypeText, "Moja galerija\0\0"s}},
        RoundTripCase{"HelperInteger", "left", {kTypeText, "146\0"s}},
        RoundTripCase{"CentralEuropean", "title", {kTypeText, "Čšž čšž Đ ß €\0\0"s}},
        RoundTripCase{"QuotesBackslashes", "a\"b\\c", {kTypeText, "\"C:\\Photos\\\" \\\\x\0\0"s}},
        RoundTripCase{"LineBreaks", "line\nname\r", {kTypeText, "one\ntwo\r\nthree\t\0\0"s}},
        RoundTripCase{"AllBytesText", AllBytes(), {kTypeText, AllBytes() + '\0'}},
        RoundTripCase{"AllBytesBinary", "bin", {kTypeBinary, AllBytes()}},
        RoundTripCase{"InvalidUtf8", "latin2 \xe8\xb9", {kTypeText, "\xe8\x9a\xbe\xc3\0\0"s}},
        RoundTripCase{"CommentLikeText", "#;[x]", {kTypeText, "; # = \"\0"s}},
        RoundTripCase{"EmptyName", "", {kTypeText, "default\0"s}},
        RoundTripCase{"EmptyText", "empty", {kTypeText, "\0"s}},
        RoundTripCase{"TextWithoutData", "nothing", {kTypeText, ""}},
        RoundTripCase{"TextWithoutNul", "bare", {kTypeText, "abc"}},
        RoundTripCase{"SpacesKept", "  spaced  ", {kTypeText, "  x  \0"s}},
        RoundTripCase{"ExpandText", "path", {kTypeExpandText, "%HOME%\\x\0"s}},
        RoundTripCase{"ExpandWithoutNul", "path2", {kTypeExpandText, "%X%"}},
        RoundTripCase{"Dword", "n", {kTypeDword, "\x92\0\0\0"s}},
        RoundTripCase{"MultiText", "multi", {7, "a\0b\0\0"s}},
        RoundTripCase{"LargestType", "odd", {0xFFFFFFFFu, ""}}),
    [](const auto& info) { return std::string(info.param.Label); });

// Values written by the helpers must be readable and editable by hand.
TEST(SettingsFileFormat, WritesTextsAsPlainText) {
    SettingsFile file;
    file.Set("left", StoredValue{kTypeText, "146\0"s});
    file.Set("prisoten", StoredValue{kTypeText, "ja\0\0"s});
    file.Set("naslov.naslov", StoredValue{kTypeText, "Čšž \"Bled\" C:\\x\0\0"s});
    file.Set("path", StoredValue{kTypeExpandText, "%HOME%\0"s});
    file.Set("n", StoredValue{kTypeDword, "\x92\0\0\0"s});
    file.Set("bad", StoredValue{kTypeText, "\xe8\0"s});

    EXPECT_EQ(file.Format("Software\\Brenvale\\Ardok Folimar"),
              "; HKEY_CURRENT_USER\\Software\\Brenvale\\Ardok Folimar\n"
              "\"left\"=\"146\"\n"
              "\"prisoten\"=\"ja\\0\"\n"
              "\"naslov.naslov\"=\"Čšž \\\"Bled\\\" C:\\\\x\\0\"\n"
              "\"path\"=expand:\"%HOME%\"\n"
              "\"n\"=hex(4):92,00,00,00\n"
              "\"bad\"=\"\\xe8\"\n");
}

TEST(SettingsFileFormat, ReadsHandEditedFiles) {
    const auto file = SettingsFile::Parse("# edited by hand\r\n"
                                          "\r\n"
                                          "   ; indented comment\n"
                                          "  \"left\" =  \"200\"  \r\n"
                                          "\"raw\"=\"\xe8\t\x01\"\n"
                                          "\"bytes\"=hex(3): 0A , ff\n"
                                          "\"none\"=hex(3):\n"
                                          "\"last\"=\"no newline at the end\"");
    ASSERT_TRUE(file);
    ASSERT_EQ(file->Entries().size(), 5u);
    EXPECT_EQ(*file->Find("left"), (StoredValue{kTypeText, "200\0"s}));
    EXPECT_EQ(*file->Find("raw"), (StoredValue{kTypeText, "\xe8\t\x01\0"s}));
    EXPECT_EQ(*file->Find("bytes"), (StoredValue{kTypeBinary, "\x0a\xff"s}));
    EXPECT_EQ(*file->Find("none"), (StoredValue{kTypeBinary, ""}));
    EXPECT_EQ(file->Find("last")->Data, "no newline at the end\0"s);
}

// A line that follows no form is skipped; the lines around it still count, and
// the skipped line stays in the written file as a comment.
TEST(SettingsFileFormat, SkipsMalformedLinesKeepingTheRest) {
    for (const char* line : {
             "left=146",                 // unquoted name
             "\"left\"",                 // no value
             "\"left\"=146",             // unquoted value
             "\"left\"=\"146",           // unterminated text
             "\"left\"=\"1\\q\"",        // unknown escape
             "\"left\"=\"1\\x4\"",       // short byte escape
             "\"left\"=\"1\\",           // escape at the end
             "\"left\"=\"1\" trailing",  // text after the value
             "\"left\"=text:\"1\"",      // unknown prefix
             "\"n\"=hex(4):9",           // half a byte
             "\"n\"=hex(4):00,",         // dangling comma
             "\"n\"=hex(4):00 01",       // missing comma
             "\"n\"=hex(x):00",          // type not a number
             "\"n\"=hex(4294967296):00", // type beyond 32 bits
             "\"n\"=hex():00",           // no type
             "[Software\\Brenvale]",     // section lines are not part of the format
         }) {
        const std::string text = "\"good\"=\"1\"\n"s + line + "\n\"after\"=\"2\"\n";
        const auto file = SettingsFile::Parse(text);
        ASSERT_TRUE(file) << line;
        EXPECT_EQ(file->SkippedLines(), std::vector<std::string>{line});
        ASSERT_EQ(file->Entries().size(), 2u) << line;
        EXPECT_EQ(file->Find("good")->Data, "1\0"s);
        EXPECT_EQ(file->Find("after")->Data, "2\0"s);
        EXPECT_EQ(file->Format("K"), "; HKEY_CURRENT_USER\\K\n; not understood: "s + line +
                                         "\n\"good\"=\"1\"\n\"after\"=\"2\"\n");
    }
}

TEST(SettingsFileFormat, KeepsCommentsAndAcceptsAByteOrderMark) {
    const auto file = SettingsFile::Parse("\xEF\xBB\xBF; HKEY_CURRENT_USER\\Old\r\n"
                                          "# mine\r\n"
                                          "\"left\"=\"1\"\r\n");
    ASSERT_TRUE(file);
    EXPECT_TRUE(file->SkippedLines().empty());
    EXPECT_EQ(file->Find("left")->Data, "1\0"s);
    // The key comment is written afresh; the user's comment stays.
    EXPECT_EQ(file->Format("New"), "; HKEY_CURRENT_USER\\New\n# mine\n\"left\"=\"1\"\n");
    const auto again = SettingsFile::Parse(file->Format("New"));
    ASSERT_TRUE(again);
    EXPECT_EQ(again->Format("New"), file->Format("New"));
}

TEST(SettingsFileFormat, RefusesWhatIsNoTextAtAll) {
    for (const std::string& text : {
             "\"good\"=\"1\"\n\x7f"
             "ELF\x01\x01\x00\x00"s,                  // some binary file
             "\"good\"=\"1\"\n\0\0\0\0"s,             // zeros after a crash
             "\"good\"=\"1\"\nGIF89a\x01\x02\x03\n"s, // control bytes outside values
         })
        EXPECT_FALSE(SettingsFile::Parse(text)) << text;
}

TEST(SettingsFileFormat, NamesIgnoreAsciiCaseOnly) {
    SettingsFile file;
    file.Set("FTPleft", StoredValue{kTypeText, "84\0"s});
    file.Set("ftpLEFT", StoredValue{kTypeText, "90\0"s});
    file.Set("Čas", StoredValue{kTypeText, "1\0"s});

    ASSERT_EQ(file.Entries().size(), 2u);
    EXPECT_EQ(file.Entries()[0].Name, "FTPleft"); // the first spelling stays
    EXPECT_EQ(file.Find("ftpleft")->Data, "90\0"s);
    EXPECT_NE(file.Find("ČAS"), nullptr);
    EXPECT_EQ(file.Find("čas"), nullptr); // non-ASCII letters are not folded
}

TEST(SettingsFileFormat, LaterDuplicateWins) {
    const auto file = SettingsFile::Parse("\"Left\"=\"1\"\n\"top\"=\"2\"\n\"LEFT\"=\"3\"\n");
    ASSERT_TRUE(file);
    ASSERT_EQ(file->Entries().size(), 2u);
    EXPECT_EQ(file->Entries()[0].Name, "Left");
    EXPECT_EQ(file->Entries()[0].Value.Data, "3\0"s);
}

} // namespace
} // namespace ardok
