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
// not start at the top needs the DC predictions its first row starts from: a
// decoder starts a scan with every prediction at zero and adds each block's
// DC difference to it (ITU T.81 F.2.1.3.1), so the only way to give them is
// through data. The band gets a lead row of MCUs first: blank blocks whose DC
// differences add up to those predictions, each coded as its size category
// and that many bits (F.1.2.1) and followed at once by an end of block
// (F.1.2.2); its pixels are thrown away. The band's own bits follow, shifted
// to wherever the lead row ends, stuffed again (a zero byte after each 0xFF,
// F.1.2.3), and padded with one bits to a whole byte (B.1.1.5).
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
    // `target` with the size categories (F.1.2.1.1, Table F.1: size s holds
    // the magnitudes 2^(s-1) to 2^s - 1) the table has codes for; false when
    // no such list fits in `blocks` (blocks after the list take a difference
    // of 0).
    static bool PlanDcSteps(std::int32_t target, const JpegHuffmanTable& dc, std::size_t blocks,
                            std::vector<std::int32_t>& steps);

private:
    // Appends the low `bits` bits of value, most significant first.
    void Put(std::uint32_t value, int bits) {
        pending_ = (pending_ << bits) | (value & ((std::uint64_t(1) << bits) - 1));
        pendingBits_ += bits;
    }
    // Writes out the whole bytes put so far, a zero byte stuffed after each 0xFF.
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
