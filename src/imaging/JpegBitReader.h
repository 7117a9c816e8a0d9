#pragma once

#include <cstddef>
#include <cstdint>

namespace ardok {

// Reads the bits of a JPEG's entropy-coded data, most significant bit first,
// leaving out the zero byte an encoder stuffs after each 0xFF (ITU T.81
// B.1.1.5, F.1.2.3); a 0xFF followed by anything else is a marker, which ends
// the data (F.2.2.5, the NEXTBIT procedure). At the end of the data, or at a
// marker, it goes on with zero bits as libjpeg does, and tells that it did.
class JpegBitReader {
public:
    JpegBitReader(const std::uint8_t* data, std::size_t pos, std::size_t end)
        : data_(data), pos_(pos), end_(end) {}

    // At least 57 bits are in view after this (zeros past the end).
    void Refill() {
        // Eight bytes without a 0xFF among them can be taken as they are.
        if (pos_ + 8 <= end_ && count_ <= 56) {
            std::uint64_t word = 0;
            for (int i = 0; i < 8; ++i)
                word = (word << 8) | data_[pos_ + i];
            const std::uint64_t inverse = ~word;
            const bool anyFF =
                ((inverse - 0x0101010101010101ull) & ~inverse & 0x8080808080808080ull) != 0;
            if (!anyFF) {
                const int take = (64 - count_) / 8;
                const int kept = count_ + 8 * take;
                std::uint64_t fresh = word >> count_;
                if (kept < 64)
                    fresh &= ~std::uint64_t(0) << (64 - kept);
                bits_ |= fresh;
                count_ = kept;
                pos_ += static_cast<std::size_t>(take);
                return;
            }
        }
        while (count_ <= 56) {
            std::uint64_t byte = 0;
            if (pos_ < end_) {
                byte = data_[pos_++];
                if (byte == 0xFF) {
                    if (pos_ < end_ && data_[pos_] == 0x00) {
                        ++pos_;
                    } else {
                        end_ = pos_ = pos_ - 1; // a marker: the data ends here
                        byte = 0;
                        padding_ += 8;
                    }
                }
            } else {
                padding_ += 8;
            }
            bits_ |= byte << (56 - count_);
            count_ += 8;
        }
    }

    // The next bits, left-aligned; Available() of them are valid.
    std::uint64_t Peek() const { return bits_; }
    int Available() const { return count_; }

    void Consume(int n) {
        bits_ = n < 64 ? bits_ << n : 0;
        count_ -= n;
        consumed_ += static_cast<std::uint64_t>(n);
    }

    // Bits consumed since the reader started.
    std::uint64_t Consumed() const { return consumed_; }

    // Some consumed bit lay beyond the end of the data.
    bool PastEnd() const { return static_cast<std::uint64_t>(count_) < padding_; }

private:
    const std::uint8_t* data_;
    std::size_t pos_, end_;
    std::uint64_t bits_ = 0;
    int count_ = 0;
    std::uint64_t consumed_ = 0;
    std::uint64_t padding_ = 0; // zero bits loaded past the end
};

} // namespace ardok
