#pragma once

namespace ardok::text {

// Texts of the pages for phones and keyboards, by their number in the string table.
inline constexpr int kPageLanguage = 920;      // the pages' language tag: sl, en, de, es, pt
inline constexpr int kModernPagesOption = 921; // the options dialog's check box
inline constexpr int kCaptionsOption = 922;    // captions from the photos' own descriptions
inline constexpr int kUtf8PagesOption = 923;   // pages stored as UTF-8
inline constexpr int kDateTakenPattern = 924;  // date taken: D, DD, M, MM and YYYY replaced

} // namespace ardok::text
