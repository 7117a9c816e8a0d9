#pragma once

// The gallery's real decoder, counting the pictures it decodes: the thumbnail
// and web-copy tests check with it what a run decodes and what it keeps.

#include "GalleryPictureDecoder.h"

#include <atomic>
#include <string>

namespace ardok::test {

class CountingDecoder : public PictureDecoder {
public:
    explicit CountingDecoder(GalleryFormats formats = GalleryFormats::Classic) : real_(formats) {}
    bool ReadInfo(const std::string& path, PictureInfo& info, std::string& error) const override {
        return real_.ReadInfo(path, info, error);
    }
    using PictureDecoder::Decode;
    bool Decode(const std::string& path, int minLongEdge, std::uint64_t extraBytes,
                ReducedPicture& picture, std::string& error) const override {
        ++Decodes;
        return real_.Decode(path, minLongEdge, extraBytes, picture, error);
    }
    mutable std::atomic<int> Decodes{0};

private:
    GalleryPictureDecoder real_;
};

} // namespace ardok::test
