#include "JpegHuffman.h"

namespace ardok {

bool JpegHuffmanTable::Build(const JpegStoredHuffmanTable& stored, bool dc) {
    if (!stored.Defined)
        return false;
    std::size_t total = 0;
    for (std::uint8_t count : stored.Counts)
        total += count;
    if (total > 256 || total != stored.Symbols.size())
        return false;
    symbols_ = stored.Symbols;
    fast_.fill(Entry());
    codes_.fill(0);
    lengths_.fill(0);
    std::int32_t code = 0;
    std::size_t index = 0;
    for (int length = 1; length <= 16; ++length) {
        const int count = stored.Counts[length - 1];
        // The codes of this length must fit in it, leaving the code of all ones
        // free (Annex C keeps it as the prefix of longer codes).
        if (code + count >= (1 << length))
            return false;
        offset_[length] = static_cast<std::int32_t>(index) - code;
        for (int i = 0; i < count; ++i, ++index, ++code) {
            const int symbol = symbols_[index];
            // A DC symbol is a difference's size SSSS (F.1.2.1.1).
            if (dc && symbol > 15)
                return false;
            codes_[symbol] = static_cast<std::uint16_t>(code);
            lengths_[symbol] = static_cast<std::uint8_t>(length);
            if (length <= kLookahead) {
                const int spread = kLookahead - length;
                for (int j = 0; j < (1 << spread); ++j) {
                    Entry& e = fast_[(code << spread) | j];
                    e.Length = static_cast<std::uint8_t>(length);
                    e.Symbol = static_cast<std::uint8_t>(symbol);
                }
            }
        }
        maxCode_[length] = count ? code - 1 : -1;
        code <<= 1;
    }
    skip_.fill(Skip());
    if (!dc) {
        for (std::uint32_t top = 0; top < skip_.size(); ++top) {
            int symbol = 0;
            const int length = Decode(std::uint64_t(top) << (64 - kSkipBits), symbol);
            if (!length || length > kSkipBits)
                continue;
            const int run = symbol >> 4, size = symbol & 15;
            Skip& e = skip_[top];
            if (size) {
                if (length + size <= kSkipBits) {
                    e.Bits = static_cast<std::uint8_t>(length + size);
                    e.Advance = static_cast<std::uint8_t>(run + 1);
                }
            } else {
                e.Bits = static_cast<std::uint8_t>(length);
                e.Advance = run == 15 ? 16 : 64;
            }
        }
    }
    return true;
}

int JpegHuffmanTable::DecodeLong(std::uint64_t bits, int& symbol) const {
    for (int length = kLookahead + 1; length <= 16; ++length) {
        const auto code = static_cast<std::int32_t>(bits >> (64 - length));
        if (code <= maxCode_[length]) {
            symbol = symbols_[static_cast<std::size_t>(code + offset_[length])];
            return length;
        }
    }
    return 0;
}

} // namespace ardok
