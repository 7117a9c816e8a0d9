#pragma once

#include <ostream>
#include <string>

namespace ardok {

// The file that holds the window: the program's Qt Widgets and Gui stack is
// loaded only when a window is to be opened, so the command line starts
// without it.
inline constexpr const char* kWindowModuleName = ARDOK_WINDOW_FILE;
// The function of the window file that runs the desktop program.
inline constexpr const char* kWindowModuleEntry = "ardok_run_desktop_program";

// Where the window file is looked for: beside the program file, else in the
// private library folder of an installed copy (PREFIX/lib/ardok-folimar).
std::string WindowModulePath(const std::string& programFolder);

// Loads the window file and runs the desktop program in it; a window file that
// is missing or broken is said on err and ends the run with 2.
int RunWindowModule(int argc, char** argv, std::ostream& err);

} // namespace ardok
