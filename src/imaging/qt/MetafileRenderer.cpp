#include "MetafileRenderer.h"

#include "MetafileChecks.h"

#include <QPainter>
#include <QSvgRenderer>

#include <cstring>
#include <vector>

extern "C" {
#include <emf2svg.h>
#include <libwmf/api.h>
#include <libwmf/svg.h>
#include <uemf_safe.h>
}

namespace ardok {

using namespace metafile;

namespace {

// A Windows metafile converted to SVG, with the size the picture has on a
// 96 dpi screen.
struct MetafileAsSvg {
    QByteArray Svg;
    QSize Size;
};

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
    const std::optional<QSize> picture = EmfDisplaySize(data, size, limits, whyNot);
    if (!picture)
        return std::nullopt;
    const int width = picture->width(), height = picture->height();
    generatorOptions options;
    std::memset(&options, 0, sizeof options);
    options.nameSpace = const_cast<char*>("");
    options.emfplus = true;
    options.svgDelimiter = true;
    options.imgWidth = width;
    options.imgHeight = height;
    std::vector<char> copy(data, data + size);
    // libUEMF checks each record before libemf2svg reads it; libemf2svg would
    // also read the header's description without checking where it points.
    const std::size_t length =
        CheckEmf(copy, [](const char* record) { return U_emf_record_safe(record) != 0; });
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

} // namespace

std::optional<QImage> DrawWmf(const std::uint8_t* data, std::size_t size,
                              const DecodeLimits& limits, std::string* whyNot) {
    const std::optional<MetafileAsSvg> svg = WmfToSvg(data, size, limits, whyNot);
    return svg ? RenderSvg(*svg, whyNot) : std::nullopt;
}

std::optional<QImage> DrawEmf(const std::uint8_t* data, std::size_t size,
                              const DecodeLimits& limits, std::string* whyNot) {
    const std::optional<MetafileAsSvg> svg = EmfToSvg(data, size, limits, whyNot);
    return svg ? RenderSvg(*svg, whyNot) : std::nullopt;
}

} // namespace ardok
