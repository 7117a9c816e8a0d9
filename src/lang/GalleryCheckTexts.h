#pragma once

namespace ardok::text {

// Texts of the check of a published gallery, by their number in the string table.
// %1 and %2 stand for what each names.
inline constexpr int kCheckMissing = 930;      // %1 the server's status or the network's error
inline constexpr int kCheckTimedOut = 931;     // %1 the seconds waited
inline constexpr int kCheckSizeDiffers = 932;  // %1 bytes on the server, %2 in the gallery folder
inline constexpr int kCheckNotAPicture = 933;  // %1 the content type sent
inline constexpr int kCheckNotAPage = 934;     // %1 the content type sent
inline constexpr int kCheckRedirected = 935;   // %1 where the server sends visitors
inline constexpr int kCheckWrongCharset = 936; // %1 the server's charset, %2 the page's own
inline constexpr int kCheckCutShort = 937;     // complete in itself
inline constexpr int kCheckLinkedFrom = 938;   // %1 the page that links the file

// The remedies, each told once after the problems of its kind.
inline constexpr int kRemedyMissing = 939;
inline constexpr int kRemedyResend = 940; // sizes that differ, pages cut short
inline constexpr int kRemedyNotAPicture = 941;
inline constexpr int kRemedyRedirected = 942;
inline constexpr int kRemedyCharset = 943; // %1 the .htaccess line, %2 the pages' charset

inline constexpr int kCheckSummary = 944;    // %1 files checked, %2 problems found
inline constexpr int kHtaccessWritten = 945; // %1 the line now in the file
inline constexpr int kWebAddressLabel = 946; // the upload window's field of the address
inline constexpr int kCheckGallery = 947;    // the button that starts a check
inline constexpr int kWriteHtaccess = 948;   // the button that writes the .htaccess line
inline constexpr int kCheckProgress = 949;   // %1 files checked of %2 known

} // namespace ardok::text
