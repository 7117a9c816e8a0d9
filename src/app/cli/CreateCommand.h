#pragma once

#include <ostream>

namespace ardok {

// "ardok-folimar create [OPTIONS] FOLDER [PICTURE ...]": args are the words after
// "create". Returns the exit code: 0 every page written, 1 a failure, 2 usage.
int RunCreateCommand(int argc, char** argv, std::ostream& out, std::ostream& err);

} // namespace ardok
