#pragma once

#include <ostream>

namespace ardok {

// "ardok-folimar publish ...": args are the words after "publish". Needs a
// running QCoreApplication. Returns the exit code: 0 everything is in place on
// the server (or, with --dry-run, the plan was told), 1 a failure, 2 bad usage.
int RunPublishCommand(int argc, char** argv, std::ostream& out, std::ostream& err);

} // namespace ardok
