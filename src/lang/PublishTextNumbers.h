#pragma once

namespace ardok {

// Texts of the upload window beyond its first ones.
inline constexpr int kPassiveModeText = 808;      // caption of the passive-mode check box
inline constexpr int kUnsafeNameText = 809;       // a name that cannot be sent
inline constexpr int kActiveModeFailedText = 810; // the server never connected back
inline constexpr int kListingStoppedText = 838;   // the remote folder has too many entries
inline constexpr int kFilesNotSentText = 839;     // heads the files an upload left out

} // namespace ardok
