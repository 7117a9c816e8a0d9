#pragma once

#include <QIcon>

namespace ardok {

// The buttons' pictures, drawn rather than stored, so they are sharp at any
// scale and need no image files next to the program.

// A blue arrow up or down (move the focused row).
QIcon ArrowIcon(bool up);
// A black sixteen-pointed star (invert the selection).
QIcon StarIcon();
// Two yellow chevrons pointing right (install).
QIcon DoubleChevronIcon();
// A black cross (close).
QIcon CrossIcon();

} // namespace ardok
