#include "PreviewSize.h"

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

} // namespace ardok
