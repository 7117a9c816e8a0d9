#include "QtPictureReader.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>

namespace ardok {

namespace {

std::optional<QImage> Fail(std::string* whyNot, const std::string& why) {
    if (whyNot)
        *whyNot = why;
    return std::nullopt;
}

std::optional<QImage> ReadFrom(QIODevice* device, const char* format, const DecodeLimits& limits,
                               std::string* whyNot) {
    auto fail = [&](const std::string& why) { return Fail(whyNot, why); };
    QImageReader reader(device, format);
    reader.setAutoDetectImageFormat(false);
    reader.setDecideFormatFromContent(false);
    // Qt's reader refuses what would need more memory than this.
    reader.setAllocationLimit(static_cast<int>(
        std::min<std::uint64_t>(limits.MaxDecodedPixels * 4 / (1024 * 1024) + 1, 1 << 20)));
    const QSize declared = reader.size();
    if (declared.isValid() && std::uint64_t(declared.width()) * std::uint64_t(declared.height()) >
                                  std::min(limits.MaxDeclaredPixels, limits.MaxDecodedPixels))
        return fail("the declared size is beyond the limit");
    // Its pixels wait for room in the decoding budget, as JPEG's and GIF's do.
    HeldMemory memory;
    if (declared.isValid() && limits.Budget) {
        std::string why;
        memory = limits.Budget->Reserve(
            std::uint64_t(declared.width()) * std::uint64_t(declared.height()) * 4, &why);
        if (!memory)
            return fail(why);
    }
    QImage image = reader.read();
    if (image.isNull())
        return fail(reader.errorString().toStdString());
    if (std::uint64_t(image.width()) * std::uint64_t(image.height()) > limits.MaxDecodedPixels)
        return fail("the picture is beyond the limit");
    return image;
}

} // namespace

std::optional<QImage> ReadWithQt(const QString& path, const char* format,
                                 const DecodeLimits& limits, std::string* whyNot) {
    const QFileInfo info(path);
    if (!info.isFile())
        return Fail(whyNot, "no such file");
    if (static_cast<std::uint64_t>(info.size()) > limits.MaxFileBytes)
        return Fail(whyNot, "the file is too large");
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return Fail(whyNot, file.errorString().toStdString());
    return ReadFrom(&file, format, limits, whyNot);
}

std::optional<QImage> ReadWithQt(const QByteArray& data, const char* format,
                                 const DecodeLimits& limits, std::string* whyNot) {
    if (static_cast<std::uint64_t>(data.size()) > limits.MaxFileBytes)
        return Fail(whyNot, "the file is too large");
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    return ReadFrom(&buffer, format, limits, whyNot);
}

} // namespace ardok
