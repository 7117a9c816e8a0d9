#pragma once

#include <string>
#include <vector>

namespace ardok::gallery_internal {

// The stored form of a page: every line followed by CR LF, windows-1250 bytes,
// no byte-order mark. Characters windows-1250 cannot hold become "&#N;".
std::string EncodePage(const std::vector<std::string>& utf8Lines);

// The same stored form as UTF-8, for pages that declare it: every line followed
// by CR LF, no byte-order mark; a byte that is not part of well-formed UTF-8
// becomes U+FFFD, so the page is valid UTF-8 whatever names it carries.
std::string EncodePageAsUtf8(const std::vector<std::string>& utf8Lines);

// One UTF-8 text as windows-1250 bytes, with the same fallback.
std::string Utf8ToWindows1250(const std::string& utf8);

} // namespace ardok::gallery_internal
