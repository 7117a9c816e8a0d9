#pragma once

// What the one-pass decoder and the band decoder both hand libjpeg: where its
// errors go, and the callbacks of a source of compressed data.

#include "DecodedPicture.h"

#include <csetjmp>
#include <cstddef>
#include <cstdio>
// jpeglib.h needs size_t and FILE declared first.
#include <jpeglib.h>

namespace ardok::imaging_internal {

// A decode's error manager: a fatal error jumps back to the decode's setjmp
// with the message kept here.
struct JpegErrors {
    jpeg_error_mgr Base;
    std::jmp_buf Jump;
    char Message[JMSG_LENGTH_MAX];
    int Warnings;
};

// Errors of info go to errors: fatal ones jump, warnings and traces go to onMessage.
void UseJpegErrors(jpeg_decompress_struct& info, JpegErrors& errors,
                   void (*onMessage)(j_common_ptr, int));

// Keeps the message and jumps back to the decode's setjmp.
[[noreturn]] void ExitOnJpegError(j_common_ptr cinfo);

// The end-of-image marker a source supplies once its data is over.
extern const JOCTET kJpegEndMarker[2];

// Gives a source its callbacks: data comes from fill, and skipping (a segment
// libjpeg passes over) takes what fill supplies too.
void SetJpegSourceCallbacks(jpeg_source_mgr& source, boolean (*fill)(j_decompress_ptr));

// The colour space libjpeg writes for pixels of this layout (not for CMYK).
J_COLOR_SPACE JpegOutputColours(PixelLayout layout);

} // namespace ardok::imaging_internal
