#pragma once

#include "JpegBands.h"
#include "JpegBitReader.h"
#include "JpegRowIndex.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace ardok {

// The entropy-coded data of a band of MCU rows of a JPEG without restart
// markers, as the band would hold it as a JPEG of its own. A band that does
// not start at the top needs the DC predictions its first row starts from;
// the only way to give them to a decoder is through data, so the band gets a
// lead row of MCUs first: blank blocks whose DC differences add up to those
// predictions (its pixels are thrown away). The band's own bits follow,
// shifted to wherever the lead row ends, stuffed again, and padded with ones.
class JpegBandStream {
public:
    // False when the tables cannot code such a lead row (it needs a code for
    // an end of block, for a zero DC difference, and for enough others).
    bool Start(const std::uint8_t* data, const JpegBandLayout& layout, const JpegScanTables& tables,
               const JpegRowStart& from, std::uint64_t endBit, bool leadRow);

    // The next bytes of the band's data into out (capacity at least 16); 0
    // once all were given.
    std::size_t Fill(std::uint8_t* out, std::size_t capacity);

    // The DC differences, one a block, that take a prediction from 0 to
    // `target` with the sizes the table has codes for; false when no such
    // list fits in `blocks` (blocks after the list take a difference of 0).
    static bool PlanDcSteps(std::int32_t target, const JpegHuffmanTable& dc, std::size_t blocks,
                            std::vector<std::int32_t>& steps);

private:
    void Put(std::uint32_t value, int bits) {
        pending_ = (pending_ << bits) | (value & ((std::uint64_t(1) << bits) - 1));
        pendingBits_ += bits;
    }
    template <typename Out> void Drain(Out&& out) {
        while (pendingBits_ >= 8) {
            const auto byte = static_cast<std::uint8_t>(pending_ >> (pendingBits_ - 8));
            out(byte);
            if (byte == 0xFF)
                out(std::uint8_t(0));
            pendingBits_ -= 8;
        }
    }
    bool WriteLeadRow(const JpegBandLayout& layout, const JpegScanTables& tables,
                      const JpegRowStart& from);

    std::vector<std::uint8_t> lead_;
    std::size_t leadServed_ = 0;
    std::optional<JpegBitReader> reader_;
    std::uint64_t remaining_ = 0; // of the band's own bits
    bool padded_ = false;
    std::uint64_t pending_ = 0; // bits not yet written, right-aligned
    int pendingBits_ = 0;
};

} // namespace ardok
