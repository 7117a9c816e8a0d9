#include "JpegEncoder.h"

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <jpeglib.h>

namespace ardok {

namespace {

struct EncoderErrors {
    jpeg_error_mgr Manager;
    std::jmp_buf Return;
};

void EncoderErrorExit(j_common_ptr info) {
    std::longjmp(reinterpret_cast<EncoderErrors*>(info->err)->Return, 1);
}

// The encoding itself, free of C++ objects with destructors, which a jump
// would skip; buffer is malloc'ed by libjpeg and freed by the caller.
bool Encode(const RgbImage& image, int quality, const std::string& comment, unsigned char*& buffer,
            unsigned long& size) {
    jpeg_compress_struct cinfo;
    EncoderErrors errors;
    cinfo.err = jpeg_std_error(&errors.Manager);
    errors.Manager.error_exit = EncoderErrorExit;
    if (setjmp(errors.Return)) {
        jpeg_destroy_compress(&cinfo);
        return false;
    }
    jpeg_create_compress(&cinfo);
    jpeg_mem_dest(&cinfo, &buffer, &size);
    cinfo.image_width = static_cast<JDIMENSION>(image.Width);
    cinfo.image_height = static_cast<JDIMENSION>(image.Height);
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, quality, TRUE);
    cinfo.optimize_coding = TRUE;
    jpeg_start_compress(&cinfo, TRUE);
    if (!comment.empty())
        jpeg_write_marker(&cinfo, JPEG_COM, reinterpret_cast<const JOCTET*>(comment.data()),
                          static_cast<unsigned>(comment.size()));
    while (cinfo.next_scanline < cinfo.image_height) {
        JSAMPROW row = const_cast<JSAMPROW>(image.Row(static_cast<int>(cinfo.next_scanline)));
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    return true;
}

} // namespace

std::string EncodeJpeg(const RgbImage& image, int quality, const std::string& comment) {
    if (image.Width <= 0 || image.Height <= 0)
        return {};
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    const bool ok = comment.size() <= 65533 && Encode(image, quality, comment, buffer, size);
    std::string bytes;
    if (ok && buffer != nullptr)
        bytes.assign(reinterpret_cast<const char*>(buffer), size);
    std::free(buffer);
    return bytes;
}

} // namespace ardok
