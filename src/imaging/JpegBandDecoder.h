#pragma once

#include "DecodedPicture.h"
#include "JpegBands.h"
#include "JpegRowIndex.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace ardok {

class ThreadFactory;

// Decodes a big single-scan baseline JPEG in bands of MCU rows side by side,
// with exactly the pixels of one pass, in five stages:
//
//   1. Layout: the header, and where the markers of the entropy-coded data lie
//      (without restart markers: where its stuffed bytes lie), ReadJpegLayout.
//   2. Row starts: without restart markers only, where each MCU row's bits
//      start and what the DC predictions are there, found by decoding the
//      data ahead in pieces on several threads, IndexJpegRows.
//   3. Plan: the MCU rows split into bands, PlanJpegBands.
//   4. Feed: each band handed to libjpeg as a JPEG of its own, one thread a
//      band: the original header with the band's height, the band's data, an
//      end marker.
//   5. Keep: the rows libjpeg gives back that belong to the band go straight
//      into the picture; those decoded only for upsampling or for a lead row
//      are dropped.
//
// ITU T.81 lets entropy decoding start afresh in only one place, a restart
// marker: there the decoder resets its DC predictions to zero (E.2.4,
// F.2.1.3.1), so from one restart interval on the data is a scan of its own.
// Without restart markers a band begins instead with a lead row whose DC
// differences bring the predictions to where its first row starts from
// (JpegBandStream).
class JpegBandDecoder {
public:
    // Whether a file whose first bytes these are may be decoded in bands on
    // `threads` threads, judged from its header alone.
    static bool MayDecode(const std::uint8_t* head, std::size_t size, int threads);

    // Stages 1 to 3 over data that stays as it is until Decode has returned:
    // true when the picture is split into two bands or more, for up to
    // `threads` threads (from `factory`; std::thread's without one). A picture
    // that declares more than maxDeclaredPixels is not split.
    bool Plan(const std::uint8_t* data, std::size_t size, int threads,
              std::uint64_t maxDeclaredPixels, const ThreadFactory* factory);

    std::size_t Bands() const { return bands_.size(); }

    // Stages 4 and 5: every band into its rows of picture, whose Width, Height
    // and Layout are those of the whole picture at scale n/8 and whose Pixels
    // are sized for them. False when some band failed: the caller decodes in
    // one pass instead, which handles damage as it always has.
    bool Decode(DecodedPicture& picture, int eighths, std::size_t maxWorkingBytes) const;

private:
    const std::uint8_t* data_ = nullptr;
    JpegBandLayout layout_;
    std::vector<JpegRowStart> rows_; // stage 2's; empty with restart markers
    JpegScanTables tables_;
    std::vector<JpegBand> bands_;
    const ThreadFactory* factory_ = nullptr;
};

} // namespace ardok
