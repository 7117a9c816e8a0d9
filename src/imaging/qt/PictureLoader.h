#pragma once

#include "DecodeLimits.h"
#include "DecodedPicture.h"

#include <QImage>
#include <QSize>
#include <QString>

#include <optional>
#include <string>

namespace ardok {

// A picture as the windows show it: its pixels, perhaps a reduced copy, and the
// size of the picture itself.
struct LoadedPicture {
    QImage Image;
    QSize FullSize;
};

// Loads a picture of any format the program shows, chosen by the extension of
// its name (see PictureFormatOf). Safe to use from any thread.
class PictureLoader {
public:
    explicit PictureLoader(DecodeLimits limits = {}) : limits_(limits) {}

    // minSize: a JPEG is decoded at the smallest DCT scale still covering it
    // (an empty size decodes the full picture); other formats are decoded whole.
    std::optional<LoadedPicture> Load(const QString& path, QSize minSize = {},
                                      std::string* whyNot = nullptr) const;
    // The same with the minimum given as the full size ÷ divisor (rounded up).
    std::optional<LoadedPicture> LoadReduced(const QString& path, int divisor,
                                             std::string* whyNot = nullptr) const;

private:
    std::optional<LoadedPicture> LoadWith(const QString& path, const DecodeRequest& request,
                                          std::string* whyNot) const;

    DecodeLimits limits_;
};

// Hands the pixels of a decoded picture to a QImage without copying them.
QImage ToQImage(DecodedPicture&& picture);

} // namespace ardok
