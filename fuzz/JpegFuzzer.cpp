// Feeds arbitrary bytes to the JPEG decoder (JpegOracle.h says how); any fault stops the fuzzer.
#include "JpegOracle.h"

#include <string>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::string path = "/dev/shm/ardok-fuzz-jpeg-" + std::to_string(getpid());
    if (ardok::fuzz::CheckJpeg(data, size, path).Fault)
        __builtin_trap();
    return 0;
}
