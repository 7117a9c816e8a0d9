#pragma once

#include <ostream>

namespace ardok {

// "ardok-folimar upload ...": args are the words after "upload". Needs a running
// QCoreApplication. Returns the exit code: 0 every file uploaded, 1 a failure,
// 2 bad usage.
int RunUploadCommand(int argc, char** argv, std::ostream& out, std::ostream& err);

} // namespace ardok
