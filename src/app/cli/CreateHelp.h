#pragma once

#include <string>

namespace ardok {

// The text of "ardok-folimar create --help".
std::string CreateHelpText();

} // namespace ardok
