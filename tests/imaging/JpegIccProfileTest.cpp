#include "JpegIccProfile.h"

#include "PictureFixtures.h"

#include <gtest/gtest.h>

#include <string>

namespace ardok {
namespace {

using test::Bytes;

std::string Profile(std::size_t length) {
    std::string profile(length, '\0');
    for (std::size_t i = 0; i < length; ++i)
        profile[i] = static_cast<char>(i * 7 + i / 251);
    return profile;
}

// An APP2 segment holding piece `sequence` of `count`.
Bytes IccSegment(int sequence, int count, const std::string& piece) {
    const std::size_t length = 2 + 14 + piece.size();
    Bytes segment = {0xFF, 0xE2, static_cast<std::uint8_t>(length >> 8),
                     static_cast<std::uint8_t>(length)};
    const std::string name("ICC_PROFILE\0", 12);
    segment.insert(segment.end(), name.begin(), name.end());
    segment.push_back(static_cast<std::uint8_t>(sequence));
    segment.push_back(static_cast<std::uint8_t>(count));
    segment.insert(segment.end(), piece.begin(), piece.end());
    return segment;
}

// A JPEG with the segments put right after its start marker.
Bytes WithSegments(const std::vector<Bytes>& segments) {
    Bytes jpeg = test::MakeJpeg(8, 8, [](int, int) { return 0x808080u; });
    Bytes out(jpeg.begin(), jpeg.begin() + 2);
    for (const Bytes& segment : segments)
        out.insert(out.end(), segment.begin(), segment.end());
    out.insert(out.end(), jpeg.begin() + 2, jpeg.end());
    return out;
}

std::string Found(const Bytes& jpeg, std::size_t size = 0) {
    const auto profile = JpegIccProfile(jpeg.data(), size ? size : jpeg.size());
    return std::string(profile.begin(), profile.end());
}

TEST(JpegIccProfileTest, PiecesJoinInTheirOrder) {
    const std::string profile = Profile(150000);
    const std::string a = profile.substr(0, 65000), b = profile.substr(65000, 65000),
                      c = profile.substr(130000);
    EXPECT_EQ(Found(WithSegments({IccSegment(1, 1, profile.substr(0, 60000))})),
              profile.substr(0, 60000));
    EXPECT_EQ(Found(WithSegments({IccSegment(1, 3, a), IccSegment(2, 3, b), IccSegment(3, 3, c)})),
              profile);
    // Out of their order in the file, still by their numbers.
    EXPECT_EQ(Found(WithSegments({IccSegment(3, 3, c), IccSegment(1, 3, a), IccSegment(2, 3, b)})),
              profile);
}

TEST(JpegIccProfileTest, IncompleteOrContradictoryProfilesGiveNone) {
    const std::string a(1000, 'a'), b(1000, 'b');
    struct Case {
        const char* Name;
        Bytes Jpeg;
    } cases[] = {
        {"no profile", WithSegments({})},
        {"a piece missing", WithSegments({IccSegment(1, 2, a)})},
        {"a piece twice", WithSegments({IccSegment(1, 2, a), IccSegment(1, 2, b)})},
        {"counts that differ", WithSegments({IccSegment(1, 2, a), IccSegment(2, 3, b)})},
        {"piece 0", WithSegments({IccSegment(0, 1, a)})},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Found(c.Jpeg), "") << c.Name;
    // Only the bytes given count: a piece beyond them is missing.
    const Bytes two = WithSegments({IccSegment(1, 2, a), IccSegment(2, 2, b)});
    EXPECT_EQ(Found(two), a + b);
    EXPECT_EQ(Found(two, 2 + 4 + 14 + 1000 + 100), "");
}

} // namespace
} // namespace ardok
