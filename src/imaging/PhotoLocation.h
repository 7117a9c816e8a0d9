#pragma once

#include <optional>
#include <string>

namespace ardok {

// The place a photo was taken, as cameras and phones write it into the file:
// the GPS fields of its EXIF block, and the GPS properties of the EXIF schema
// in its XMP packet. JPEG, PNG (eXIf, XMP in iTXt, the raw EXIF profiles some
// tools keep in text chunks) and WebP (EXIF and XMP chunks) are read; other
// files hold none that this program knows of.

// Whether the picture file holds a location. Only the metadata is read, never
// the picture data. False, with whyNot, when the file cannot be read.
bool HoldsLocation(const std::string& path, std::string* whyNot = nullptr);

// Writes target as a copy of the picture at source with every GPS field
// removed and everything else as it was: the EXIF block keeps its other
// fields (the GPS block is blanked and no longer referred to), XMP keeps its
// other properties (the GPS ones become blanks of the same length), a raw
// EXIF text chunk holding a location is dropped. The source is only read.
// The copy is checked: empty when it holds no location any more, else why
// (and then target is removed).
std::string CopyWithoutLocation(const std::string& source, const std::string& target);

// The same two over a file's bytes in memory: whether they hold a location,
// and the bytes without it (nothing when that cannot be done).
bool BytesHoldLocation(const std::string& bytes);
std::optional<std::string> BytesWithoutLocation(std::string bytes);

} // namespace ardok
