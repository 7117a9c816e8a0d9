#include "JpegEncoder.h"

#include <algorithm>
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
// would skip (the segment's storage is the caller's); buffer is malloc'ed by
// libjpeg and freed by the caller.
// A profile's pieces: the segment's name, the piece's number from 1 and their
// count, then as many of its bytes as a segment holds beside them.
constexpr char kIccName[] = "ICC_PROFILE";
constexpr std::size_t kIccPieceBytes = 65533 - sizeof kIccName - 2;
constexpr std::size_t kMaxIccPieces = 255;

void WriteIccProfile(jpeg_compress_struct& cinfo, const std::vector<std::uint8_t>& profile,
                     std::vector<JOCTET>& segment) {
    const std::size_t pieces = (profile.size() + kIccPieceBytes - 1) / kIccPieceBytes;
    for (std::size_t i = 0; i < pieces; ++i) {
        const std::size_t start = i * kIccPieceBytes;
        const std::size_t length = std::min(kIccPieceBytes, profile.size() - start);
        segment.assign(kIccName, kIccName + sizeof kIccName);
        segment.push_back(static_cast<JOCTET>(i + 1));
        segment.push_back(static_cast<JOCTET>(pieces));
        segment.insert(segment.end(), profile.begin() + static_cast<long>(start),
                       profile.begin() + static_cast<long>(start + length));
        jpeg_write_marker(&cinfo, JPEG_APP0 + 2, segment.data(),
                          static_cast<unsigned>(segment.size()));
    }
}

bool Encode(const RgbImage& image, int quality, const std::string& comment,
            const std::vector<std::uint8_t>& iccProfile, std::vector<JOCTET>& segment,
            unsigned char*& buffer, unsigned long& size) {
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
    // After the comment, so that the stamp stays among the file's first bytes.
    WriteIccProfile(cinfo, iccProfile, segment);
    while (cinfo.next_scanline < cinfo.image_height) {
        JSAMPROW row = const_cast<JSAMPROW>(image.Row(static_cast<int>(cinfo.next_scanline)));
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    return true;
}

} // namespace

std::string EncodeJpeg(const RgbImage& image, int quality, const std::string& comment,
                       const std::vector<std::uint8_t>& iccProfile) {
    if (image.Width <= 0 || image.Height <= 0)
        return {};
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    std::vector<JOCTET> segment;
    segment.reserve(iccProfile.empty() ? 0 : 65533);
    // A profile too long for the segments a JPEG counts is left out.
    const std::vector<std::uint8_t> none;
    const std::vector<std::uint8_t>& profile =
        iccProfile.size() <= kIccPieceBytes * kMaxIccPieces ? iccProfile : none;
    const bool ok =
        comment.size() <= 65533 && Encode(image, quality, comment, profile, segment, buffer, size);
    std::string bytes;
    if (ok && buffer != nullptr)
        bytes.assign(reinterpret_cast<const char*>(buffer), size);
    std::free(buffer);
    return bytes;
}

} // namespace ardok
