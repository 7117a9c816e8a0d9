#include "ProgramIcon.h"

#include "ProgramIconData.h" // made by the build from dist/ardok-folimar.svg

namespace ardok {

const char* ProgramIconSvg() {
    return kProgramIconSvgData;
}

} // namespace ardok
