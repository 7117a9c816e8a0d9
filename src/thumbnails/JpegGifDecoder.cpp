#include "JpegGifDecoder.h"

#include "Orientation.h"

#include <gif_lib.h>

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <jerror.h>
#include <jpeglib.h>

namespace ardok {

namespace {

// Larger pictures are refused rather than allocated: a header can claim any size.
constexpr long long kMaxDecodedPixels = 1LL << 27;

enum class Kind { Unknown, Jpeg, Gif };

Kind KindOf(const std::string& path, std::string& error) {
    FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) {
        error = "cannot open the picture: " + std::string(std::strerror(errno));
        return Kind::Unknown;
    }
    unsigned char head[4] = {};
    const std::size_t got = std::fread(head, 1, sizeof head, file);
    std::fclose(file);
    if (got >= 3 && head[0] == 0xFF && head[1] == 0xD8 && head[2] == 0xFF)
        return Kind::Jpeg;
    if (got >= 4 && std::memcmp(head, "GIF8", 4) == 0)
        return Kind::Gif;
    error = "not a JPEG or GIF picture";
    return Kind::Unknown;
}

// libjpeg reports errors by calling error_exit, which must not return: it jumps
// back to the call that set up the decoder.
struct JpegErrors {
    jpeg_error_mgr Manager;
    std::jmp_buf Return;
    char Message[JMSG_LENGTH_MAX];
    bool Truncated;
};

void JpegErrorExit(j_common_ptr info) {
    auto* errors = reinterpret_cast<JpegErrors*>(info->err);
    info->err->format_message(info, errors->Message);
    std::longjmp(errors->Return, 1);
}

// Warnings are mostly harmless, but a picture cut short would become a grey
// thumbnail: that one counts as damage.
void JpegMessage(j_common_ptr info, int level) {
    auto* errors = reinterpret_cast<JpegErrors*>(info->err);
    if (level < 0 && info->err->msg_code == JWRN_JPEG_EOF)
        errors->Truncated = true;
}

int OrientationOf(const jpeg_decompress_struct& info) {
    for (jpeg_saved_marker_ptr m = info.marker_list; m != nullptr; m = m->next)
        if (m->marker == JPEG_APP0 + 1 && m->data_length >= 6 &&
            std::memcmp(m->data, "Exif\0\0", 6) == 0)
            return ExifOrientation(m->data, m->data_length);
    return 1;
}

// Adobe's CMYK JPEGs store the inks inverted, as almost all such files do.
void CmykRowToRgb(const JSAMPLE* cmyk, std::uint8_t* rgb, int width) {
    for (int x = 0; x < width; ++x) {
        const int k = cmyk[x * 4 + 3];
        rgb[x * 3] = static_cast<std::uint8_t>(cmyk[x * 4] * k / 255);
        rgb[x * 3 + 1] = static_cast<std::uint8_t>(cmyk[x * 4 + 1] * k / 255);
        rgb[x * 3 + 2] = static_cast<std::uint8_t>(cmyk[x * 4 + 2] * k / 255);
    }
}

// minLongEdge 0 reads the headers only. Kept free of C++ objects with
// destructors between setjmp and the jumps, which would skip them.
bool ReadJpeg(const std::string& path, int minLongEdge, PictureInfo& info, RgbImage* image,
              std::vector<JSAMPLE>& rowBuffer, std::string& error) {
    FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) {
        error = "cannot open the picture: " + std::string(std::strerror(errno));
        return false;
    }
    jpeg_decompress_struct cinfo;
    JpegErrors errors;
    cinfo.err = jpeg_std_error(&errors.Manager);
    errors.Manager.error_exit = JpegErrorExit;
    errors.Manager.emit_message = JpegMessage;
    errors.Truncated = false;
    errors.Message[0] = '\0';
    if (setjmp(errors.Return)) {
        jpeg_destroy_decompress(&cinfo);
        std::fclose(file);
        error = errors.Message;
        return false;
    }
    jpeg_create_decompress(&cinfo);
    jpeg_stdio_src(&cinfo, file);
    jpeg_save_markers(&cinfo, JPEG_APP0 + 1, 0xFFFF);
    jpeg_read_header(&cinfo, TRUE);
    info.Width = static_cast<int>(cinfo.image_width);
    info.Height = static_cast<int>(cinfo.image_height);
    info.Orientation = OrientationOf(cinfo);
    if (image == nullptr) {
        jpeg_destroy_decompress(&cinfo);
        std::fclose(file);
        return true;
    }

