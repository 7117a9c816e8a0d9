#pragma once

#include <string>
#include <vector>

namespace ardok {

// Something reading a settings file found wrong, for the window to tell the user.
struct SettingsFileNotice {
    std::string File;
    // Where a file that was not text at all was moved; empty when only lines were skipped.
    std::string MovedTo;
    // The lines that were skipped (kept in the file as comments).
    std::vector<std::string> SkippedLines;
};

// Called by the store, at most once per file and run.
void PostSettingsFileNotice(SettingsFileNotice notice);

// The notices posted since the last call, oldest first.
std::vector<SettingsFileNotice> TakeSettingsFileNotices();

} // namespace ardok
