#pragma once

#include <optional>
#include <string>

namespace ardok {

// Asks for a password on the terminal without echoing it; nothing when the
// standard input is no terminal or the input ends.
std::optional<std::string> PromptForPassword(const std::string& prompt);

} // namespace ardok