    const bool cmyk = cinfo.jpeg_color_space == JCS_CMYK || cinfo.jpeg_color_space == JCS_YCCK;
    cinfo.out_color_space = cmyk ? JCS_CMYK : JCS_RGB;
    cinfo.scale_num = static_cast<unsigned>(
        JpegGifDecoder::ScaleEighths(std::max(info.Width, info.Height), minLongEdge));
    cinfo.scale_denom = 8;
    // The result is reduced further with a proper filter, so the fastest
    // inverse DCT and plain chroma upsampling lose nothing visible.
    cinfo.dct_method = JDCT_IFAST;
    cinfo.do_fancy_upsampling = FALSE;
    cinfo.do_block_smoothing = FALSE;
    jpeg_calc_output_dimensions(&cinfo);
    const long long pixels =
        static_cast<long long>(cinfo.output_width) * static_cast<long long>(cinfo.output_height);
    if (pixels <= 0 || pixels > kMaxDecodedPixels) {
        std::snprintf(errors.Message, sizeof errors.Message, "picture too large to decode");
        std::longjmp(errors.Return, 1);
    }
    image->Resize(static_cast<int>(cinfo.output_width), static_cast<int>(cinfo.output_height));
    if (cmyk)
        rowBuffer.resize(static_cast<std::size_t>(cinfo.output_width) * 4);
    jpeg_start_decompress(&cinfo);
    while (cinfo.output_scanline < cinfo.output_height) {
        std::uint8_t* out = image->Row(static_cast<int>(cinfo.output_scanline));
        JSAMPROW row = cmyk ? rowBuffer.data() : out;
        jpeg_read_scanlines(&cinfo, &row, 1);
        if (cmyk)
            CmykRowToRgb(rowBuffer.data(), out, image->Width);
    }
    if (errors.Truncated) {
        std::snprintf(errors.Message, sizeof errors.Message, "the picture ends too early");
        std::longjmp(errors.Return, 1);
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    std::fclose(file);
    return true;
}

std::string GifError(int code) {
    const char* text = GifErrorString(code);
    return text != nullptr ? text : "damaged GIF picture";
}

// The first frame, placed on the logical screen; pixels it leaves uncovered or
// transparent stay white.
bool ReadGif(const std::string& path, bool pixels, PictureInfo& info, RgbImage* image,
             std::string& error) {
    int code = 0;
    GifFileType* gif = DGifOpenFileName(path.c_str(), &code);
    if (gif == nullptr) {
        error = GifError(code);
        return false;
    }
    auto fail = [&](const std::string& why) {
        DGifCloseFile(gif, &code);
        error = why;
        return false;
    };
    int transparent = -1;
    for (;;) {
        GifRecordType record;
        if (DGifGetRecordType(gif, &record) == GIF_ERROR)
            return fail(GifError(gif->Error));
        if (record == TERMINATE_RECORD_TYPE)
            return fail("the GIF picture holds no frame");
        if (record == EXTENSION_RECORD_TYPE) {
            int function = 0;
            GifByteType* block = nullptr;
            if (DGifGetExtension(gif, &function, &block) == GIF_ERROR)
                return fail(GifError(gif->Error));
            if (function == GRAPHICS_EXT_FUNC_CODE && block != nullptr && block[0] >= 4 &&
                (block[1] & 1))
                transparent = block[4];
            while (block != nullptr)
                if (DGifGetExtensionNext(gif, &block) == GIF_ERROR)
                    return fail(GifError(gif->Error));
            continue;
        }
        if (record != IMAGE_DESC_RECORD_TYPE)
            continue;
        if (DGifGetImageDesc(gif) == GIF_ERROR)
            return fail(GifError(gif->Error));
        const GifImageDesc& frame = gif->Image;
        info.Width = gif->SWidth > 0 ? gif->SWidth : frame.Width;
        info.Height = gif->SHeight > 0 ? gif->SHeight : frame.Height;
        info.Orientation = 1;
        if (info.Width <= 0 || info.Height <= 0)
            return fail("the GIF picture has no size");
        if (!pixels) {
            DGifCloseFile(gif, &code);
            return true;
        }
        if (static_cast<long long>(info.Width) * info.Height > kMaxDecodedPixels ||
            static_cast<long long>(frame.Width) * std::max(frame.Height, 1) > kMaxDecodedPixels)
            return fail("picture too large to decode");
        const ColorMapObject* colors = frame.ColorMap != nullptr ? frame.ColorMap : gif->SColorMap;
        if (colors == nullptr)
            return fail("the GIF picture has no colour table");
        image->Resize(info.Width, info.Height);
        std::fill(image->Pixels.begin(), image->Pixels.end(), 0xFF);
        std::vector<GifPixelType> line(static_cast<std::size_t>(std::max(frame.Width, 1)));
        // Interlaced frames arrive in four passes of rows.
        static const int kStart[] = {0, 4, 2, 1};
        static const int kStep[] = {8, 8, 4, 2};
        const int passes = frame.Width <= 0 ? 0 : frame.Interlace ? 4 : 1;
        for (int pass = 0; pass < passes; ++pass) {
            const int start = frame.Interlace ? kStart[pass] : 0;
            const int step = frame.Interlace ? kStep[pass] : 1;
            for (int row = start; row < frame.Height; row += step) {
                if (DGifGetLine(gif, line.data(), frame.Width) == GIF_ERROR)
                    return fail(GifError(gif->Error));
                const int y = frame.Top + row;
                if (y < 0 || y >= info.Height)
                    continue;
                std::uint8_t* out = image->Row(y);
                for (int col = 0; col < frame.Width; ++col) {
                    const int x = frame.Left + col;
                    const int index = line[static_cast<std::size_t>(col)];
                    if (x < 0 || x >= info.Width || index == transparent ||
                        index >= colors->ColorCount)
                        continue;
                    const GifColorType& c = colors->Colors[index];
                    out[x * 3] = c.Red;
                    out[x * 3 + 1] = c.Green;
                    out[x * 3 + 2] = c.Blue;
                }
            }
        }
        DGifCloseFile(gif, &code);
        return true;
    }
}

} // namespace

