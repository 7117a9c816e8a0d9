#include "FtpEndpoint.h"

#include <gtest/gtest.h>

namespace ardok {
namespace {

TEST(ParseFtpEndpoint, ReadsHostAndPort) {
    struct Case {
        const char* typed;
        const char* host; // nullptr: refused
        quint16 port;
    };
    const Case cases[] = {
        {"ftp.example.org", "ftp.example.org", 21},
        {" ftp.example.org:2121 ", "ftp.example.org", 2121},
        {"192.0.2.7:21", "192.0.2.7", 21},
        {"[2001:db8::1]:2121", "2001:db8::1", 2121},
        {"[2001:db8::1]", "2001:db8::1", 21},
        {"2001:db8::1", "2001:db8::1", 21},
        {"", nullptr, 0},
        {"host:", nullptr, 0},
        {"host:0", nullptr, 0},
        {"host:65536", nullptr, 0},
        {"host:21x", nullptr, 0},
        {"[2001:db8::1", nullptr, 0},
        {"[2001:db8::1]x", nullptr, 0},
        {":21", nullptr, 0},
    };
    for (const Case& c : cases) {
        const auto endpoint = ParseFtpEndpoint(QString::fromUtf8(c.typed));
        if (c.host == nullptr) {
            EXPECT_FALSE(endpoint.has_value()) << c.typed;
            continue;
        }
        ASSERT_TRUE(endpoint.has_value()) << c.typed;
        EXPECT_EQ(endpoint->Host, QString::fromUtf8(c.host)) << c.typed;
        EXPECT_EQ(endpoint->Port, c.port) << c.typed;
    }
}

} // namespace
} // namespace ardok
