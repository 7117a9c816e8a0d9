#pragma once

#ifdef _WIN32

#include <string>

namespace ardok {

// Saves a Windows shell link (a .lnk file) at linkPath that starts targetPath,
// replacing a link of the same name; the working folder and the description
// are set only when given. All texts are UTF-8. Returns an empty text on
// success, else what failed, in the system's words.
std::string CreateShellLink(const std::string& linkPath, const std::string& targetPath,
                            const std::string& workingFolder, const std::string& description);

} // namespace ardok

#endif