int JpegGifDecoder::ScaleEighths(int longEdge, int minLongEdge) {
    if (longEdge <= 0 || minLongEdge <= 0)
        return 8;
    for (int eighths = 1; eighths < 8; ++eighths) {
        // libjpeg rounds scaled sizes up.
        const long long scaled = (static_cast<long long>(longEdge) * eighths + 7) / 8;
        if (scaled >= minLongEdge)
            return eighths;
    }
    return 8;
}

bool JpegGifDecoder::ReadInfo(const std::string& path, PictureInfo& info,
                              std::string& error) const {
    std::vector<JSAMPLE> unused;
    switch (KindOf(path, error)) {
    case Kind::Jpeg:
        return ReadJpeg(path, 0, info, nullptr, unused, error);
    case Kind::Gif:
        return ReadGif(path, false, info, nullptr, error);
    default:
        return false;
    }
}

bool JpegGifDecoder::Decode(const std::string& path, int minLongEdge, DecodedPicture& picture,
                            std::string& error) const {
    PictureInfo info;
    std::vector<JSAMPLE> rowBuffer;
    bool ok = false;
    switch (KindOf(path, error)) {
    case Kind::Jpeg:
        ok = ReadJpeg(path, std::max(minLongEdge, 1), info, &picture.Image, rowBuffer, error);
        break;
    case Kind::Gif:
        ok = ReadGif(path, true, info, &picture.Image, error);
        break;
    default:
        return false;
    }
    picture.Orientation = info.Orientation;
    if (!ok)
        picture.Image = RgbImage();
    return ok;
}

} // namespace ardok
