#pragma once

#include <ostream>
#include <string>

namespace ardok {

// Prints text on out, the command's standard output, and returns code once it
// has arrived. What a command prints there must arrive: a full disk or a closed
// pipe is the command's failure, told on err, and gives 1.
int PrintAndCheck(std::ostream& out, std::ostream& err, const std::string& text, int code);

} // namespace ardok
