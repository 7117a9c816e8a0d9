#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace ardok {

// What a thumbnail records of the picture it was made from, and nothing more:
// the picture's size in bytes and its modification time in nanoseconds. A
// thumbnail is current only while the picture still has both, so a picture
// replaced by an older file (copied keeping its time, unpacked, synchronised)
// or replaced while a run read it is made again.
struct SourceStamp {
    std::uint64_t Size = 0;
    std::int64_t ModifiedNanoseconds = 0;

    friend bool operator==(const SourceStamp& a, const SourceStamp& b) {
        return a.Size == b.Size && a.ModifiedNanoseconds == b.ModifiedNanoseconds;
    }
    friend bool operator!=(const SourceStamp& a, const SourceStamp& b) { return !(a == b); }
};

// The stamp of the file at path as it is now; nothing when it cannot be read.
std::optional<SourceStamp> StampOfFile(const std::string& path);

// The text of the JPEG comment segment that carries the stamp.
std::string StampComment(const SourceStamp& stamp);

// The stamp in the comment segment of the JPEG whose first bytes are given
// (the segments before the picture data); nothing when there is none.
std::optional<SourceStamp> ReadStampComment(const std::string& jpegStart);

} // namespace ardok
