#pragma once

#include "Connection.h"

#include <functional>

namespace ardok {

// Starts one operation of a connection and runs a local event loop until it
// finishes, for callers that go step by step (the command line, tests).
FtpResult WaitFor(Connection& connection, const std::function<bool()>& start);

} // namespace ardok
