#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace ardok::fuzz {

// What the JPEG decoder made of one input.
struct JpegVerdict {
    // What went wrong, or nullptr: the pixels are not the size they claim, or
    // bands decoded side by side differ from one pass.
    const char* Fault = nullptr;
    bool Banded = false; // decoded in two bands or more (and compared with one pass)
};

// Decodes arbitrary bytes as the fuzz target does: on three threads, so that
// bands (with restart markers or found by decoding ahead) are tried on inputs
// of any size, at a scale and layout taken from the last byte; inputs of odd
// length through scratchFile, so the file reader's own source is tried too.
JpegVerdict CheckJpeg(const std::uint8_t* data, std::size_t size, const std::string& scratchFile);

} // namespace ardok::fuzz
