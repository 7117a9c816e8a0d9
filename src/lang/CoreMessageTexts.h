#pragma once

namespace ardok::text {

// String-table numbers of the messages that checked names, safe pages and the
// settings file add. Each is followed by what it names.
inline constexpr int kPictureNotFound = 800;           // + the picture's name
inline constexpr int kBackgroundNameTaken = 801;       // + the picture's name
inline constexpr int kBackgroundPictureNotFound = 802; // + the path as given
inline constexpr int kUnusableBaseName = 803;          // complete in itself
inline constexpr int kSettingsLinesSkipped = 804;      // + the settings file
inline constexpr int kSettingsFileMovedAside = 805;    // + where it went
inline constexpr int kFolderNotWritable = 814;         // + the folder, ": " and the system's reason

} // namespace ardok::text
