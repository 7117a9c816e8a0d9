#pragma once

#include <string>

namespace ardok {

// The file name of the desktop entry the package installs in share/applications.
inline constexpr const char* kPackageDesktopEntryName = "ardok-folimar.desktop";

// The install prefix the program was built for (/usr for the Debian package).
std::string PackageInstallPrefix();

// True when the running program file lies under the install prefix and the
// package's desktop entry is there: the package installed the program and made
// its menu entry, so setup need not start by itself.
bool IsPackagedProgram(const std::string& programPath, const std::string& installPrefix);

} // namespace ardok
