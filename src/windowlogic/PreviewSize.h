#pragma once

#include <QSize>

namespace ardok {

// One side of the preview window: the picture's side ÷ divisor in floating
// point, rounded to the nearest integer with halves to the even neighbour
// (75 ÷ 2 gives 38, 77 ÷ 2 gives 38).
int PreviewSide(int pictureSide, int divisor);

// The preview window's outer size for a picture: its sides ÷ divisor
// (PreviewSide) while that fits into available, the screen's free area; else
// the largest size of the picture's proportions that fits.
QSize PreviewOuterSize(QSize picture, int divisor, QSize available);

// The divisor to decode a picture at so that it covers a window of outer size
// shown: the largest whole divisor that still gives at least that size.
int DecodeDivisorFor(QSize picture, QSize shown);

} // namespace ardok
