#include "MetafileRenderer.h"

#include <QPainter>
#include <QSvgRenderer>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

extern "C" {
#include <emf2svg.h>
#include <libwmf/api.h>
#include <libwmf/svg.h>
#include <uemf_safe.h>
}

namespace ardok {
namespace {

// Screen resolution a metafile's physical size is shown at.
constexpr double kScreenDpi = 96.0;
// Largest side we draw; a metafile's declared size is otherwise unchecked.
constexpr int kMaxSide = 16384;

bool Fail(std::string* whyNot, const char* why) {
    if (whyNot)
        *whyNot = why;
    return false;
}

bool SizeAcceptable(int width, int height, const DecodeLimits& limits) {
    if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide)
        return false;
    const std::uint64_t pixels = std::uint64_t(width) * std::uint64_t(height);
    return pixels <= limits.MaxDecodedPixels && pixels <= limits.MaxDeclaredPixels;
}

std::uint32_t ReadU32(const std::uint8_t* p) {
    return std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8) | (std::uint32_t(p[2]) << 16) |
           (std::uint32_t(p[3]) << 24);
}

std::int32_t ReadI32(const std::uint8_t* p) {
    return static_cast<std::int32_t>(ReadU32(p));
}

std::uint16_t ReadU16(const std::uint8_t* p) {
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

void WriteU16(std::uint8_t* p, std::uint32_t v) {
    p[0] = static_cast<std::uint8_t>(v);
    p[1] = static_cast<std::uint8_t>(v >> 8);
}

void WriteU32(std::uint8_t* p, std::uint32_t v) {
    WriteU16(p, v & 0xFFFF);
    WriteU16(p + 2, v >> 16);
}

// The metafile libraries trust the sizes a file declares. Before a WMF reaches
// libwmf, every record must lie inside the file, and the header's record count
// and largest record are set to what the file really holds (libwmf allocates
// by them). Returns the length up to and including the end record, or 0.
std::size_t CheckWmf(std::vector<std::uint8_t>& wmf) {
    std::size_t header = 0;
    if (wmf.size() >= 22 && ReadU32(wmf.data()) == 0x9AC6CDD7u)
        header = 22; // the placeable header that precedes the standard one
    if (wmf.size() < header + 18)
        return 0;
    std::uint8_t* h = wmf.data() + header;
    const std::uint16_t type = ReadU16(h), words = ReadU16(h + 2), version = ReadU16(h + 4);
    if ((type != 1 && type != 2) || words != 9 || (version != 0x0100 && version != 0x0300))
        return 0;
    std::size_t at = header + 18;
    std::uint32_t largest = 0;
    for (;;) {
        if (at + 6 > wmf.size())
            return 0; // no end record
        const std::uint32_t recordWords = ReadU32(wmf.data() + at);
        const std::uint16_t function = ReadU16(wmf.data() + at + 4);
        if (recordWords < 3 || recordWords > (wmf.size() - at) / 2)
            return 0;
        largest = std::max(largest, recordWords);
        at += std::size_t(recordWords) * 2;
        if (function == 0)
            break;
    }
    WriteU32(h + 6, static_cast<std::uint32_t>((at - header) / 2));
    WriteU32(h + 12, largest);
    return at;
}

// An EMF reaches libemf2svg only when every record lies inside the file and
// passes libUEMF's own consistency check. Returns the length up to and
// including the end record, or 0.
std::size_t CheckEmf(std::vector<char>& emf) {
    // libemf2svg reads the header's description without checking where it
    // points; nothing here needs it.
    if (emf.size() >= 68) {
        WriteU32(reinterpret_cast<std::uint8_t*>(emf.data()) + 60, 0);
        WriteU32(reinterpret_cast<std::uint8_t*>(emf.data()) + 64, 0);
    }
    std::size_t at = 0;
    for (;;) {
        if (at + 8 > emf.size())
            return 0;
        const auto* record = reinterpret_cast<const std::uint8_t*>(emf.data() + at);
        const std::uint32_t type = ReadU32(record), size = ReadU32(record + 4);
        if (size < 8 || size % 4 != 0 || size > emf.size() - at)
            return 0;
        if ((at == 0) != (type == 1)) // the header first, and only there
            return 0;
        if (!U_emf_record_safe(emf.data() + at))
            return 0;
        at += size;
        if (type == 14) // EMR_EOF
            return at;
    }
}

} // namespace

