#pragma once

#include "GallerySettings.h"
#include "LanguageTexts.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

namespace ardok::testing {

// The English texts the gallery reads, set by hand so these tests do not
// depend on the string table.
inline LanguageTexts EnglishGalleryTexts() {
    LanguageTexts texts;
    texts.Set(301, "<<-- Previous");
    texts.Set(302, "--Index--");
    texts.Set(303, "Next -->>");
    texts.Set(304, "Gallery created with ");
    texts.Set(305, "Gallery: ");
    texts.Set(306, "Image ");
    texts.Set(307, " of ");
    texts.Set(351, "Great adventures");
    texts.Set(352, "untitled");
    texts.Set(401, "Write error!");
    texts.Set(402, "Write error while writing index file!");
    texts.Set(404, "No files selected!");
    texts.Set(800, "Picture not found: ");
    texts.Set(801, "Name taken: ");
    texts.Set(802, "Background picture not found: ");
    texts.Set(803, "Unusable base name.");
    return texts;
}

// The defaults at program start, in English, writing into folder.
inline GallerySettings DefaultSettings(const std::string& folder = {}) {
    GallerySettings s;
    s.Folder = folder;
    s.BaseName = "untitled";
    s.Title = "Great adventures";
    s.HomePageAddress = "https://ardok.example/";
    ApplyPageTexts(s, EnglishGalleryTexts());
    return s;
}

// A fresh empty folder, removed at the end of the test.
class TempFolder {
public:
    TempFolder() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "ardok-gallery-XXXXXX").string();
        if (!mkdtemp(pattern.data()))
            throw std::runtime_error("mkdtemp failed");
        path_ = pattern;
    }
    ~TempFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& Path() const { return path_; }
    std::string String() const { return path_.string(); }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

    // The names in the folder, sorted.
    std::set<std::string> Names() const {
        std::set<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(path_))
            names.insert(entry.path().filename().string());
        return names;
    }

private:
    std::filesystem::path path_;
};

inline void WriteFile(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

inline void WriteFileOfSize(const std::filesystem::path& path, std::size_t size) {
    WriteFile(path, std::string(size, 'x'));
}

inline std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

} // namespace ardok::testing
