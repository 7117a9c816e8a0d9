#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace ardok {

// The program's arguments in UTF-8, the program's own text form. The narrow
// argv of a Windows program is in the ANSI code page and loses every other
// character; these come from the wide command line.
std::vector<std::string> Utf8Arguments();

// A console shows the program's UTF-8 output as it is meant while it runs;
// pipes and files get the bytes unchanged either way.
class Utf8Console {
public:
    Utf8Console();
    ~Utf8Console();
    Utf8Console(const Utf8Console&) = delete;
    Utf8Console& operator=(const Utf8Console&) = delete;

private:
    unsigned previous_;
};

// A window program has no console of its own. Run from one with a command
// word, it writes its messages to the console it was started from, unless its
// output already goes somewhere (a pipe, a file).
void UseParentConsole();

// Starts the window program (ardok-folimar.exe) from the folder of the running
// program file and returns at once: 0 when it started, 1 with a message on err.
int StartWindowProgramBeside(std::ostream& err);

} // namespace ardok
