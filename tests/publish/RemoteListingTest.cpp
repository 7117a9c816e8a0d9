#include "RemoteListing.h"

#include <gtest/gtest.h>

namespace ardok {
namespace {

TEST(ParseListingLine, TakesTheRestOfTheLineAfterTheEighthField) {
    struct Case {
        const char* line;
        const char* name; // nullptr: no entry
        bool folder;
    };
    const Case cases[] = {
        {"drwxr-xr-x 2 web web 512 Jan 5 12:00 photos", "photos", true},
        {"-rw-r--r-- 1 web web 900 Jan 5 12:00 index.html", "index.html", false},
        {"drwxr-xr-x   2 web   web      512 Jan  5 12:00 my photos", "my photos", true},
        {"  -rw-r--r-- 1 web web 900 Jan 5 2020   two  spaces", "two  spaces", false},
        {"lrwxrwxrwx 1 web web 7 Jan 5 12:00 latest -> photos", "latest", false},
        {"-rw-r--r-- 1 web web 7 Jan 5 12:00 a -> b.txt", "a -> b.txt", false},
        {"Drwxr-xr-x 2 web web 512 Jan 5 12:00 upper", "upper", false},
        {"total 12", nullptr, false},
        {"drwxr-xr-x 2 web web 512 Jan 5 12:00", nullptr, false},
        {"drwxr-xr-x 2 web web 512 Jan 5 12:00   ", nullptr, false},
        {"drwxr-xr-x\t2 web web 512 Jan 5 12:00 tabbed", nullptr, false},
        {"", nullptr, false},
    };
    for (const Case& c : cases) {
        const auto entry = ParseListingLine(QString::fromUtf8(c.line));
        if (c.name == nullptr) {
            EXPECT_FALSE(entry.has_value()) << c.line;
            continue;
        }
        ASSERT_TRUE(entry.has_value()) << c.line;
        EXPECT_EQ(entry->Name, QString::fromUtf8(c.name)) << c.line;
        EXPECT_EQ(entry->IsFolder, c.folder) << c.line;
    }
}

TEST(IsUnsafeFtpName, RefusesLineBreaksAndNul) {
    EXPECT_FALSE(IsUnsafeFtpName(QStringLiteral("my photos/čebela.jpg")));
    EXPECT_TRUE(IsUnsafeFtpName(QStringLiteral("a\r\nDELE b")));
    EXPECT_TRUE(IsUnsafeFtpName(QStringLiteral("a\nb")));
    EXPECT_TRUE(IsUnsafeFtpName(QString(QStringLiteral("a")) + QChar(0)));
}

} // namespace
} // namespace ardok
