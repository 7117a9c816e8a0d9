#pragma once

#include <chrono>
#include <cstdint>
#include <string>

namespace ardok::fileio {

// The hidden name of a temporary file of this process: ".ardok-PID-N-X.tmp",
// N counting up within the process and X varying between attempts.
std::string TemporaryFileName(int attempt);

// The process id of a name made by TemporaryFileName, or 0 for any other name.
std::uint64_t TemporaryFileOwner(const std::string& name);

// Whether a process of that id runs on this machine now.
bool ProcessExists(std::uint64_t pid);

// Removes the temporary files directly in folder that a process left when it was
// killed: those whose process no longer exists and that were last changed at least
// minimumAge ago. Returns how many went; a folder that cannot be read gives 0.
int RemoveStaleTemporaryFiles(const std::string& folder,
                              std::chrono::seconds minimumAge = std::chrono::hours(1));

} // namespace ardok::fileio
