// Windows metafiles on Windows: the system's GDI plays them into a bitmap.
#include "MetafileRenderer.h"

#include "MetafileChecks.h"

#include <cmath>
#include <cstring>
#include <vector>

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

namespace ardok {

using namespace metafile;

namespace {

// Plays a metafile into a white bitmap of the given size and hands it over.
template <typename Play>
std::optional<QImage> DrawOnWhite(QSize size, std::string* whyNot, Play play) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = size.width();
    info.bmiHeader.biHeight = -size.height(); // top row first, as QImage has it
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HDC dc = CreateCompatibleDC(nullptr);
    if (bitmap == nullptr || dc == nullptr || bits == nullptr) {
        if (dc)
            DeleteDC(dc);
        if (bitmap)
            DeleteObject(bitmap);
        Fail(whyNot, "out of memory");
        return std::nullopt;
    }
    HGDIOBJ previous = SelectObject(dc, bitmap);
    const RECT frame{0, 0, size.width(), size.height()};
    FillRect(dc, &frame, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    const bool played = play(dc, frame);
    GdiFlush();

    std::optional<QImage> image;
    if (!played) {
        Fail(whyNot, "the metafile could not be drawn");
    } else {
        // A 32-bit DIB row is what Format_RGB32 holds, but for the unused top byte.
        QImage drawn(size, QImage::Format_RGB32);
        if (drawn.isNull()) {
            Fail(whyNot, "out of memory");
        } else {
            const auto* from = static_cast<const std::uint32_t*>(bits);
            for (int y = 0; y < size.height(); ++y) {
                auto* to = reinterpret_cast<std::uint32_t*>(drawn.scanLine(y));
                for (int x = 0; x < size.width(); ++x)
                    to[x] = *from++ | 0xFF000000u;
            }
            image = std::move(drawn);
        }
    }
    SelectObject(dc, previous);
    DeleteDC(dc);
    DeleteObject(bitmap);
    return image;
}

// A WMF's size on a 96 dpi screen: from its placeable header when it has one
// (its bounds in units of the given number an inch), else from the window
// extent it sets, one unit a pixel.
std::optional<QSize> WmfDisplaySize(const std::vector<std::uint8_t>& wmf, std::size_t header,
                                    std::size_t length) {
    auto side = [](double pixels) {
        return static_cast<int>(std::lround(std::fmin(std::fabs(pixels), kMaxSide + 1.0)));
    };
    if (header != 0) {
        const double left = std::int16_t(ReadU16(wmf.data() + 6));
        const double top = std::int16_t(ReadU16(wmf.data() + 8));
        const double right = std::int16_t(ReadU16(wmf.data() + 10));
        const double bottom = std::int16_t(ReadU16(wmf.data() + 12));
        const double inch = ReadU16(wmf.data() + 14);
        if (inch == 0)
            return std::nullopt;
        return QSize(side((right - left) * kScreenDpi / inch),
                     side((bottom - top) * kScreenDpi / inch));
    }
    for (std::size_t at = 18; at + 6 <= length;) {
        const std::uint32_t words = ReadU32(wmf.data() + at);
        if (ReadU16(wmf.data() + at + 4) == 0x020C && words >= 5) // SETWINDOWEXT y, x
            return QSize(side(std::int16_t(ReadU16(wmf.data() + at + 8))),
                         side(std::int16_t(ReadU16(wmf.data() + at + 6))));
        at += std::size_t(words) * 2;
    }
    return std::nullopt;
}

} // namespace

std::optional<QImage> DrawWmf(const std::uint8_t* data, std::size_t size,
                              const DecodeLimits& limits, std::string* whyNot) {
    if (size > limits.MaxFileBytes || size > static_cast<std::size_t>(0x7FFFFFFF)) {
        Fail(whyNot, "the file is too large");
        return std::nullopt;
    }
    std::vector<std::uint8_t> copy(data, data + size);
    const std::size_t length = CheckWmf(copy);
    if (length == 0) {
        Fail(whyNot, "damaged metafile");
        return std::nullopt;
    }
    const std::size_t header = PlaceableHeaderLength(copy);
    const std::optional<QSize> picture = WmfDisplaySize(copy, header, length);
    if (!picture || !SizeAcceptable(picture->width(), picture->height(), limits)) {
        Fail(whyNot, picture ? "the declared size is beyond the limit" : "damaged metafile");
        return std::nullopt;
    }
    // The standard metafile follows the placeable header, which GDI does not read.
    HMETAFILE metafile = SetMetaFileBitsEx(UINT(length - header), copy.data() + header);
    if (metafile == nullptr) {
        Fail(whyNot, "not a metafile");
        return std::nullopt;
    }
    std::optional<QImage> image = DrawOnWhite(*picture, whyNot, [&](HDC dc, const RECT& frame) {
        // The metafile sets its own window; the viewport is the whole picture.
        SetMapMode(dc, MM_ANISOTROPIC);
        if (header != 0) {
            SetWindowOrgEx(dc, std::int16_t(ReadU16(copy.data() + 6)),
                           std::int16_t(ReadU16(copy.data() + 8)), nullptr);
            SetWindowExtEx(
                dc,
                std::int16_t(ReadU16(copy.data() + 10)) - std::int16_t(ReadU16(copy.data() + 6)),
                std::int16_t(ReadU16(copy.data() + 12)) - std::int16_t(ReadU16(copy.data() + 8)),
                nullptr);
        } else {
            SetWindowExtEx(dc, frame.right, frame.bottom, nullptr);
        }
        SetViewportOrgEx(dc, 0, 0, nullptr);
        SetViewportExtEx(dc, frame.right, frame.bottom, nullptr);
        return PlayMetaFile(dc, metafile) != FALSE;
    });
    DeleteMetaFile(metafile);
    return image;
}

std::optional<QImage> DrawEmf(const std::uint8_t* data, std::size_t size,
                              const DecodeLimits& limits, std::string* whyNot) {
    const std::optional<QSize> picture = EmfDisplaySize(data, size, limits, whyNot);
    if (!picture)
        return std::nullopt;
    std::vector<char> copy(data, data + size);
    const std::size_t length = CheckEmf(copy);
    if (length == 0) {
        Fail(whyNot, "damaged metafile");
        return std::nullopt;
    }
    HENHMETAFILE metafile =
        SetEnhMetaFileBits(UINT(length), reinterpret_cast<const BYTE*>(copy.data()));
    if (metafile == nullptr) {
        Fail(whyNot, "damaged metafile");
        return std::nullopt;
    }
    std::optional<QImage> image = DrawOnWhite(*picture, whyNot, [&](HDC dc, const RECT& frame) {
        return PlayEnhMetaFile(dc, metafile, &frame) != FALSE;
    });
    DeleteEnhMetaFile(metafile);
    return image;
}

} // namespace ardok
