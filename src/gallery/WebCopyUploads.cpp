#include "WebCopyUploads.h"

#include "WebCopyNaming.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace ardok {

namespace {

namespace fs = std::filesystem;

// Pages of a gallery are a few kilobytes; anything far larger is no page of ours.
constexpr std::uintmax_t kMaxPageBytes = 4u * 1024 * 1024;

std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

// An address as the pages write file names (%XX for the bytes escaped).
std::string Unescaped(const std::string& address) {
    std::string name;
    for (std::size_t i = 0; i < address.size(); ++i) {
        if (address[i] == '%' && i + 2 < address.size() && HexDigit(address[i + 1]) >= 0 &&
            HexDigit(address[i + 2]) >= 0) {
            name += static_cast<char>(HexDigit(address[i + 1]) << 4 | HexDigit(address[i + 2]));
            i += 2;
        } else {
            name += address[i];
        }
    }
    return name;
}

void ReadPage(const std::string& page, PagesWebCopies& found) {
    std::error_code error;
    const fs::path path = fs::u8path(page);
    if (!fs::is_regular_file(path, error) || fs::file_size(path, error) > kMaxPageBytes)
        return;
    std::ifstream in(path, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::string lower = Lower(text);
    const std::string source = std::string("src=\"") + kWebCopyFolderName + "/";
    for (std::size_t at = lower.find(source); at != std::string::npos;
         at = lower.find(source, at + source.size())) {
        const std::size_t start = at + source.size();
        const std::size_t end = text.find('"', start);
        if (end == std::string::npos || end - start <= 4 || lower.compare(end - 4, 4, ".jpg") != 0)
            continue;
        // The picture's address is the web copy's without the folder and ".jpg".
        const std::string address = text.substr(start, end - start - 4);
        const std::string picture = Unescaped(address);
        found.ShowsWebCopies = true;
        if (lower.find("href=\"" + Lower(address) + "\"") != std::string::npos &&
            text.find("\"" + address + "\"") != std::string::npos)
            found.Linked.insert(picture);
        else
            found.Unlinked.insert(picture);
    }
}

} // namespace

bool IsGalleryPageName(const std::string& path) {
    return Lower(fs::u8path(path).extension().u8string()) == ".html";
}

PagesWebCopies ReadPagesWebCopies(const std::vector<std::string>& pages) {
    PagesWebCopies found;
    for (const std::string& page : pages)
        if (IsGalleryPageName(page))
            ReadPage(page, found);
    // A picture some page links is published, whatever another page shows.
    for (const std::string& linked : found.Linked)
        found.Unlinked.erase(linked);
    return found;
}

} // namespace ardok
