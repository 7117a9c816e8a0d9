#pragma once

namespace ardok {

// One side of the preview window: the picture's side ÷ divisor in floating
// point, rounded to the nearest integer with halves to the even neighbour
// (75 ÷ 2 gives 38, 77 ÷ 2 gives 38).
int PreviewSide(int pictureSide, int divisor);

} // namespace ardok
