#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace ardok {

// Reads a whole file, refusing one larger than maxBytes. False on any failure.
bool ReadFileBytes(const std::string& path, std::size_t maxBytes, std::vector<std::uint8_t>& bytes,
                   std::string* whyNot = nullptr);

} // namespace ardok
