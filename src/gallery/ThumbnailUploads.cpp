#include "ThumbnailUploads.h"

#include "ThumbnailNaming.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

namespace ardok {

namespace {

namespace fs = std::filesystem;

bool IsPageName(const fs::path& path) {
    std::string extension = path.extension().u8string();
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension == ".html";
}

// An index page with thumbnails has their folder in its image addresses.
bool ShowsThumbnails(const fs::path& page) {
    std::ifstream in(page, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return text.find(std::string("<IMG SRC=\"") + kThumbnailFolderName + "/") != std::string::npos;
}

// The same folder however it was written.
fs::path Normal(const fs::path& path) {
    std::error_code error;
    const fs::path canonical = fs::weakly_canonical(path, error);
    return error ? fs::absolute(path, error).lexically_normal() : canonical;
}

} // namespace

std::vector<std::string> ThumbnailFoldersToSend(const std::vector<std::string>& paths) {
    // Paths are UTF-8 in and out (u8path, u8string), also on Windows.
    std::vector<fs::path> pages;
    for (const std::string& path : paths)
        pages.push_back(fs::u8path(path));
    std::vector<fs::path> given;
    for (const fs::path& page : pages)
        given.push_back(Normal(page));
    std::vector<std::string> folders;
    std::vector<fs::path> added;
    for (const fs::path& page : pages) {
        std::error_code error;
        if (!IsPageName(page) || !fs::is_regular_file(page, error) || !ShowsThumbnails(page))
            continue;
        const fs::path thumbnails = page.parent_path() / kThumbnailFolderName;
        if (!fs::is_directory(thumbnails, error))
            continue;
        const fs::path normal = Normal(thumbnails);
        if (std::find(given.begin(), given.end(), normal) != given.end() ||
            std::find(added.begin(), added.end(), normal) != added.end())
            continue;
        added.push_back(normal);
        folders.push_back(thumbnails.u8string());
    }
    return folders;
}

} // namespace ardok
