#pragma once

#include "DecodeLimits.h"

namespace ardok::fuzz {

// Tighter than the program's limits, so that every run fits in the fuzzer's
// memory budget while the limit checks themselves are exercised.
inline DecodeLimits Limits() {
    DecodeLimits limits;
    limits.MaxDeclaredPixels = 200'000'000;
    limits.MaxDecodedPixels = 4'000'000;
    limits.MaxFileBytes = 4u * 1024 * 1024;
    limits.MaxWorkingBytes = 128u * 1024 * 1024;
    return limits;
}

} // namespace ardok::fuzz
