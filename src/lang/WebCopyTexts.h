#pragma once

namespace ardok::text {

// Texts of the web copies and of keeping the photos' location out of what is
// published, by their number in the string table.
inline constexpr int kWebCopiesOption = 901;       // the options dialog's check box
inline constexpr int kWebCopySizeLabel = 902;      // the label of their size in pixels
inline constexpr int kPublishOriginalsOption = 903; // links and sends the pictures themselves
inline constexpr int kWebCopiesNotMade = 904;      // heads the list of pictures that failed
inline constexpr int kLocationInOriginals = 905;   // heads the list of originals with GPS
inline constexpr int kSendAnyway = 906;            // that box's button that sends them
inline constexpr int kLeaveOriginalsOut = 907;     // and the one that leaves them out

} // namespace ardok::text
