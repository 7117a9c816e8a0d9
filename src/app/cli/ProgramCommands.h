#pragma once

#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace ardok {

// One way of starting the program, picked by the first word after its name.
struct ProgramCommand {
    std::string Name;    // the word; empty for the start without one (the window)
    std::string Usage;   // e.g. "ardok-folimar create [OPTIONS] FOLDER [PICTURE ...]"
    std::string Summary; // one line for --help
    // Runs with the words after the command's own word; returns the exit code.
    std::function<int(int argc, char** argv)> Run;
};

// The top level of the program: reads its own arguments before any window system
// is touched. "--help" lists the commands (exit 0), "--version" prints the
// version (exit 0; both 1 when standard output cannot take it), a command word runs that command with the rest, no word runs
// the unnamed command, anything else is a usage error (exit 2).
int RunProgramCommands(const std::vector<ProgramCommand>& commands, int argc, char** argv,
                       std::ostream& out, std::ostream& err);

// The text of "ardok-folimar --help".
std::string ProgramHelpText(const std::vector<ProgramCommand>& commands);

} // namespace ardok
