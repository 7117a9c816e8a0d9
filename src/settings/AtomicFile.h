#pragma once

#include <string>

namespace ardok {

// Replaces the file at path with contents so that a reader sees either the old
// or the new file, never a part: the text goes to a temporary file in the same
// folder, is flushed to disk and renamed over the old one. An existing file's
// permissions are kept. False (and the old file untouched) on any failure.
// The caller holds the folder's lock, so one temporary name per process is enough.
bool ReplaceFileAtomically(const std::string& path, const std::string& contents);

} // namespace ardok
