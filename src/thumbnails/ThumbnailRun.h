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
    int Size = 160;                    // longer edge in pixels
    int Threads = 0;                   // 0: one per processor the process may run on
    // Where the workers come from (std::thread's when none); the run makes the
    // same thumbnails however many could start, on its own thread when none.
    const ThreadFactory* Factory = nullptr;
};

// Told about each picture in the order of the request, on the thread that
// started the run, as soon as it and every picture before it are done.
class ThumbnailProgress {
public:
    virtual ~ThumbnailProgress() = default;
    virtual void ThumbnailDone(std::size_t index, const std::string& picture,
                               const ThumbnailResult& result) = 0;
};

// Makes the thumbnails of every picture into Folder/thumbs (made when missing),
// spread over the cores; returns one result per picture, in request order. A
// picture that fails does not stop the others.
std::vector<ThumbnailResult> MakeThumbnails(const ThumbnailRequest& request,
                                            const PictureDecoder& decoder,
                                            ThumbnailProgress* progress = nullptr);

} // namespace ardok
