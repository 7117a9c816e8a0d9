#include "PictureFolderScan.h"

#include <algorithm>
#include <cstddef>
#include <filesystem>
#include <locale>
#include <stdexcept>
#include <utility>

namespace ardok {

namespace {

std::string LowerAscii(std::string text) {
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return text;
}

// Names are bytes; a byte that is not part of valid UTF-8 stands for itself, so
// every name still gets a key.
std::wstring DecodeUtf8(const std::string& text) {
    std::wstring result;
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        int length = lead < 0x80           ? 1
                     : (lead >> 5) == 0x6  ? 2
                     : (lead >> 4) == 0xE  ? 3
                     : (lead >> 3) == 0x1E ? 4
                                           : 0;
        char32_t code = length == 1   ? lead
                        : length == 2 ? lead & 0x1F
                        : length == 3 ? lead & 0x0F
                                      : lead & 0x07;
        bool valid = length > 0 && i + length <= text.size();
        for (int k = 1; valid && k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            valid = (next & 0xC0) == 0x80;
            code = (code << 6) | (next & 0x3F);
        }
        if (!valid || code > 0x10FFFF) {
            result.push_back(static_cast<wchar_t>(lead));
            ++i;
            continue;
        }
        result.push_back(static_cast<wchar_t>(code));
        i += length;
    }
    return result;
}

std::locale UserLocale() {
    try {
        return std::locale("");
    } catch (const std::runtime_error&) {
        return std::locale::classic();
    }
}

} // namespace

bool IsPictureFileName(const std::string& name, bool modern) {
    const std::size_t dot = name.rfind('.');
    if (dot == std::string::npos) {
        return false;
    }
    const std::string extension = LowerAscii(name.substr(dot + 1));
    if (extension == "jpg" || extension == "gif" || extension == "jpe" || extension == "jpeg") {
        return true;
    }
    return modern && (extension == "png" || extension == "webp" || extension == "heic" ||
                      extension == "heif");
}

void SortNamesIgnoringCase(std::vector<std::string>& names) {
    const std::locale locale = UserLocale();
    const auto& ctype = std::use_facet<std::ctype<wchar_t>>(locale);
    const auto& collate = std::use_facet<std::collate<wchar_t>>(locale);

    // Sort keys once per name: cheaper than collating in every comparison, and
    // comparing keys is a strict order by construction.
    std::vector<std::pair<std::wstring, std::string>> keyed;
    keyed.reserve(names.size());
    for (std::string& name : names) {
        std::wstring folded = DecodeUtf8(name);
        ctype.tolower(&folded[0], &folded[0] + folded.size());
        keyed.emplace_back(collate.transform(folded.data(), folded.data() + folded.size()),
                           std::move(name));
    }
    std::sort(keyed.begin(), keyed.end());
    for (std::size_t i = 0; i < names.size(); ++i) {
        names[i] = std::move(keyed[i].second);
    }
}

std::vector<std::string> ScanPictureFolder(const std::string& folder, bool modern) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::u8path(folder))) {
        const std::string name = entry.path().filename().u8string();
        std::error_code error;
        if (name.empty() || name[0] == '.' || !IsPictureFileName(name, modern) ||
            !entry.is_regular_file(error)) {
            continue;
        }
        names.push_back(name);
    }
    SortNamesIgnoringCase(names);
    return names;
}

} // namespace ardok
