#include "FtpReply.h"

#include <gtest/gtest.h>

#include <vector>

namespace ardok {
namespace {

std::vector<FtpReply> ParseAll(FtpReplyParser& parser, const QByteArray& bytes) {
    std::vector<FtpReply> replies;
    // Byte by byte, so a reply split anywhere is still read whole.
    for (char c : bytes) {
        parser.Append(QByteArray(1, c));
        while (auto reply = parser.Next())
            replies.push_back(*reply);
    }
    return replies;
}

TEST(FtpReplyParser, MultiLineRepliesEndOnlyAtTheirCodeAndASpace) {
    FtpReplyParser parser;
    const auto replies = ParseAll(parser, "220-Welcome\r\n"
                                          "220-more\r\n"
                                          "220x no end\r\n"
                                          "230 another code, still text\r\n"
                                          " 220 indented, still text\r\n"
                                          "220 Ready\r\n"
                                          "150 Opening\n"
                                          "226 Done\r\n");
    ASSERT_FALSE(parser.Failed()) << parser.Fault().toStdString();
    ASSERT_EQ(replies.size(), 3u);
    EXPECT_EQ(replies[0].Code, 220);
    EXPECT_EQ(replies[0].Lines.size(), 6);
    EXPECT_EQ(replies[0].Lines.last(), "220 Ready");
    EXPECT_TRUE(replies[1].IsPreliminary());
    EXPECT_EQ(replies[2].Text(), "226 Done");
}

TEST(FtpReplyParser, FaultsCloseTheStream) {
    struct Case {
        const char* name;
        QByteArray bytes;
    };
    const Case cases[] = {
        {"a line over 64 KiB without its end", "250 " + QByteArray(65 * 1024, 'x')},
        {"a line over 64 KiB with its end", "250 " + QByteArray(65 * 1024, 'x') + "\r\n"},
        {"more than 10000 lines", "250-a\r\n" + QByteArray("x\r\n").repeated(10001) + "250 b\r\n"},
        {"more than 1 MiB in few lines",
         "220-a\r\n" + (QByteArray(8 * 1024, 'x') + "\r\n").repeated(129) + "220 b\r\n"},
        {"a line that is no reply", "hello\r\n"},
    };
    for (const Case& c : cases) {
        FtpReplyParser parser;
        parser.Append(c.bytes);
        while (parser.Next()) {
        }
        EXPECT_TRUE(parser.Failed()) << c.name;
    }
}

// A reply just under the byte limit is read whole, however it arrives.
TEST(FtpReplyParser, AReplyOfAlmostOneMebibyteIsRead) {
    const QByteArray line = QByteArray(8 * 1024 - 2, 'x') + "\r\n";
    const QByteArray reply = "220-a\r\n" + line.repeated(127) + "220 b\r\n";
    ASSERT_LT(reply.size(), 1024 * 1024);
    FtpReplyParser parser;
    parser.Append(reply);
    const auto read = parser.Next();
    ASSERT_TRUE(read.has_value()) << parser.Fault().toStdString();
    EXPECT_EQ(read->Lines.size(), 129);
}

} // namespace
} // namespace ardok
