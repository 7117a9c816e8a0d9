#pragma once

namespace ardok::text {

// Texts of publishing only what changed, by their number in the string table.
// Those with %1.. get their numbers and names filled in.
inline constexpr int kPublishChanges = 880;       // the button in the upload and finished windows
inline constexpr int kPublishSurveying = 881;     // %1 the gallery's folder ("trip/")
inline constexpr int kPublishProgress = 882;      // %1 of %2 files, %3 of %4 (sizes)
inline constexpr int kPublishTimeLeft = 883;      // %1 the time ("0:42"); after the progress
inline constexpr int kReconnecting = 884;         // %1 reason, %2 seconds, %3 try, %4 tries
inline constexpr int kReconnected = 885;          // the status once the session is back
inline constexpr int kConfirmOrphans = 886;       // heads the list of files to remove
inline constexpr int kPublishDone = 887;          // %1 sent, %2 up to date, %3 removed
inline constexpr int kPublishNotDone = 888;       // %1 failed; the rest of the summary
inline constexpr int kConnectionsLabel = 889;     // the label of the number of connections
inline constexpr int kPublishNeedsConnection = 890; // the status while no session is open
inline constexpr int kOrphansKept = 891;          // %1 how many stayed on the server
inline constexpr int kNoGalleryFolder = 892;      // the local folder is the root of a disk

} // namespace ardok::text
