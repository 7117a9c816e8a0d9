#pragma once

namespace ardok::text {

// String-table numbers of the main window's own messages. Each is followed by
// what it names.
inline constexpr int kPagesNotWritten = 806;    // + how many pages failed in a run
inline constexpr int kFolderDoesNotExist = 807; // + the folder as typed

} // namespace ardok::text
