#pragma once

#include "FtpClient.h"

#include <functional>

namespace ardok {

// Starts one operation of the client and runs a local event loop until it
// finishes, for callers that go step by step (the command line, tests). The
// client's other signals arrive meanwhile.
FtpResult WaitForFtp(FtpClient& client, const std::function<bool()>& start);

} // namespace ardok
