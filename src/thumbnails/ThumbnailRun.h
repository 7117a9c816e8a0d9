#pragma once

#include "PictureDecoder.h"
#include "Thumbnail.h"

#include <cstddef>
#include <string>
#include <vector>

namespace ardok {

class ThreadFactory;

struct ThumbnailRequest {
    std::string Folder;                // the gallery folder
    std::vector<std::string> Pictures; // bare names in Folder, in gallery order
    int Size = 160;                    // thumbnails' longer edge in pixels; 0: none
    int WebCopySize = 0;               // web copies' longer edge in pixels; 0: none
    int Threads = 0;                   // 0: one per processor the process may run on
    // Where the workers come from (std::thread's when none); the run makes the
    // same copies however many could start, on its own thread when none.
    const ThreadFactory* Factory = nullptr;
};

// What became of a picture's thumbnail and web copy (each not Ready, without
// an error, when it was not asked for).
struct PictureCopies {
    ThumbnailResult Thumbnail;
    ThumbnailResult WebCopy;
};

// Told about each picture in the order of the request, on the thread that
// started the run, as soon as it and every picture before it are done.
class ThumbnailProgress {
public:
    virtual ~ThumbnailProgress() = default;
    virtual void ThumbnailDone(std::size_t index, const std::string& picture,
                               const ThumbnailResult& result) = 0;
    virtual void CopiesDone(std::size_t index, const std::string& picture,
                            const PictureCopies& copies) {
        ThumbnailDone(index, picture, copies.Thumbnail);
    }
};

// Makes the thumbnails of every picture into Folder/thumbs and the web copies
// into Folder/web (each folder made when missing), one picture a worker,
// spread over the cores: each picture is decoded once for both, within the
// decoding budget. Returns one result per picture, in request order. A
// picture that fails does not stop the others; a folder that cannot be made
// fails its kind of copy for every picture, with one reason.
std::vector<PictureCopies> MakePictureCopies(const ThumbnailRequest& request,
                                             const PictureDecoder& decoder,
                                             ThumbnailProgress* progress = nullptr);

// The thumbnails alone (the request's web copy size is not looked at).
std::vector<ThumbnailResult> MakeThumbnails(const ThumbnailRequest& request,
                                            const PictureDecoder& decoder,
                                            ThumbnailProgress* progress = nullptr);

} // namespace ardok
