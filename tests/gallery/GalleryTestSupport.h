#pragma once

#include "GallerySettings.h"
#include "LanguageTexts.h"
#include "TempFolder.h"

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
    texts.Set(814, "Folder takes no files: ");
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
class TempFolder : public test::TempFolder {
public:
    TempFolder() : test::TempFolder("ardok-gallery") {}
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
