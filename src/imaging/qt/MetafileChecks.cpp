#include "MetafileChecks.h"

#include <algorithm>
#include <cmath>

namespace ardok::metafile {

namespace {

void WriteU16(std::uint8_t* p, std::uint32_t v) {
    p[0] = static_cast<std::uint8_t>(v);
    p[1] = static_cast<std::uint8_t>(v >> 8);
}

void WriteU32(std::uint8_t* p, std::uint32_t v) {
    WriteU16(p, v & 0xFFFF);
    WriteU16(p + 2, v >> 16);
}

} // namespace

bool Fail(std::string* whyNot, const char* why) {
    if (whyNot)
        *whyNot = why;
    return false;
}

bool SizeAcceptable(int width, int height, const DecodeLimits& limits) {
    if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide)
        return false;
    const std::uint64_t pixels = std::uint64_t(width) * std::uint64_t(height);
    return pixels <= limits.MaxDecodedPixels && pixels <= limits.MaxDeclaredPixels;
}

std::uint32_t ReadU32(const std::uint8_t* p) {
    return std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8) | (std::uint32_t(p[2]) << 16) |
           (std::uint32_t(p[3]) << 24);
}

std::int32_t ReadI32(const std::uint8_t* p) {
    return static_cast<std::int32_t>(ReadU32(p));
}

std::uint16_t ReadU16(const std::uint8_t* p) {
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

std::size_t PlaceableHeaderLength(const std::vector<std::uint8_t>& wmf) {
    return wmf.size() >= kPlaceableHeaderSize && ReadU32(wmf.data()) == 0x9AC6CDD7u
               ? kPlaceableHeaderSize
               : 0;
}

std::size_t CheckWmf(std::vector<std::uint8_t>& wmf) {
    const std::size_t header = PlaceableHeaderLength(wmf);
    if (wmf.size() < header + 18)
        return 0;
    std::uint8_t* h = wmf.data() + header;
    const std::uint16_t type = ReadU16(h), words = ReadU16(h + 2), version = ReadU16(h + 4);
    if ((type != 1 && type != 2) || words != 9 || (version != 0x0100 && version != 0x0300))
        return 0;
    std::size_t at = header + 18;
    std::uint32_t largest = 0;
    for (;;) {
        if (at + 6 > wmf.size())
            return 0; // no end record
        const std::uint32_t recordWords = ReadU32(wmf.data() + at);
        const std::uint16_t function = ReadU16(wmf.data() + at + 4);
        if (recordWords < 3 || recordWords > (wmf.size() - at) / 2)
            return 0;
        largest = std::max(largest, recordWords);
        at += std::size_t(recordWords) * 2;
        if (function == 0)
            break;
    }
    WriteU32(h + 6, static_cast<std::uint32_t>((at - header) / 2));
    WriteU32(h + 12, largest);
    return at;
}

std::optional<QSize> EmfDisplaySize(const std::uint8_t* data, std::size_t size,
                                    const DecodeLimits& limits, std::string* whyNot) {
    // The header record: type 1, then its size, the bounds in device units, the
    // frame in hundredths of a millimetre, and the signature " EMF".
    if (size < 88 || ReadU32(data) != 1 || ReadU32(data + 40) != 0x464D4520u) {
        Fail(whyNot, "not an enhanced metafile");
        return std::nullopt;
    }
    if (size > limits.MaxFileBytes) {
        Fail(whyNot, "the file is too large");
        return std::nullopt;
    }
    const double frameWidth = double(ReadI32(data + 32)) - double(ReadI32(data + 24));
    const double frameHeight = double(ReadI32(data + 36)) - double(ReadI32(data + 28));
    // Any side outside 0 .. kMaxSide is refused below; clamping first keeps
    // the conversion to int defined.
    auto side = [](double pixels) {
        return static_cast<int>(std::lround(std::clamp(pixels, 0.0, kMaxSide + 1.0)));
    };
    int width = side(frameWidth * kScreenDpi / 2540.0);
    int height = side(frameHeight * kScreenDpi / 2540.0);
    if (width <= 0 || height <= 0) {
        // No physical frame: take the bounds, which are inclusive device pixels.
        width = side(double(ReadI32(data + 16)) - double(ReadI32(data + 8)) + 1);
        height = side(double(ReadI32(data + 20)) - double(ReadI32(data + 12)) + 1);
    }
    if (!SizeAcceptable(width, height, limits)) {
        Fail(whyNot, "the declared size is beyond the limit");
        return std::nullopt;
    }
    return QSize(width, height);
}

std::size_t CheckEmf(std::vector<char>& emf, bool (*recordSafe)(const char* record)) {
    if (emf.size() >= 68) {
        WriteU32(reinterpret_cast<std::uint8_t*>(emf.data()) + 60, 0);
        WriteU32(reinterpret_cast<std::uint8_t*>(emf.data()) + 64, 0);
    }
    std::size_t at = 0;
    for (;;) {
        if (at + 8 > emf.size())
            return 0;
        const auto* record = reinterpret_cast<const std::uint8_t*>(emf.data() + at);
        const std::uint32_t type = ReadU32(record), size = ReadU32(record + 4);
        if (size < 8 || size % 4 != 0 || size > emf.size() - at)
            return 0;
        if ((at == 0) != (type == 1)) // the header first, and only there
            return 0;
        if (recordSafe && !recordSafe(emf.data() + at))
            return 0;
        at += size;
        if (type == 14) // EMR_EOF
            return at;
    }
}

} // namespace ardok::metafile