std::optional<MetafileAsSvg> WmfToSvg(const std::uint8_t* data, std::size_t size,
                                      const DecodeLimits& limits, std::string* whyNot) {
    if (size > limits.MaxFileBytes || size > static_cast<std::size_t>(0x7FFFFFFF)) {
        Fail(whyNot, "the file is too large");
        return std::nullopt;
    }
    wmfAPI_Options options;
    std::memset(&options, 0, sizeof options);
    options.function = wmf_svg_function;
    wmfAPI* api = nullptr;
    const unsigned long flags =
        WMF_OPT_FUNCTION | WMF_OPT_IGNORE_NONFATAL | WMF_OPT_NO_ERROR | WMF_OPT_NO_DEBUG;
    if (wmf_api_create(&api, flags, &options) != wmf_E_None) {
        if (api)
            wmf_api_destroy(api);
        Fail(whyNot, "the metafile library did not start");
        return std::nullopt;
    }
    // libwmf reads from the buffer but does not take a const one.
    std::vector<unsigned char> copy(data, data + size);
    const std::size_t length = CheckWmf(copy);
    if (length == 0) {
        wmf_api_destroy(api);
        Fail(whyNot, "damaged metafile");
        return std::nullopt;
    }
    copy.resize(length);
    std::optional<MetafileAsSvg> result;
    wmfD_Rect bounds;
    unsigned int width = 0, height = 0;
    if (wmf_mem_open(api, copy.data(), static_cast<long>(copy.size())) != wmf_E_None) {
        Fail(whyNot, "not a metafile");
    } else if (wmf_scan(api, 0, &bounds) != wmf_E_None ||
               wmf_display_size(api, &width, &height, kScreenDpi, kScreenDpi) != wmf_E_None) {
        Fail(whyNot, "damaged metafile");
    } else if (!SizeAcceptable(static_cast<int>(width), static_cast<int>(height), limits)) {
        Fail(whyNot, "the declared size is beyond the limit");
    } else {
        wmf_svg_t* device = WMF_SVG_GetData(api);
        device->out = wmf_stream_create(api, nullptr);
        device->Description = const_cast<char*>("picture");
        device->bbox = bounds;
        device->width = width;
        device->height = height;
        const bool played = device->out && wmf_play(api, 0, &bounds) == wmf_E_None;
        char* text = nullptr;
        unsigned long length = 0;
        if (device->out)
            wmf_stream_destroy(api, device->out, &text, &length);
        if (!played || !text || length == 0) {
            Fail(whyNot, "damaged metafile");
        } else {
            result = MetafileAsSvg{QByteArray(text, static_cast<qsizetype>(length)),
                                   QSize(static_cast<int>(width), static_cast<int>(height))};
        }
        // The stream's buffer belongs to the library's own heap, freed below.
    }
    wmf_mem_close(api);
    wmf_api_destroy(api);
    return result;
}

std::optional<MetafileAsSvg> EmfToSvg(const std::uint8_t* data, std::size_t size,
                                      const DecodeLimits& limits, std::string* whyNot) {
    // The header record: type 1, then its size, the bounds in device units, the
    // frame in hundredths of a millimetre, and the signature " EMF".
    if (size < 88 || ReadU32(data) != 1 || ReadU32(data + 40) != 0x464D4520u) {
        Fail(whyNot, "not an enhanced metafile");
        return std::nullopt;
    }
    if (size > limits.MaxFileBytes) {
        Fail(whyNot, "the file is too large");
        return std::nullopt;
    }
    const double frameWidth = double(ReadI32(data + 32)) - double(ReadI32(data + 24));
    const double frameHeight = double(ReadI32(data + 36)) - double(ReadI32(data + 28));
    // Any side outside 0 .. kMaxSide is refused below; clamping first keeps
    // the conversion to int defined.
    auto side = [](double pixels) {
        return static_cast<int>(std::lround(std::clamp(pixels, 0.0, kMaxSide + 1.0)));
    };
    int width = side(frameWidth * kScreenDpi / 2540.0);
    int height = side(frameHeight * kScreenDpi / 2540.0);
    if (width <= 0 || height <= 0) {
        // No physical frame: take the bounds, which are inclusive device pixels.
        width = side(double(ReadI32(data + 16)) - double(ReadI32(data + 8)) + 1);
        height = side(double(ReadI32(data + 20)) - double(ReadI32(data + 12)) + 1);
    }
    if (!SizeAcceptable(width, height, limits)) {
        Fail(whyNot, "the declared size is beyond the limit");
        return std::nullopt;
    }
    generatorOptions options;
    std::memset(&options, 0, sizeof options);
    options.nameSpace = const_cast<char*>("");
    options.emfplus = true;
    options.svgDelimiter = true;
    options.imgWidth = width;
    options.imgHeight = height;
    std::vector<char> copy(data, data + size);
    const std::size_t length = CheckEmf(copy);
    if (length == 0) {
        Fail(whyNot, "damaged metafile");
        return std::nullopt;
    }
    copy.resize(length);
    char* svg = nullptr;
    size_t svgLength = 0;
    const int ok = emf2svg(copy.data(), copy.size(), &svg, &svgLength, &options);
    std::optional<MetafileAsSvg> result;
    if (ok && svg && svgLength > 0)
        result =
            MetafileAsSvg{QByteArray(svg, static_cast<qsizetype>(svgLength)), QSize(width, height)};
    else
        Fail(whyNot, "damaged metafile");
    std::free(svg);
    return result;
}

std::optional<QImage> RenderSvg(const MetafileAsSvg& metafile, std::string* whyNot) {
    QSvgRenderer renderer(metafile.Svg);
    if (!renderer.isValid()) {
        Fail(whyNot, "the metafile could not be drawn");
        return std::nullopt;
    }
    QImage image(metafile.Size, QImage::Format_RGB32);
    if (image.isNull()) {
        Fail(whyNot, "out of memory");
        return std::nullopt;
    }
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(metafile.Size)));
    painter.end();
    return image;
}

} // namespace ardok
