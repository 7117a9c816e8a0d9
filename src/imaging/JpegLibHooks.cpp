#include "JpegLibHooks.h"

#include <algorithm>

namespace ardok::imaging_internal {
namespace {

void InitSource(j_decompress_ptr) {}

void TermSource(j_decompress_ptr) {}

void SkipInput(j_decompress_ptr cinfo, long count) {
    jpeg_source_mgr& source = *cinfo->src;
    while (count > 0) {
        if (source.bytes_in_buffer == 0)
            (*source.fill_input_buffer)(cinfo);
        const std::size_t step =
            std::min<std::size_t>(static_cast<std::size_t>(count), source.bytes_in_buffer);
        source.next_input_byte += step;
        source.bytes_in_buffer -= step;
        count -= static_cast<long>(step);
    }
}

constexpr bool LittleEndian() {
    return __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__;
}

} // namespace

const JOCTET kJpegEndMarker[2] = {0xFF, JPEG_EOI};

void UseJpegErrors(jpeg_decompress_struct& info, JpegErrors& errors,
                   void (*onMessage)(j_common_ptr, int)) {
    info.err = jpeg_std_error(&errors.Base);
    errors.Base.error_exit = ExitOnJpegError;
    errors.Base.emit_message = onMessage;
    errors.Message[0] = '\0';
    errors.Warnings = 0;
}

void ExitOnJpegError(j_common_ptr cinfo) {
    auto* errors = reinterpret_cast<JpegErrors*>(cinfo->err);
    (*cinfo->err->format_message)(cinfo, errors->Message);
    std::longjmp(errors->Jump, 1);
}

void SetJpegSourceCallbacks(jpeg_source_mgr& source, boolean (*fill)(j_decompress_ptr)) {
    source.init_source = InitSource;
    source.fill_input_buffer = fill;
    source.skip_input_data = SkipInput;
    source.resync_to_restart = jpeg_resync_to_restart;
    source.term_source = TermSource;
}

J_COLOR_SPACE JpegOutputColours(PixelLayout layout) {
    if (layout == PixelLayout::Rgb24)
        return JCS_RGB;
    // A native-endian 0xAARRGGBB word.
    return LittleEndian() ? JCS_EXT_BGRA : JCS_EXT_ARGB;
}

} // namespace ardok::imaging_internal
