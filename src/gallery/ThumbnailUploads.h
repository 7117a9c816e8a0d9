#pragma once

#include <string>
#include <vector>

namespace ardok {

// The thumbnail folders an upload of these files and folders must send along:
// for each page among them whose index shows thumbnails, the thumbs folder
// beside it, once, unless that folder is among the paths already.
std::vector<std::string> ThumbnailFoldersToSend(const std::vector<std::string>& paths);

} // namespace ardok
