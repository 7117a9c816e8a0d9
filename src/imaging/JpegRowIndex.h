#pragma once

#include "JpegBands.h"
#include "JpegHuffman.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace ardok {

class ThreadFactory;

// The Huffman tables of a scan, ready to read and write codes.
struct JpegScanTables {
    std::array<JpegHuffmanTable, 4> Dc, Ac;

    // False when a table the scan uses is not one libjpeg would accept.
    bool Build(const JpegBandLayout& layout);
};

// Where an MCU row's bits start in the entropy-coded data (counted without
// the stuffed zero bytes), and each scan component's DC prediction there.
struct JpegRowStart {
    std::uint64_t Bit = 0;
    std::array<std::int32_t, 3> Dc{};
};

// The entropy-coded data of a JPEG without restart markers is one chain of
// variable-length codes: where a row starts is known only by decoding all
// that comes before it. The data is cut into pieces, one a thread; each
// thread decodes its piece from a guessed start, and the codes soon fall into
// step with the true ones (Huffman codes resynchronise). Where the decoding
// of one piece, carried on past its end, meets an MCU start the next piece
// found, everything after is known to be right.
//
// The data is cut into at most `threads` pieces, decoded on as many threads as
// could start (from `factory`; std::thread's without one): the rows found do not
// depend on how many did.
//
// False when the data is damaged, or the pieces never fell into step: the
// picture is then decoded in one pass.
bool IndexJpegRows(const std::uint8_t* data, const JpegBandLayout& layout,
                   const JpegScanTables& tables, int threads, std::vector<JpegRowStart>& rows,
                   const ThreadFactory* factory = nullptr);

// The offset in `data` of the entropy-coded byte that is the `byte`th one
// counting without stuffed zero bytes.
std::size_t StuffedOffset(const JpegBandLayout& layout, std::uint64_t byte);

// The number of bytes that carry bits, from the data's start to its end.
std::uint64_t EntropyBytes(const JpegBandLayout& layout);

} // namespace ardok
