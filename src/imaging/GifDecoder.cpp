#include "GifDecoder.h"

#include "OpenFile.h"

#include <gif_lib.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

namespace ardok {
namespace {

struct MemoryInput {
    const std::uint8_t* Data;
    std::size_t Size;
    std::size_t Offset;
};

// A file read as giflib asks for it, never whole; at most MaxBytes of it.
struct FileInput {
    std::FILE* File;
    std::size_t Read;
    std::size_t MaxBytes;
};

int ReadFromFile(GifFileType* gif, GifByteType* buffer, int wanted) {
    auto* input = static_cast<FileInput*>(gif->UserData);
    if (wanted <= 0 || input->Read >= input->MaxBytes)
        return 0;
    const std::size_t count = std::fread(
        buffer, 1,
        std::min<std::size_t>(static_cast<std::size_t>(wanted), input->MaxBytes - input->Read),
        input->File);
    input->Read += count;
    return static_cast<int>(count);
}

int ReadFromMemory(GifFileType* gif, GifByteType* buffer, int wanted) {
    auto* input = static_cast<MemoryInput*>(gif->UserData);
    if (wanted <= 0)
        return 0;
    std::size_t count =
        std::min<std::size_t>(static_cast<std::size_t>(wanted), input->Size - input->Offset);
    // An empty input has no data pointer at all, and memcpy must not see it.
    if (count == 0)
        return 0;
    std::memcpy(buffer, input->Data + input->Offset, count);
    input->Offset += count;
    return static_cast<int>(count);
}

struct GifCloser {
    void operator()(GifFileType* gif) const {
        int error = 0;
        DGifCloseFile(gif, &error);
    }
};

bool Fail(std::string* whyNot, const char* why) {
    if (whyNot)
        *whyNot = why;
    return false;
}

bool Fail(std::string* whyNot, const GifFileType* gif) {
    const char* text = GifErrorString(gif->Error);
    return Fail(whyNot, text ? text : "damaged GIF data");
}

void PutPixel(DecodedPicture& picture, int x, int y, std::uint32_t argb) {
    std::uint8_t* at = picture.Pixels.data() +
                       picture.BytesPerLine() * static_cast<std::size_t>(y) +
                       static_cast<std::size_t>(x) * picture.BytesPerPixel();
    if (picture.Layout == PixelLayout::Argb32) {
        std::memcpy(at, &argb, 4);
    } else {
        at[0] = static_cast<std::uint8_t>(argb >> 16);
        at[1] = static_cast<std::uint8_t>(argb >> 8);
        at[2] = static_cast<std::uint8_t>(argb);
    }
}

void Fill(DecodedPicture& picture, std::uint32_t argb) {
    if (picture.Layout == PixelLayout::Argb32 && argb == 0) {
        std::fill(picture.Pixels.begin(), picture.Pixels.end(), std::uint8_t(0));
        return;
    }
    for (int y = 0; y < picture.Height; ++y)
        for (int x = 0; x < picture.Width; ++x)
            PutPixel(picture, x, y, argb);
}

bool DecodeFirstFrame(GifFileType* gif, const DecodeLimits& limits, const DecodeRequest& request,
                      DecodedPicture& picture, std::string* whyNot) {
    int transparentIndex = NO_TRANSPARENT_COLOR;
    for (;;) {
        GifRecordType type;
        if (DGifGetRecordType(gif, &type) == GIF_ERROR)
            return Fail(whyNot, gif);
        if (type == TERMINATE_RECORD_TYPE)
            return Fail(whyNot, "the GIF holds no picture");
        if (type == EXTENSION_RECORD_TYPE) {
            int code = 0;
            GifByteType* block = nullptr;
            if (DGifGetExtension(gif, &code, &block) == GIF_ERROR)
                return Fail(whyNot, gif);
            if (code == GRAPHICS_EXT_FUNC_CODE && block && block[0] >= 4) {
                GraphicsControlBlock control;
                if (DGifExtensionToGCB(block[0], block + 1, &control) == GIF_OK)
                    transparentIndex = control.TransparentColor;
            }
            while (block) {
                if (DGifGetExtensionNext(gif, &block) == GIF_ERROR)
                    return Fail(whyNot, gif);
            }
            continue;
        }
        if (type != IMAGE_DESC_RECORD_TYPE)
            continue;

        if (DGifGetImageDesc(gif) == GIF_ERROR)
            return Fail(whyNot, gif);
        const GifImageDesc& frame = gif->Image;
        if (frame.Width <= 0 || frame.Height <= 0)
            return Fail(whyNot, "the first frame is empty");
        const ColorMapObject* colours = frame.ColorMap ? frame.ColorMap : gif->SColorMap;
        if (!colours || colours->ColorCount <= 0)
            return Fail(whyNot, "the GIF has no colour table");

        // The picture is the logical screen; a screen declared as 0 wide or
        // high is taken from the frame.
        int width = gif->SWidth > 0 ? gif->SWidth : frame.Left + frame.Width;
        int height = gif->SHeight > 0 ? gif->SHeight : frame.Top + frame.Height;
        const std::uint64_t pixels = std::uint64_t(width) * std::uint64_t(height);
        const std::uint64_t framePixels = std::uint64_t(frame.Width) * std::uint64_t(frame.Height);
        if (pixels == 0 || pixels > limits.MaxDeclaredPixels || pixels > limits.MaxDecodedPixels ||
            framePixels > limits.MaxDeclaredPixels)
            return Fail(whyNot, "the declared size is beyond the limit");

        picture.FullWidth = picture.Width = width;
        picture.FullHeight = picture.Height = height;
        picture.Layout = request.Layout;
        // The screen's pixels and one row of the frame, once the budget has room.
        if (limits.Budget) {
            std::string why;
            picture.Memory =
                limits.Budget->Reserve(picture.BytesPerLine() * static_cast<std::uint64_t>(height) +
                                           frame.Width + request.ExtraBytes,
                                       &why);
            if (!picture.Memory)
                return Fail(whyNot, why.c_str());
        }
        picture.Pixels.resize(picture.BytesPerLine() * static_cast<std::size_t>(height));
        const std::uint32_t background =
            request.Layout == PixelLayout::Argb32 ? 0u : (0xFF000000u | request.Matte);
        Fill(picture, background);
        bool covered = frame.Left <= 0 && frame.Top <= 0 && frame.Left + frame.Width >= width &&
                       frame.Top + frame.Height >= height;
        bool transparentSeen = false;

        std::vector<GifPixelType> line(static_cast<std::size_t>(frame.Width));
        auto drawLine = [&](int frameRow) {
            const int y = frame.Top + frameRow;
            if (y < 0 || y >= height)
                return;
            for (int i = 0; i < frame.Width; ++i) {
                const int x = frame.Left + i;
                if (x < 0 || x >= width)
                    continue;
                const int index = line[static_cast<std::size_t>(i)];
                if (index == transparentIndex) {
                    transparentSeen = true;
                    continue;
                }
                std::uint32_t argb = 0xFF000000u; // an index beyond the table draws black
                if (index < colours->ColorCount) {
                    const GifColorType& c = colours->Colors[index];
                    argb |= (std::uint32_t(c.Red) << 16) | (std::uint32_t(c.Green) << 8) | c.Blue;
                }
                PutPixel(picture, x, y, argb);
            }
        };
        if (frame.Interlace) {
            static const int kStart[] = {0, 4, 2, 1};
            static const int kStep[] = {8, 8, 4, 2};
            for (int pass = 0; pass < 4; ++pass) {
                for (int row = kStart[pass]; row < frame.Height; row += kStep[pass]) {
                    if (DGifGetLine(gif, line.data(), frame.Width) == GIF_ERROR)
                        return Fail(whyNot, gif);
                    drawLine(row);
                }
            }
        } else {
            for (int row = 0; row < frame.Height; ++row) {
                if (DGifGetLine(gif, line.data(), frame.Width) == GIF_ERROR)
                    return Fail(whyNot, gif);
                drawLine(row);
            }
        }
        picture.HasAlpha = request.Layout == PixelLayout::Argb32 && (transparentSeen || !covered);
        return true;
    }
}

} // namespace

namespace {

std::optional<DecodedPicture> DecodeFrom(void* input, InputFunc read, const DecodeLimits& limits,
                                         const DecodeRequest& request, std::string* whyNot) {
    int error = 0;
    std::unique_ptr<GifFileType, GifCloser> gif(DGifOpen(input, read, &error));
    if (!gif) {
        const char* text = GifErrorString(error);
        Fail(whyNot, text ? text : "not a GIF");
        return std::nullopt;
    }
    DecodedPicture picture;
    if (!DecodeFirstFrame(gif.get(), limits, request, picture, whyNot))
        return std::nullopt;
    return picture;
}

} // namespace

std::optional<DecodedPicture> GifDecoder::Decode(const std::uint8_t* data, std::size_t size,
                                                 const DecodeRequest& request,
                                                 std::string* whyNot) const {
    MemoryInput input{data, size, 0};
    return DecodeFrom(&input, ReadFromMemory, limits_, request, whyNot);
}

std::optional<DecodedPicture> GifDecoder::DecodeFile(const std::string& path,
                                                     const DecodeRequest& request,
                                                     std::string* whyNot) const {
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(fileio::OpenFile(path, "rb"),
                                                         &std::fclose);
    if (!file) {
        Fail(whyNot, "cannot open the file");
        return std::nullopt;
    }
    // Read as it is decoded: only the first frame's data is ever read.
    FileInput input{file.get(), 0, limits_.MaxFileBytes};
    return DecodeFrom(&input, ReadFromFile, limits_, request, whyNot);
}

} // namespace ardok
