#pragma once

#include "CreateReporter.h"
#include "GallerySettings.h"

#include <string>
#include <vector>

namespace ardok {

class PictureDecoder;

// What the index page shows above the link of one picture page.
struct IndexThumbnail {
    bool Ready = false; // false: the cell keeps its text link only
    std::string PictureName;
    int Width = 0;
    int Height = 0;
};

// Thrown out of a run's work when its reporter asks it to stop (StopRequested).
struct RunStopRequested {};

// Makes the thumbnails of the pictures (bare names, in page order) into the
// gallery folder's thumbs/, at settings.ThumbnailSize, by threads workers (0:
// one per core); advances the reporter's progress once per picture, and throws
// RunStopRequested when the reporter then asks to stop. failures
// receives the pictures that gave none, in page order.
std::vector<IndexThumbnail>
MakeIndexThumbnails(const std::vector<std::string>& pictures, const GallerySettings& settings,
                    const PictureDecoder& decoder, CreateReporter& reporter,
                    std::vector<ThumbnailFailure>& failures, int threads = 0);

// The heading text (text::kThumbnailsNotMade) and one line per picture that
// gave no thumbnail.
std::string ThumbnailFailureMessage(const std::string& heading,
                                    const std::vector<ThumbnailFailure>& failures);

} // namespace ardok
