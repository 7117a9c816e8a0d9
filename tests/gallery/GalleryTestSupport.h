#pragma once

#include "GallerySettings.h"
#include "LanguageTexts.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace ardok::test {

// The English texts the gallery reads, set by hand so these tests do not
// depend on the string table.
inline LanguageTexts EnglishGalleryTexts() {
    LanguageTexts texts;
    texts.Set(text::kPreviousLink, "<<-- Previous");
    texts.Set(text::kIndexLink, "--Index--");
    texts.Set(text::kNextLink, "Next -->>");
    texts.Set(text::kCreatedWith, "Gallery created with ");
    texts.Set(text::kGalleryPrefix, "Gallery: ");
    texts.Set(text::kImageWord, "Image ");
    texts.Set(text::kOfWord, " of ");
    texts.Set(text::kDefaultTitle, "Great adventures");
    texts.Set(text::kDefaultBaseName, "untitled");
    texts.Set(text::kWriteError, "Write error!");
    texts.Set(text::kIndexWriteError, "Write error while writing index file!");
    texts.Set(text::kNoFilesSelected, "No files selected!");
    texts.Set(text::kPictureNotFound, "Picture not found: ");
    texts.Set(text::kBackgroundNameTaken, "Name taken: ");
    texts.Set(text::kBackgroundPictureNotFound, "Background picture not found: ");
    texts.Set(text::kUnusableBaseName, "Unusable base name.");
    texts.Set(text::kFolderNotWritable, "Folder takes no files: ");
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

inline void WriteFileOfSize(const std::filesystem::path& path, std::size_t size) {
    WriteFile(path, std::string(size, 'x'));
}

} // namespace ardok::test
