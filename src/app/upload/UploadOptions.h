#pragma once

#include <string>
#include <vector>

namespace ardok {

// "ardok-folimar upload --host HOST[:PORT] --user USER [--cwd DIR] [--passive] FILE|FOLDER..."
struct UploadOptions {
    std::string Host;
    std::string User;
    std::string RemoteFolder; // empty: the login folder
    bool Passive = false;
    bool Help = false;
    std::vector<std::string> Paths;
};

struct ParsedUploadOptions {
    UploadOptions Options;
    std::string UsageError; // empty when the words made sense
    bool Ok() const { return UsageError.empty(); }
};

ParsedUploadOptions ParseUploadOptions(const std::vector<std::string>& args);

std::string UploadHelpText();

} // namespace ardok
