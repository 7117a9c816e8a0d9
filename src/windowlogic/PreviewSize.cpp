#include "PreviewSize.h"

#include <algorithm>
#include <cfenv>
#include <cmath>

namespace ardok {

int PreviewSide(int pictureSide, int divisor) {
    if (divisor == 0)
        return pictureSide; // never reached: the divisor is kept at 1 or more
    const double quotient = static_cast<double>(pictureSide) / divisor;
    // nearbyint rounds as the current mode says; the default mode rounds
    // halves to even, and no code here changes it.
    return static_cast<int>(std::nearbyint(quotient));
}

QSize PreviewOuterSize(QSize picture, int divisor, QSize available) {
    const QSize divided(PreviewSide(picture.width(), divisor),
                        PreviewSide(picture.height(), divisor));
    if (available.isEmpty() || picture.isEmpty() ||
        (divided.width() <= available.width() && divided.height() <= available.height()))
        return divided;
    // Scaled as a whole, so the picture keeps its proportions.
    const double scale = std::min(static_cast<double>(available.width()) / picture.width(),
                                  static_cast<double>(available.height()) / picture.height());
    return QSize(std::max(1, static_cast<int>(picture.width() * scale)),
                 std::max(1, static_cast<int>(picture.height() * scale)));
}

int DecodeDivisorFor(QSize picture, QSize shown) {
    if (shown.width() <= 0 || shown.height() <= 0)
        return 1;
    return std::max(1,
                    std::min(picture.width() / shown.width(), picture.height() / shown.height()));
}

} // namespace ardok
