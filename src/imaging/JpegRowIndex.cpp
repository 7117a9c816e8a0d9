#include "JpegRowIndex.h"

#include "JpegBitReader.h"
#include "WorkThreads.h"

#include <algorithm>
#include <memory>

namespace ardok {

bool JpegScanTables::Build(const JpegBandLayout& layout) {
    for (const JpegScanComponent& c : layout.ScanComponents) {
        if (!Dc[c.DcTable].Build(layout.DcTables[c.DcTable], true) ||
            !Ac[c.AcTable].Build(layout.AcTables[c.AcTable], false))
            return false;
    }
    return true;
}

std::uint64_t EntropyBytes(const JpegBandLayout& layout) {
    return layout.DataEnd - layout.DataStart - layout.Stuffing.size();
}

std::size_t StuffedOffset(const JpegBandLayout& layout, std::uint64_t byte) {
    // Stuffed byte j comes before the data byte numbered
    // Stuffing[j] - DataStart - j and every later one.
    std::size_t low = 0, high = layout.Stuffing.size();
    while (low < high) {
        const std::size_t mid = low + (high - low) / 2;
        if (layout.Stuffing[mid] - layout.DataStart - mid <= byte)
            low = mid + 1;
        else
            high = mid;
    }
    return layout.DataStart + static_cast<std::size_t>(byte) + low;
}

namespace {

// Decodes MCUs one after another from a bit position, keeping only where each
// starts and the DC predictions (wrapping, as garbage may add up to anything).
class McuScanner {
public:
    McuScanner(const std::uint8_t* data, const JpegBandLayout& layout, const JpegScanTables& tables,
               std::uint64_t bit)
        : layout_(layout), tables_(tables),
          reader_(data, StuffedOffset(layout, bit / 8), layout.DataEnd), start_(bit) {
        reader_.Refill();
        reader_.Consume(static_cast<int>(bit % 8));
    }

    std::uint64_t Bit() const { return start_ + reader_.Consumed(); }
    const std::array<std::uint32_t, 3>& Dc() const { return dc_; }
    bool PastEnd() const { return reader_.PastEnd(); }

    // One MCU, its blocks in the order of A.2.3 (A.2.2 with one component);
    // false on a code no table holds. Each block is decoded as F.2.2.1 and
    // F.2.2.2 do: a DC code T and T bits of difference, added to the
    // component's prediction (F.2.1.3.1), then AC codes RRRRSSSS each with
    // SSSS bits of value, up to the end of the block.
    bool Next() {
        const std::size_t components = layout_.ScanComponents.size();
        for (std::size_t c = 0; c < components; ++c) {
            const JpegScanComponent& scan = layout_.ScanComponents[c];
            const JpegHuffmanTable& dc = tables_.Dc[scan.DcTable];
            const JpegHuffmanTable& ac = tables_.Ac[scan.AcTable];
            for (int block = 0; block < scan.Blocks; ++block) {
                if (reader_.Available() < 32)
                    reader_.Refill();
                int size = 0;
                int length = dc.Decode(reader_.Peek(), size);
                if (!length)
                    return false;
                reader_.Consume(length);
                if (size) {
                    dc_[c] += static_cast<std::uint32_t>(Extend(reader_.Peek(), size));
                    reader_.Consume(size);
                }
                // As libjpeg counts: a run may carry k past 63, which ends the block.
                int k = 1;
                while (k < 64) {
                    if (reader_.Available() < 32)
                        reader_.Refill();
                    const JpegHuffmanTable::Skip skip = ac.SkipOf(reader_.Peek());
                    if (skip.Bits) {
                        reader_.Consume(skip.Bits);
                        k += skip.Advance;
                        continue;
                    }
                    int symbol = 0;
                    length = ac.Decode(reader_.Peek(), symbol);
                    if (!length)
                        return false;
                    const int run = symbol >> 4, bits = symbol & 15;
                    reader_.Consume(length + bits);
                    k += bits ? run + 1 : run == 15 ? 16 : 64;
                }
            }
        }
        return true;
    }

private:
    // The EXTEND procedure (F.2.2.1, Figure F.12): `size` bits as a signed value.
    static std::int32_t Extend(std::uint64_t top, int size) {
        const auto value = static_cast<std::int32_t>(top >> (64 - size));
        return value < (1 << (size - 1)) ? value - (1 << size) + 1 : value;
    }

