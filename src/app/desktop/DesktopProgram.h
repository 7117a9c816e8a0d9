#pragma once

namespace ardok {

// Starts the desktop program and runs it until the main window closes.
int RunDesktopProgram(int argc, char** argv);

} // namespace ardok
