// Feeds arbitrary bytes to the search for a photo's location and to its
// removal: a copy made must hold none, and be as long as the input unless it
// is a PNG (whose changed chunks are put together again).
#include "PhotoLocation.h"

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const bool located = ardok::BytesHoldLocation(bytes);
    const auto copy = ardok::BytesWithoutLocation(bytes);
    if (copy) {
        const bool png = size >= 8 && bytes.compare(0, 8, "\x89PNG\r\n\x1A\n") == 0;
        if (ardok::BytesHoldLocation(*copy) || (!png && copy->size() != size) ||
            (!located && !png && *copy != bytes))
            __builtin_trap();
    }
    return 0;
}
