#pragma once

#include <string>
#include <vector>

namespace ardok {

// "ardok-folimar check URL [--folder FOLDER] [--language L] [--write-htaccess]"
struct CheckOptions {
    std::string Address; // the index page's address, as typed
    std::string Folder;  // the local gallery folder; empty: sizes are not compared
    int Language = 2;    // English
    bool WriteHtaccess = false;
    bool Help = false;
};

struct ParsedCheckOptions {
    CheckOptions Options;
    std::string UsageError; // empty when the words made sense
    bool Ok() const { return UsageError.empty(); }
};

// Reads the words after "check": "--opt value" and "--opt=value", options
// anywhere, "--" ends them. Whether the address and the folder are usable is the
// command's to find out.
ParsedCheckOptions ParseCheckOptions(const std::vector<std::string>& args);

std::string CheckHelpText();

} // namespace ardok
