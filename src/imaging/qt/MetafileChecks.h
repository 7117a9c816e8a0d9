#pragma once

#include "DecodeLimits.h"

#include <QSize>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// What every metafile passes before a renderer sees it, whoever draws it: the
// sizes a file declares are checked, and its records must lie inside it.
namespace ardok::metafile {

// Screen resolution a metafile's physical size is shown at.
inline constexpr double kScreenDpi = 96.0;
// Largest side we draw; a metafile's declared size is otherwise unchecked.
inline constexpr int kMaxSide = 16384;
// The placeable header that may precede a WMF's standard one.
inline constexpr std::size_t kPlaceableHeaderSize = 22;

bool Fail(std::string* whyNot, const char* why);
bool SizeAcceptable(int width, int height, const DecodeLimits& limits);

std::uint32_t ReadU32(const std::uint8_t* p);
std::int32_t ReadI32(const std::uint8_t* p);
std::uint16_t ReadU16(const std::uint8_t* p);

// The length of the WMF's placeable header: kPlaceableHeaderSize or 0.
std::size_t PlaceableHeaderLength(const std::vector<std::uint8_t>& wmf);

// Every record must lie inside the file, and the header's record count and
// largest record are set to what the file really holds (renderers allocate by
// them). Returns the length up to and including the end record, or 0.
std::size_t CheckWmf(std::vector<std::uint8_t>& wmf);

// The size an EMF's header gives the picture on a 96 dpi screen (its frame, or
// its bounds when it has no frame), after checking that it is an EMF within
// the limits. Nothing, with the reason, otherwise.
std::optional<QSize> EmfDisplaySize(const std::uint8_t* data, std::size_t size,
                                    const DecodeLimits& limits, std::string* whyNot);

// An EMF passes when every record lies inside the file, the header comes first
// and only there, and recordSafe (when given) accepts each record. The header's
// description, which nothing here needs, is cleared. Returns the length up to
// and including the end record, or 0.
std::size_t CheckEmf(std::vector<char>& emf, bool (*recordSafe)(const char* record) = nullptr);

} // namespace ardok::metafile
