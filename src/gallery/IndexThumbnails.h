#pragma once

#include "CreateReporter.h"
#include "GallerySettings.h"

#include <string>
#include <vector>

namespace ardok {

class PictureDecoder;

// What the index page shows above the link of one picture page, or a picture
// page in the picture's place: a smaller copy of the picture.
struct IndexThumbnail {
    bool Ready = false; // false: the cell keeps its text link only, the page the picture
    std::string PictureName;
    int Width = 0;
    int Height = 0;
};

// The thumbnails and web copies of a gallery's pictures, in page order; each
// list empty when its kind was not asked for.
struct GalleryCopies {
    std::vector<IndexThumbnail> Thumbnails;
    std::vector<IndexThumbnail> WebCopies;
    std::vector<ThumbnailFailure> ThumbnailFailures; // the pictures that gave none
    std::vector<ThumbnailFailure> WebCopyFailures;
};

// Thrown out of a run's work when its reporter asks it to stop (StopRequested).
struct RunStopRequested {};

// Makes the thumbnails (settings.Thumbnails, into thumbs/ at ThumbnailSize)
// and the web copies (settings.WebCopies, into web/ at WebCopySize) of the
// pictures (bare names, in page order) in one run over threads workers (0: one
// per core), each picture decoded once for both; advances the reporter's
// progress once per picture.
GalleryCopies MakeGalleryCopies(const std::vector<std::string>& pictures,
                                const GallerySettings& settings, const PictureDecoder& decoder,
                                CreateReporter& reporter, int threads = 0);

// The heading text (text::kThumbnailsNotMade, text::kWebCopiesNotMade) and one
// line per picture that gave no copy.
std::string ThumbnailFailureMessage(const std::string& heading,
                                    const std::vector<ThumbnailFailure>& failures);

} // namespace ardok
