#pragma once

#include "DecodeLimits.h"

#include <QByteArray>
#include <QImage>
#include <QString>

#include <optional>
#include <string>

namespace ardok {

// Reads a picture through Qt's own reader of one named format ("bmp", "ico"),
// never guessing another format from the content.
std::optional<QImage> ReadWithQt(const QString& path, const char* format,
                                 const DecodeLimits& limits, std::string* whyNot = nullptr);
// The same from bytes in memory.
std::optional<QImage> ReadWithQt(const QByteArray& data, const char* format,
                                 const DecodeLimits& limits, std::string* whyNot = nullptr);

} // namespace ardok
