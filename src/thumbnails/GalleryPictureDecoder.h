#pragma once

#include "MemoryBudget.h"
#include "PictureDecoder.h"

namespace ardok {

// Reads the gallery's pictures for the thumbnails through the program's JPEG
// decoder (reduced on load by its DCT scaling) and GIF decoder (the first
// frame on a white ground). The kind is told by the file's first bytes; the
// orientation comes from a JPEG's EXIF segment. Files are read as they are
// decoded, never whole, and each picture waits for its memory in budget (the
// process's decoding budget unless another is given).
class GalleryPictureDecoder : public PictureDecoder {
public:
    explicit GalleryPictureDecoder(MemoryBudget& budget = MemoryBudget::ForDecoding())
        : budget_(budget) {}

    // Headers only: at most the file's first part is read.
    bool ReadInfo(const std::string& path, PictureInfo& info, std::string& error) const override;
    bool Decode(const std::string& path, int minLongEdge, ReducedPicture& picture,
                std::string& error) const override;

private:
    MemoryBudget& budget_;
};

} // namespace ardok
