#include "PictureLoader.h"

#include "FileBytes.h"
#include "GifDecoder.h"
#include "HeifDecoder.h"
#include "JpegDecoder.h"
#include "MetafileRenderer.h"
#include "PictureFormat.h"
#include "PngDecoder.h"
#include "QtPictureReader.h"
#include "WebpDecoder.h"

#include <QFile>

#include <vector>

namespace ardok {

QImage ToQImage(DecodedPicture&& picture) {
    if (picture.Width <= 0 || picture.Height <= 0)
        return {};
    if (picture.Layout == PixelLayout::Rgb24) {
        QImage image(picture.Pixels.data(), picture.Width, picture.Height,
                     static_cast<qsizetype>(picture.BytesPerLine()), QImage::Format_RGB888);
        return image.copy(); // the vector dies with this frame
    }
    auto* pixels = new std::vector<std::uint8_t>(std::move(picture.Pixels));
    return QImage(
        pixels->data(), picture.Width, picture.Height,
        static_cast<qsizetype>(picture.BytesPerLine()),
        picture.HasAlpha ? QImage::Format_ARGB32 : QImage::Format_RGB32,
        [](void* owned) { delete static_cast<std::vector<std::uint8_t>*>(owned); }, pixels);
}

std::optional<LoadedPicture> PictureLoader::Load(const QString& path, QSize minSize,
                                                 std::string* whyNot) const {
    DecodeRequest request;
    request.MinWidth = minSize.isValid() ? minSize.width() : 0;
    request.MinHeight = minSize.isValid() ? minSize.height() : 0;
    return LoadWith(path, request, whyNot);
}

std::optional<LoadedPicture> PictureLoader::LoadReduced(const QString& path, int divisor,
                                                        std::string* whyNot) const {
    DecodeRequest request;
    request.MinDivisor = divisor;
    return LoadWith(path, request, whyNot);
}

std::optional<LoadedPicture> PictureLoader::LoadWith(const QString& path,
                                                     const DecodeRequest& request,
                                                     std::string* whyNot) const {
    const std::string localPath = path.toStdString(); // the decoders take UTF-8 paths
    const PictureFormat format = PictureFormatOf(localPath);
    auto fromDecoded = [](std::optional<DecodedPicture> decoded) -> std::optional<LoadedPicture> {
        if (!decoded)
            return std::nullopt;
        const QSize full(decoded->FullWidth, decoded->FullHeight);
        return LoadedPicture{ToQImage(std::move(*decoded)), full};
    };
    auto fromImage = [](std::optional<QImage> image) -> std::optional<LoadedPicture> {
        if (!image)
            return std::nullopt;
        return LoadedPicture{*image, image->size()};
    };

    switch (format) {
    case PictureFormat::Jpeg:
        return fromDecoded(JpegDecoder(limits_).DecodeFile(localPath, request, whyNot));
    case PictureFormat::Gif:
        return fromDecoded(GifDecoder(limits_).DecodeFile(localPath, request, whyNot));
    case PictureFormat::Png:
        return fromDecoded(PngDecoder(limits_).DecodeFile(localPath, request, whyNot));
    case PictureFormat::Webp:
        return fromDecoded(WebpDecoder(limits_).DecodeFile(localPath, request, whyNot));
    case PictureFormat::Heif:
        // One picture at a time: its tiles may use the cores.
        return fromDecoded(HeifDecoder(limits_, JpegThreading::DefaultThreads())
                               .DecodeFile(localPath, request, whyNot));
    case PictureFormat::Bmp:
        return fromImage(ReadWithQt(path, "bmp", limits_, whyNot));
    case PictureFormat::Icon:
        return fromImage(ReadWithQt(path, "ico", limits_, whyNot));
    case PictureFormat::Wmf:
    case PictureFormat::Emf: {
        std::vector<std::uint8_t> bytes;
        if (!ReadFileBytes(localPath, limits_.MaxFileBytes, bytes, whyNot))
            return std::nullopt;
        return fromImage(format == PictureFormat::Wmf
                             ? DrawWmf(bytes.data(), bytes.size(), limits_, whyNot)
                             : DrawEmf(bytes.data(), bytes.size(), limits_, whyNot));
    }
    case PictureFormat::Unknown:
        break;
    }
    if (whyNot)
        *whyNot = "not a picture format the program shows";
    return std::nullopt;
}

} // namespace ardok
