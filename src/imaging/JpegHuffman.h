#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace ardok {

// A Huffman table as a JPEG's DHT segment stores it (ITU T.81 B.2.4.2): how
// many codes there are of each length 1..16 (BITS), and the symbols in code
// order (HUFFVAL).
struct JpegStoredHuffmanTable {
    bool Defined = false;
    std::array<std::uint8_t, 16> Counts{};
    std::vector<std::uint8_t> Symbols;
};

// The codes of a table as T.81 Annex C assigns them (each length's codes
// count up from the previous length's last code plus one, shifted left), for
// reading symbols fast and for writing them. Reading is the DECODE procedure
// of F.2.2.3 with its MAXCODE and VALPTR tables for long codes; a lookahead
// of the first bits resolves most codes at once.
class JpegHuffmanTable {
public:
    static constexpr int kLookahead = 9;

    // False when the stored table is not one libjpeg would accept: more symbols
    // than codes of those lengths can tell apart, or (for DC) a size above 15.
    bool Build(const JpegStoredHuffmanTable& stored, bool dc);

    // Reads one symbol from the top of `bits` (left-aligned, at least 16 valid
    // bits): its length in bits, or 0 when no code matches.
    int Decode(std::uint64_t bits, int& symbol) const {
        const Entry e = fast_[bits >> (64 - kLookahead)];
        if (e.Length) {
            symbol = e.Symbol;
            return e.Length;
        }
        return DecodeLong(bits, symbol);
    }

    // For skipping AC coefficients whose values do not matter: from the top
    // 12 bits, the bits one coefficient takes (its code RRRRSSSS and SSSS
    // bits of value, F.1.2.2) and how far it moves along the block (R + 1;
    // 16 for ZRL; 64, the end of the block, for EOB). Bits 0: the code or its
    // value is longer; read it with Decode.
    struct Skip {
        std::uint8_t Bits = 0;
        std::uint8_t Advance = 0;
    };
    static constexpr int kSkipBits = 12;
    Skip SkipOf(std::uint64_t bits) const { return skip_[bits >> (64 - kSkipBits)]; }

    // The code of a symbol and its length; length 0 when the table has none.
    std::uint16_t CodeOf(int symbol) const { return codes_[symbol]; }
    int LengthOf(int symbol) const { return lengths_[symbol]; }

private:
    int DecodeLong(std::uint64_t bits, int& symbol) const;

    struct Entry {
        std::uint8_t Length = 0;
        std::uint8_t Symbol = 0;
    };
    std::array<Entry, 1 << kLookahead> fast_{};
    std::array<Skip, 1 << kSkipBits> skip_{};
    // For each length: the largest code of that length (-1: none), and the
    // index of its first symbol minus its first code.
    std::array<std::int32_t, 17> maxCode_{};
    std::array<std::int32_t, 17> offset_{};
    std::vector<std::uint8_t> symbols_;
    std::array<std::uint16_t, 256> codes_{};
    std::array<std::uint8_t, 256> lengths_{};
};

} // namespace ardok