    const JpegBandLayout& layout_;
    const JpegScanTables& tables_;
    JpegBitReader reader_;
    std::uint64_t start_;
    std::array<std::uint32_t, 3> dc_{};
};

struct McuMark {
    std::uint64_t Bit;
    std::array<std::uint32_t, 3> Dc;
};

// One piece of the data and what its thread found there.
struct Piece {
    std::uint64_t BeginBit = 0, EndBit = 0;
    std::unique_ptr<McuScanner> Scanner; // where the piece's decoding stands
    std::vector<McuMark> Marks;          // MCU starts since the decoding last fell out of step
    bool Broken = false;                 // the first piece met a code no table holds
    // Carried on past the end until it met the next piece's decoding:
    std::vector<McuMark> Tail;
    bool Met = false;
    std::size_t MetPiece = 0; // the piece it met
    std::size_t MetAt = 0;    // the index of that piece's mark it met
    std::array<std::uint32_t, 3> MetDc{};
};

void ScanPiece(const std::uint8_t* data, const JpegBandLayout& layout, const JpegScanTables& tables,
               bool first, std::size_t pieces, Piece& piece) {
    const std::uint64_t endOfData = EntropyBytes(layout) * 8;
    const bool last = piece.EndBit >= endOfData;
    const std::uint64_t mcus = std::uint64_t(layout.McusPerRow) * std::uint64_t(layout.McuRows);
    // Every block takes at least two bits (a DC code and an AC code), so the
    // data bounds the MCUs a piece can hold whatever the header declares.
    const std::uint64_t fit =
        (piece.EndBit - piece.BeginBit) / (2 * std::uint64_t(layout.BlocksPerMcu())) + 1;
    piece.Marks.reserve(
        static_cast<std::size_t>(std::min(fit, mcus / pieces + mcus / pieces / 8 + 16)));
    std::uint64_t start = piece.BeginBit;
    piece.Scanner = std::make_unique<McuScanner>(data, layout, tables, start);
    for (;;) {
        McuScanner& scanner = *piece.Scanner;
        const std::uint64_t bit = scanner.Bit();
        if (bit >= piece.EndBit)
            return;
        // Marked before it is decoded; kept only once it decoded whole.
        piece.Marks.push_back({bit, scanner.Dc()});
        const bool decoded = scanner.Next();
        if (decoded && !scanner.PastEnd())
            continue;
        piece.Marks.pop_back();
        if (decoded && last)
            return; // the data ends here
        if (first) {
            piece.Broken = true;
            return;
        }
        // Out of step: guess again from the next byte.
        piece.Marks.clear();
        start = std::max(start + 8, (scanner.Bit() + 7) / 8 * 8);
        if (start >= piece.EndBit)
            return;
        piece.Scanner = std::make_unique<McuScanner>(data, layout, tables, start);
    }
}

// Carries the decoding of piece `i` on until it meets an MCU start of a later
// piece: the next one, or, when it never fell into step there, one after it.
void MeetNext(std::vector<Piece>& pieces, std::size_t i) {
    Piece& piece = pieces[i];
    if (piece.Broken || !piece.Scanner)
        return;
    McuScanner& scanner = *piece.Scanner;
    std::size_t target = i + 1, at = 0;
    for (;;) {
        const std::uint64_t bit = scanner.Bit();
        while (target < pieces.size() && bit >= pieces[target].EndBit) {
            ++target;
            at = 0;
        }
        if (target == pieces.size())
            return; // met none of them
        const std::vector<McuMark>& marks = pieces[target].Marks;
        while (at < marks.size() && marks[at].Bit < bit)
            ++at;
        if (at < marks.size() && marks[at].Bit == bit) {
            piece.Met = true;
            piece.MetPiece = target;
            piece.MetAt = at;
            piece.MetDc = scanner.Dc();
            return;
        }
        const McuMark mark{bit, scanner.Dc()};
        if (!scanner.Next() || scanner.PastEnd())
            return;
        piece.Tail.push_back(mark);
    }
}

} // namespace

bool IndexJpegRows(const std::uint8_t* data, const JpegBandLayout& layout,
                   const JpegScanTables& tables, int threads, std::vector<JpegRowStart>& rows,
                   const ThreadFactory* factory) {
    rows.clear();
    if (layout.RestartInterval != 0 || layout.McusPerRow <= 0 || layout.McuRows <= 0 ||
        layout.ScanComponents.empty() || layout.ScanComponents.size() > 3)
        return false;
    const std::uint64_t bytes = EntropyBytes(layout);
    const std::size_t count = static_cast<std::size_t>(
        std::max<long long>(1, std::min<long long>({threads, layout.McuRows, (long long)bytes})));
    std::vector<Piece> pieces(count);
    for (std::size_t i = 0; i < count; ++i) {
        pieces[i].BeginBit = bytes * i / count * 8;
        pieces[i].EndBit = bytes * (i + 1) / count * 8;
    }
    // A piece a thread, as many as there are.
    RunTasks(
        count, static_cast<int>(count),
        [&](std::size_t i) { ScanPiece(data, layout, tables, i == 0, count, pieces[i]); }, factory);
    if (pieces[0].Broken)
        return false;
    RunTasks(
        count - 1, static_cast<int>(count - 1), [&](std::size_t i) { MeetNext(pieces, i); },
        factory);

    // Each piece counts its MCUs and DC predictions from its own start; in
    // step, they differ from the true ones by what the previous piece had
    // where the two met.
    const std::uint64_t mcus = std::uint64_t(layout.McusPerRow) * std::uint64_t(layout.McuRows);
    rows.reserve(static_cast<std::size_t>(layout.McuRows));
    std::uint64_t index = 0;
    std::array<std::uint32_t, 3> offset{};
    auto take = [&](const McuMark& mark) {
        if (index < mcus && index % std::uint64_t(layout.McusPerRow) == 0) {
            JpegRowStart row;
            row.Bit = mark.Bit;
            for (std::size_t c = 0; c < 3; ++c)
                row.Dc[c] = static_cast<std::int32_t>(mark.Dc[c] + offset[c]);
            rows.push_back(row);
        }
        ++index;
    };
    std::size_t from = 0;
    for (std::size_t i = 0;;) {
        const Piece& piece = pieces[i];
        for (std::size_t m = from; m < piece.Marks.size(); ++m)
            take(piece.Marks[m]);
        if (i + 1 == count)
            break;
        if (!piece.Met)
            return false;
        for (const McuMark& mark : piece.Tail)
            take(mark);
        const McuMark& met = pieces[piece.MetPiece].Marks[piece.MetAt];
        for (std::size_t c = 0; c < 3; ++c)
            offset[c] = piece.MetDc[c] + offset[c] - met.Dc[c];
        from = piece.MetAt;
        i = piece.MetPiece;
    }
    // Every MCU must have been found, the last one whole.
    if (index < mcus || rows.size() != static_cast<std::size_t>(layout.McuRows))
        return false;
    return true;
}

} // namespace ardok
