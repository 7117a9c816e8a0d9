#pragma once

#include <string>

namespace ardok {

// Replaces the file at path with bytes atomically: a temporary file in the same
// folder is written and renamed over the old one. Returns false (and
// leaves any old file untouched) when anything fails.
bool ReplaceFileAtomically(const std::string& path, const std::string& bytes);

} // namespace ardok
