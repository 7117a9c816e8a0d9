#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace ardok {

// The colour profile a JPEG file embeds, put together from its APP2
// "ICC_PROFILE" segments in their sequence order, from the file's first bytes
// (the segments before the picture data). Empty when there is none, or when
// a piece is missing, doubled or beyond the bytes given.
std::vector<std::uint8_t> JpegIccProfile(const std::uint8_t* jpeg, std::size_t size);

} // namespace ardok
