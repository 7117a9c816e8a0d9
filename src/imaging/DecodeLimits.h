#pragma once

#include "MemoryBudget.h"

#include <cstddef>
#include <cstdint>

namespace ardok {

// Bounds a decoder keeps to whatever a file declares, so that a damaged or
// hostile file fails instead of exhausting memory or time.
struct DecodeLimits {
    // Largest width × height a file may declare at all. A JPEG may declare more
    // than MaxDecodedPixels when its reduced copy stays within them.
    std::uint64_t MaxDeclaredPixels = 1'000'000'000;
    // Largest width × height of the pixels handed back (after any reduction).
    std::uint64_t MaxDecodedPixels = 64'000'000;
    // Largest file the decoders read.
    std::size_t MaxFileBytes = 512u * 1024 * 1024;
    // Memory a decoder may use for its own work beyond the returned pixels
    // (a progressive JPEG keeps every coefficient of the picture).
    std::size_t MaxWorkingBytes = 1024u * 1024 * 1024;
    // A progressive JPEG with more scans than this is taken as hostile.
    int MaxJpegScans = 500;
    // Where a decode reserves the memory it needs before it takes it: one
    // budget for all decoding in the process, so that pictures decoded side by
    // side wait for room instead of adding up without bound.
    MemoryBudget* Budget = &MemoryBudget::ForDecoding();
};

} // namespace ardok
