#pragma once

#include "MemoryBudget.h"
#include "PictureDecoder.h"

namespace ardok {

// Which kinds of picture a gallery takes.
enum class GalleryFormats {
    Classic, // JPEG and GIF
    // Also PNG, WebP and HEIF, as galleries with web copies take them (where
    // this build has their libraries).
    WithModern,
};

// Reads the gallery's pictures for the thumbnails and web copies through the
// program's JPEG decoder (reduced on load by its DCT scaling), GIF decoder (the
// first frame on a white ground) and, with the modern formats, its PNG, WebP
// and HEIF decoders (transparency on white too). The kind is told by the
// file's first bytes, whatever the name says; the orientation comes from the
// file's EXIF block (HEIF pictures come turned already), the colour profile
// from the file. Files are read as they are decoded (a WebP whole), and each
// picture waits for its memory in budget (the process's decoding budget
// unless another is given).
class GalleryPictureDecoder : public PictureDecoder {
public:
    explicit GalleryPictureDecoder(MemoryBudget& budget = MemoryBudget::ForDecoding(),
                                   GalleryFormats formats = GalleryFormats::Classic)
        : budget_(budget), formats_(formats) {}
    explicit GalleryPictureDecoder(GalleryFormats formats)
        : GalleryPictureDecoder(MemoryBudget::ForDecoding(), formats) {}

    // Headers only: at most the file's first part is read.
    bool ReadInfo(const std::string& path, PictureInfo& info, std::string& error) const override;
    using PictureDecoder::Decode;
    bool Decode(const std::string& path, int minLongEdge, std::uint64_t extraBytes,
                ReducedPicture& picture, std::string& error) const override;

private:
    MemoryBudget& budget_;
    GalleryFormats formats_;
};

} // namespace ardok
