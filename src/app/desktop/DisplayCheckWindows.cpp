// On Windows the desktop is always there for a program the user started.
#ifdef _WIN32

#include "DisplayCheck.h"

namespace ardok {

bool DisplayAvailable() {
    return true;
}

} // namespace ardok

#endif
