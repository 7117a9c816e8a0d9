#include "QtPictureReader.h"

#include <QFileInfo>
#include <QImageReader>

namespace ardok {

std::optional<QImage> ReadWithQt(const QString& path, const char* format,
                                 const DecodeLimits& limits, std::string* whyNot) {
    auto fail = [&](const std::string& why) -> std::optional<QImage> {
        if (whyNot)
            *whyNot = why;
        return std::nullopt;
    };
    const QFileInfo info(path);
    if (!info.isFile())
        return fail("no such file");
    if (static_cast<std::uint64_t>(info.size()) > limits.MaxFileBytes)
        return fail("the file is too large");
    QImageReader reader(path, format);
    reader.setAutoDetectImageFormat(false);
    reader.setDecideFormatFromContent(false);
    // Qt's reader refuses what would need more memory than this.
    reader.setAllocationLimit(static_cast<int>(
        std::min<std::uint64_t>(limits.MaxDecodedPixels * 4 / (1024 * 1024) + 1, 1 << 20)));
    const QSize declared = reader.size();
    if (declared.isValid() && std::uint64_t(declared.width()) * std::uint64_t(declared.height()) >
                                  std::min(limits.MaxDeclaredPixels, limits.MaxDecodedPixels))
        return fail("the declared size is beyond the limit");
    QImage image = reader.read();
    if (image.isNull())
        return fail(reader.errorString().toStdString());
    if (std::uint64_t(image.width()) * std::uint64_t(image.height()) > limits.MaxDecodedPixels)
        return fail("the picture is beyond the limit");
    return image;
}

} // namespace ardok
