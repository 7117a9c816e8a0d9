#pragma once

#include <optional>
#include <string>

namespace ardok {

// The user's base folders after the XDG base directory rules: the variable when
// it holds an absolute path, else the default below the home folder ($HOME, or
// the user's entry in the password database). Read afresh on every call, so a
// test or a wrapper script can point them elsewhere. Nothing when no home
// folder is known.
std::optional<std::string> XdgConfigHome(); // $XDG_CONFIG_HOME or ~/.config
std::optional<std::string> XdgDataHome();   // $XDG_DATA_HOME or ~/.local/share

} // namespace ardok
