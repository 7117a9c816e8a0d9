#pragma once

namespace ardok {

// Whether the window system Qt is about to use can be reached. Qt ends the
// process with a core dump when it cannot open its display, so the program asks
// first. Platforms that need no display (offscreen, minimal, vnc, ...) count as
// reachable.
bool DisplayAvailable();

} // namespace ardok
