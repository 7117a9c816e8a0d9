#pragma once

#include "DecodeLimits.h"
#include "DecodedPicture.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace ardok {

class ThreadFactory;

// JPEG through libjpeg, with its DCT scaling: a picture is decoded at the
// smallest scale n/8 (n = 1..8) whose size still covers the requested minimum,
// which costs a fraction of a full decode for a preview or a thumbnail.
//
// A big baseline JPEG is decoded in bands of rows on several threads; the
// pixels are the same as from one. With restart markers (as many cameras
// write them) a band starts on a marker; without, the rows are first found by
// decoding pieces of the data ahead, also on several threads (JpegBandDecoder).
struct JpegThreading {
    int MaxThreads = DefaultThreads(); // 1: always on the caller's thread
    // Smaller files decode too fast to gain from threads.
    std::size_t MinBytes = 512 * 1024;
    // Where the threads come from (std::thread's when none); the pixels are
    // the same however many could start.
    const ThreadFactory* Factory = nullptr;

    static int DefaultThreads();
};

class JpegDecoder {
public:
    explicit JpegDecoder(DecodeLimits limits = {}, JpegThreading threading = {})
        : limits_(limits), threading_(threading) {}

    // Reads only the header: the picture's full width and height.
    bool ReadSize(const std::uint8_t* data, std::size_t size, int& width, int& height,
                  std::string* whyNot = nullptr) const;
    // The same from a file, read only as far as the header goes.
    bool ReadFileSize(const std::string& path, int& width, int& height,
                      std::string* whyNot = nullptr) const;

    // Decodes the picture; nothing on failure (whyNot says why when given).
    // A truncated or damaged file fails rather than showing grey rows.
    std::optional<DecodedPicture> Decode(const std::uint8_t* data, std::size_t size,
                                         const DecodeRequest& request,
                                         std::string* whyNot = nullptr) const;

    // Reads the file as it decodes (a banded decode reads it whole first, when
    // the budget has room for it now).
    std::optional<DecodedPicture> DecodeFile(const std::string& path, const DecodeRequest& request,
                                             std::string* whyNot = nullptr) const;

    // The smallest scale n/8 at which a fullWidth × fullHeight picture still
    // covers minWidth × minHeight (sizes round up, as libjpeg's do); 8 when the
    // minimum is the full size or more, or not given (0).
    static int ChooseScaleEighths(int fullWidth, int fullHeight, int minWidth, int minHeight);

    // The size libjpeg gives a side of `full` pixels at scale n/8.
    static int ScaledSide(int full, int eighths);

private:
    DecodeLimits limits_;
    JpegThreading threading_;
};

} // namespace ardok
