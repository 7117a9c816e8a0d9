#pragma once

#include <string>
#include <vector>

namespace ardok {

// Whether a file name matches *.jpg, *.gif, *.jpe or *.jpeg, without regard to
// case; with modern, also *.png, *.webp, *.heic and *.heif (the formats a
// gallery with web copies takes).
bool IsPictureFileName(const std::string& name, bool modern = false);

// Sorts UTF-8 names without regard to case, in the collation of the user's locale
// (the classic one when the environment names none that exists); names that
// compare equal that way keep a fixed order by their bytes.
void SortNamesIgnoringCase(std::vector<std::string>& names);

// The bare names of the ordinary, non-hidden picture files directly in folder
// (with modern, of the modern formats too), sorted as above. Throws
// std::filesystem::filesystem_error when the folder cannot be read.
std::vector<std::string> ScanPictureFolder(const std::string& folder, bool modern = false);

} // namespace ardok
