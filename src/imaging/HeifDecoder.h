#pragma once

#include "DecodeLimits.h"
#include "DecodedPicture.h"
#include "PictureHeader.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace ardok {

// HEIF and HEIC (what phones save) through libheif, which decodes HEVC through
// libde265: the primary picture, tiles put together, turned, mirrored and cut
// as the file says (so no EXIF orientation applies to it any more), deeper
// colours reduced to 8 bits, alpha over the matte in Rgb24. The embedded
// colour profile comes along. A file is read as libheif asks for its parts.
class HeifDecoder {
public:
    // threads: libheif's own threads for the tiles of one picture (0: on the
    // caller's thread, as when every core decodes a picture of its own).
    explicit HeifDecoder(DecodeLimits limits = {}, int threads = 0)
        : limits_(limits), threads_(threads) {}

    // The size as shown (turned as the file says); no EXIF block is given.
    bool ReadFileHeader(const std::string& path, PictureHeader& header,
                        std::string* whyNot = nullptr) const;

    std::optional<DecodedPicture> Decode(const std::uint8_t* data, std::size_t size,
                                         const DecodeRequest& request,
                                         std::string* whyNot = nullptr) const;
    std::optional<DecodedPicture> DecodeFile(const std::string& path, const DecodeRequest& request,
                                             std::string* whyNot = nullptr) const;

private:
    DecodeLimits limits_;
    int threads_;
};

} // namespace ardok
