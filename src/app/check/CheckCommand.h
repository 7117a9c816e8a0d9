#pragma once

#include <ostream>

namespace ardok {

// "ardok-folimar check ...": args are the words after "check". Needs a running
// QCoreApplication. Returns the exit code: 0 nothing wrong, 1 a problem found,
// 2 bad usage.
int RunCheckCommand(int argc, char** argv, std::ostream& out, std::ostream& err);

} // namespace ardok
