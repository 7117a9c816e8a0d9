#pragma once

#include <string>

namespace ardok {

// The program's icon name in the desktop's icon theme.
inline constexpr const char* kProgramIconName = "ardok-folimar";

// The program's icon as SVG text, built in, so any copy of the program can put
// it into the user's icon theme.
const char* ProgramIconSvg();

} // namespace ardok
