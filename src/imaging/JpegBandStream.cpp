#include "JpegBandStream.h"

#include <cstdlib>

namespace ardok {
namespace {

int SizeOf(std::int64_t value) {
    std::uint64_t magnitude = static_cast<std::uint64_t>(value < 0 ? -value : value);
    int size = 0;
    while (magnitude) {
        ++size;
        magnitude >>= 1;
    }
    return size;
}

bool HasCode(const JpegHuffmanTable& table, int symbol) {
    return symbol >= 0 && symbol <= 255 && table.LengthOf(symbol) > 0;
}

} // namespace

bool JpegBandStream::PlanDcSteps(std::int32_t target, const JpegHuffmanTable& dc,
                                 std::size_t blocks, std::vector<std::int32_t>& steps) {
    steps.clear();
    std::int64_t rest = target;
    while (rest != 0) {
        if (steps.size() == blocks)
            return false;
        const int size = SizeOf(rest);
        if (size > 15)
            return false;
        const std::int64_t sign = rest < 0 ? -1 : 1;
        std::int64_t step = 0;
        if (HasCode(dc, size)) {
            step = rest;
        } else {
            int below = size - 1;
            while (below >= 1 && !HasCode(dc, below))
                --below;
            if (below >= 1) {
                // The largest difference of a smaller size brings it closer.
                step = sign * ((std::int64_t(1) << below) - 1);
            } else {
                // Only larger sizes: overshoot to a power of two of one of
                // them, which the next step takes back.
                int above = size + 1;
                while (above <= 15 && !HasCode(dc, above))
                    ++above;
                if (above > 15)
                    return false;
                step = sign * (std::abs(rest) + (std::int64_t(1) << (above - 1)));
            }
        }
        steps.push_back(static_cast<std::int32_t>(step));
        rest -= step;
    }
    return steps.size() == blocks || HasCode(dc, 0);
}

bool JpegBandStream::WriteLeadRow(const JpegBandLayout& layout, const JpegScanTables& tables,
                                  const JpegRowStart& from) {
    const std::size_t components = layout.ScanComponents.size();
    std::vector<std::vector<std::int32_t>> steps(components);
    for (std::size_t c = 0; c < components; ++c) {
        const JpegScanComponent& scan = layout.ScanComponents[c];
        const std::size_t blocks = std::size_t(layout.McusPerRow) * std::size_t(scan.Blocks);
        if (!HasCode(tables.Ac[scan.AcTable], 0) ||
            !PlanDcSteps(from.Dc[c], tables.Dc[scan.DcTable], blocks, steps[c]))
            return false;
    }
    std::vector<std::size_t> next(components, 0);
    auto out = [this](std::uint8_t byte) { lead_.push_back(byte); };
    for (int mcu = 0; mcu < layout.McusPerRow; ++mcu) {
        for (std::size_t c = 0; c < components; ++c) {
            const JpegScanComponent& scan = layout.ScanComponents[c];
            const JpegHuffmanTable& dc = tables.Dc[scan.DcTable];
            const JpegHuffmanTable& ac = tables.Ac[scan.AcTable];
            for (int block = 0; block < scan.Blocks; ++block) {
                const std::int32_t step = next[c] < steps[c].size() ? steps[c][next[c]++] : 0;
                const int size = SizeOf(step);
                Put(dc.CodeOf(size), dc.LengthOf(size));
                if (size) {
                    // A negative difference is sent as step - 1 in `size`
                    // bits (F.1.2.1.1), which EXTEND turns back.
                    const std::int64_t bits =
                        step < 0 ? step + (std::int64_t(1) << size) - 1 : step;
                    Put(static_cast<std::uint32_t>(bits), size);
                }
                Put(ac.CodeOf(0), ac.LengthOf(0)); // end of block: no AC coefficients
                Drain(out);
            }
        }
    }
    return true;
}

bool JpegBandStream::Start(const std::uint8_t* data, const JpegBandLayout& layout,
                           const JpegScanTables& tables, const JpegRowStart& from,
                           std::uint64_t endBit, bool leadRow) {
    lead_.clear();
    leadServed_ = 0;
    padded_ = false;
    pending_ = 0;
    pendingBits_ = 0;
    if (endBit < from.Bit)
        return false;
    if (leadRow && !WriteLeadRow(layout, tables, from))
        return false;
    reader_.emplace(data, StuffedOffset(layout, from.Bit / 8), layout.DataEnd);
    reader_->Refill();
    reader_->Consume(static_cast<int>(from.Bit % 8));
    remaining_ = endBit - from.Bit;
    return true;
}

std::size_t JpegBandStream::Fill(std::uint8_t* out, std::size_t capacity) {
    std::size_t n = 0;
    while (leadServed_ < lead_.size() && n < capacity)
        out[n++] = lead_[leadServed_++];
    auto write = [&](std::uint8_t byte) { out[n++] = byte; };
    // Each round writes at most 32 bits, which stuffing can make 10 bytes.
    while (n + 10 <= capacity && !(padded_ && pendingBits_ == 0)) {
        if (remaining_ > 0) {
            if (reader_->Available() < 32)
                reader_->Refill();
            const int bits = static_cast<int>(std::min<std::uint64_t>(32, remaining_));
            Put(static_cast<std::uint32_t>(reader_->Peek() >> (64 - bits)), bits);
            reader_->Consume(bits);
            remaining_ -= static_cast<std::uint64_t>(bits);
        } else if (!padded_) {
            if (pendingBits_ % 8)
                Put(0xFF, 8 - pendingBits_ % 8);
            padded_ = true;
        }
        Drain(write);
    }
    return n;
}

} // namespace ardok
