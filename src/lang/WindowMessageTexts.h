#pragma once

namespace ardok::text {

// String-table numbers of the main window's own messages. Each is followed by
// what it names.
inline constexpr int kPagesNotWritten = 806;           // + how many pages failed in a run
inline constexpr int kFolderDoesNotExist = 807;        // + the folder as typed
inline constexpr int kCreateStoppedByClose = 815;      // complete in itself
inline constexpr int kInstalledByPackageManager = 816; // complete in itself

} // namespace ardok::text
