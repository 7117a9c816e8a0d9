#pragma once

#include <string>

namespace ardok {

enum class CopyOutcome {
    Copied,
    SameFile,      // source and target are one file: nothing to copy
    SourceMissing, // no readable source file
    NotWritten,    // the target could not be created or replaced
    Broken,        // reading or writing failed part way
};

// Copies source over target, replacing an existing target without asking. The
// bytes go to a temporary file beside the target, which is then renamed over
// it, so a failed copy leaves the old target as it was and a running program
// file can be replaced. The source's permissions are kept (the program stays
// executable).
CopyOutcome CopyFileReplacing(const std::string& source, const std::string& target);

} // namespace ardok
