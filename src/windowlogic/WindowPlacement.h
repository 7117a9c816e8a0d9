#pragma once

#include <QRect>
#include <QSize>

namespace ardok {

// Where a window of frame size size goes beside the window framed by anchor on a
// screen whose free area is screen: to its right when it fits there, else to its
// left, else against the screen's right edge; always whole on the screen (a
// window taller or wider than the screen is cut to it). Tops are aligned.
QRect PlaceBeside(const QRect& anchor, const QSize& size, const QRect& screen);
// The same with the top edge at top rather than the anchor's, as far as the
// screen allows.
QRect PlaceBeside(const QRect& anchor, const QSize& size, const QRect& screen, int top);

} // namespace ardok
