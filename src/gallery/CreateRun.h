#pragma once

#include "CreateReporter.h"
#include "GallerySettings.h"

#include <string>
#include <vector>

namespace ardok {

class LanguageTexts;

// One row of the file list: a bare picture name in the gallery folder.
struct GalleryEntry {
    std::string Name;
    bool Selected = false;
};

struct CreateResult {
    int Selected = 0; // N
    int PagesWritten = 0;
    int PagesFailed = 0;
    int ThumbnailsFailed = 0; // pictures whose index cell fell back to a text link
    bool IndexWritten = false;
    bool Stopped = false;        // a picture's size could not be read
    std::string LastGalleryPath; // set only when the index was written
    bool FinishedDue() const {
        return Selected > 0 && !Stopped && PagesFailed == 0 && IndexWritten;
    }
};

// Writes the picture pages of the selected entries, in list order, and the index
// page into settings.Folder, reporting as it goes. texts supplies 401, 402, 404.
// Writes by full path; never changes the process's current folder.
CreateResult RunCreate(const std::vector<GalleryEntry>& entries, const GallerySettings& settings,
                       const LanguageTexts& texts, CreateReporter& reporter);

// The full path of a file in a folder: one separator between them unless the
// folder is the root, which already ends in one.
std::string JoinFolderPath(const std::string& folder, const std::string& name);

} // namespace ardok
