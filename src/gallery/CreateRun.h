#pragma once

#include "CreateReporter.h"
#include "GallerySettings.h"

#include <cstdint>
#include <string>
#include <vector>

namespace ardok {

class LanguageTexts;

// One row of the file list: a bare picture name in the gallery folder.
struct GalleryEntry {
    std::string Name;
    bool Selected = false;
    // The picture's size in bytes where a folder scan already learnt it; -1
    // makes the run look it up.
    std::int64_t KnownSize = -1;
};

struct CreateResult {
    int Selected = 0; // N
    int PagesWritten = 0;
    int PagesFailed = 0;
    int ThumbnailsFailed = 0; // pictures whose index cell fell back to a text link
    int WebCopiesFailed = 0;  // pictures whose page shows the picture itself
    bool IndexWritten = false;
    bool Stopped = false;          // nothing more was written: a picture without a size, a
                                   // base name that names no file, a folder that takes no
                                   // file, a background picture clash
    bool StoppedOnRequest = false; // the reporter asked the run to stop; no index page
    std::string LastGalleryPath;   // set only when the index was written
    bool FinishedDue() const {
        return Selected > 0 && !Stopped && !StoppedOnRequest && PagesFailed == 0 && IndexWritten;
    }
};

// Writes the picture pages of the selected entries, in list order, and the index
// page into settings.Folder, reporting as it goes. texts supplies 401, 402, 404
// and the messages 800-803 and 814.
//
// Before the first page: the base name is checked (IsUsableBaseName), and that
// the folder takes new files (else one error names it and the system's reason,
// and nothing is tried); every picture's size is learnt (a picture that is a
// folder or a FIFO stops the run with nothing written; a missing one gets its
// page and a warning), temporary files that killed runs left in the folder are
// removed, and a background picture from elsewhere is copied into the folder.
//
// With thumbnails or web copies on, they are made first into the folder's
// thumbs/ and web/, by threads workers (0: one per core), one step of the
// progress a picture; the pictures that give none are told once after the
// index page. A picture page shows its web copy where there is one.
//
// Pages are built and written by up to threads workers (0: a few, as the
// machine allows); the reporter hears of them on this thread in page order.
// When the reporter asks to stop (StopRequested, asked before the first
// thumbnail and after every thumbnail and page), the run ends there with
// StoppedOnRequest: the pages being written are finished and kept, no index page
// is written. Writes by full path; never changes the process's current folder.
CreateResult RunCreate(const std::vector<GalleryEntry>& entries, const GallerySettings& settings,
                       const LanguageTexts& texts, CreateReporter& reporter, int threads = 0);

// The full path of a file in a folder: one separator between them unless the
// folder is the root, which already ends in one.
std::string JoinFolderPath(const std::string& folder, const std::string& name);

} // namespace ardok
