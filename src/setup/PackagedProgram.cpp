#include "PackagedProgram.h"

#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace ardok {

std::string PackageInstallPrefix() {
#ifdef ARDOK_INSTALL_PREFIX
    return ARDOK_INSTALL_PREFIX;
#else
    return {};
#endif
}

bool IsPackagedProgram(const std::string& programPath, const std::string& installPrefix) {
    if (programPath.empty() || installPrefix.empty())
        return false;
    std::error_code error;
    const fs::path prefix = fs::weakly_canonical(fs::u8path(installPrefix), error);
    if (error)
        return false;
    const fs::path program = fs::weakly_canonical(fs::u8path(programPath), error);
    if (error)
        return false;
    // Under the prefix: the prefix's parts begin the program's path.
    auto p = program.begin();
    for (auto part = prefix.begin(); part != prefix.end(); ++part, ++p) {
        if (part->empty())
            continue; // the empty last part of a trailing separator
        if (p == program.end() || *p != *part)
            return false;
    }
    return fs::is_regular_file(prefix / "share" / "applications" / kPackageDesktopEntryName, error);
}

} // namespace ardok
