#pragma once

#include <cstdint>
#include <string>

namespace ardok {

// k without leading zeros, except one "0" before 1..9 when count is 10 or more.
std::string PageNumber(int k, int count);

// BaseName + PageNumber(k) + ".html"
std::string PicturePageFileName(const std::string& baseName, int k, int count);

// BaseName + ".html"
std::string IndexPageFileName(const std::string& baseName);

// Whether a base name names files in the gallery folder itself: not empty, not
// "." or "..", and without a path separator. The window and the command line
// refuse any other before anything is written.
bool IsUsableBaseName(const std::string& baseName);

// Bytes / 1024 rounded to the nearest whole number, an exact half to even.
std::uint64_t SizeKB(std::uint64_t bytes);

} // namespace ardok
