#include "WindowPlacement.h"

#include <algorithm>

namespace ardok {

QRect PlaceBeside(const QRect& anchor, const QSize& size, const QRect& screen) {
    return PlaceBeside(anchor, size, screen, anchor.top());
}

QRect PlaceBeside(const QRect& anchor, const QSize& size, const QRect& screen, int wantedTop) {
    const QSize fitted = size.boundedTo(screen.size());
    int left;
    if (anchor.right() + 1 + fitted.width() <= screen.right() + 1)
        left = anchor.right() + 1;
    else if (anchor.left() - fitted.width() >= screen.left())
        left = anchor.left() - fitted.width();
    else
        left = screen.right() + 1 - fitted.width();
    const int top = std::clamp(wantedTop, screen.top(), screen.bottom() + 1 - fitted.height());
    return QRect(QPoint(left, top), fitted);
}

} // namespace ardok
