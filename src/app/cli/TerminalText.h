#pragma once

#include <string>

namespace ardok {

// A message as a terminal may show it without being steered by it: control
// characters (C0, DEL and C1) and bytes that are no UTF-8 become visible escapes
// (\n, \t, \r, \xHH), so that a file name cannot move the cursor, recolour the
// text or retitle the window. Letters of any language stay as they are.
std::string TerminalText(const std::string& text);

} // namespace ardok
