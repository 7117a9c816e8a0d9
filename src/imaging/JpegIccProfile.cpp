#include "JpegIccProfile.h"

#include <cstring>

namespace ardok {

namespace {

constexpr char kIccName[] = "ICC_PROFILE";              // and its NUL: 12 bytes
constexpr std::size_t kIccHeader = sizeof kIccName + 2; // name, sequence number, count

} // namespace

std::vector<std::uint8_t> JpegIccProfile(const std::uint8_t* jpeg, std::size_t size) {
    if (jpeg == nullptr || size < 4 || jpeg[0] != 0xFF || jpeg[1] != 0xD8)
        return {};
    std::vector<std::vector<std::uint8_t>> pieces;
    int count = 0;
    for (std::size_t at = 2; at + 4 <= size;) {
        if (jpeg[at] != 0xFF)
            return {};
        const std::uint8_t marker = jpeg[at + 1];
        if (marker == 0xFF) { // fill byte
            ++at;
            continue;
        }
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD8)) { // no length
            at += 2;
            continue;
        }
        if (marker == 0xDA || marker == 0xD9) // the picture data begins, or ends
            break;
        const std::size_t length = std::size_t(jpeg[at + 2]) << 8 | jpeg[at + 3];
        if (length < 2)
            return {};
        if (at + 2 + length > size) // beyond the bytes given: what came before counts
            break;
        const std::uint8_t* payload = jpeg + at + 4;
        const std::size_t bytes = length - 2;
        if (marker == 0xE2 && bytes > kIccHeader &&
            std::memcmp(payload, kIccName, sizeof kIccName) == 0) {
            const int sequence = payload[sizeof kIccName];
            const int total = payload[sizeof kIccName + 1];
            if (total == 0 || sequence == 0 || sequence > total || (count && total != count))
                return {};
            count = total;
            pieces.resize(static_cast<std::size_t>(total));
            std::vector<std::uint8_t>& piece = pieces[static_cast<std::size_t>(sequence - 1)];
            if (!piece.empty())
                return {};
            piece.assign(payload + kIccHeader, payload + bytes);
        }
        at += 2 + length;
    }
    std::vector<std::uint8_t> profile;
    for (const auto& piece : pieces) {
        if (piece.empty())
            return {};
        profile.insert(profile.end(), piece.begin(), piece.end());
    }
    return profile;
}

} // namespace ardok
