#include "JpegBands.h"

#include <algorithm>
#include <cstring>
#include <numeric>

namespace ardok {
namespace {

int Be16(const std::uint8_t* p) {
    return (p[0] << 8) | p[1];
}

} // namespace

JpegLayoutVerdict ReadJpegLayoutHeader(const std::uint8_t* data, std::size_t size,
                                       JpegBandLayout& layout) {
    using V = JpegLayoutVerdict;
    if (size < 2)
        return V::NeedMore;
    if (data[0] != 0xFF || data[1] != 0xD8)
        return V::NotBanded;
    std::size_t pos = 2;
    bool sawFrame = false;
    int components = 0, maxH = 1, maxV = 1;
    int sampling[3][2] = {};
    int ids[3] = {};
    layout = JpegBandLayout();
    for (;;) {
        if (pos >= size)
            return V::NeedMore;
        if (data[pos] != 0xFF)
            return V::NotBanded;
        // Any number of 0xFF fill bytes may come before a marker (B.1.1.2).
        while (pos < size && data[pos] == 0xFF)
            ++pos;
        if (pos + 2 >= size)
            return V::NeedMore;
        const int code = data[pos];
        // Markers without a length (restarts, TEM, a second start of image)
        // have no place in a header.
        if ((code >= 0xD0 && code <= 0xD9) || code == 0x01 || code == 0x00)
            return V::NotBanded;
        const std::size_t segment = pos + 1; // the length field
        const std::size_t length = static_cast<std::size_t>(Be16(data + segment));
        if (length < 2)
            return V::NotBanded;
        if (segment + length > size)
            return V::NeedMore;
        const std::uint8_t* s = data + segment;
        if (code == 0xC0 || code == 0xC1) {
            // Frame header (B.2.2): Lf, P, Y, X, Nf, then Ci, Hi Vi, Tqi each.
            if (sawFrame || length < 8 || s[2] != 8)
                return V::NotBanded;
            sawFrame = true;
            layout.SofHeightOffset = segment + 3;
            layout.Height = Be16(s + 3);
            layout.Width = Be16(s + 5);
            components = s[7];
            if ((components != 1 && components != 3) ||
                length != 8 + 3 * static_cast<std::size_t>(components) || layout.Width == 0 ||
                layout.Height == 0)
                return V::NotBanded;
            for (int c = 0; c < components; ++c) {
                const int h = s[9 + 3 * c] >> 4, v = s[9 + 3 * c] & 15;
                if (h < 1 || h > 4 || v < 1 || v > 4)
                    return V::NotBanded;
                ids[c] = s[8 + 3 * c];
                sampling[c][0] = h;
                sampling[c][1] = v;
                maxH = std::max(maxH, h);
                maxV = std::max(maxV, v);
            }
        } else if (code >= 0xC2 && code <= 0xCF && code != 0xC4) {
            return V::NotBanded; // progressive, lossless, hierarchical, arithmetic
        } else if (code == 0xC4) {
            // Huffman tables (B.2.4.2): Tc Th, 16 counts Li, the symbols Vij.
            std::size_t at = 2;
            while (at < length) {
                const int kind = s[at] >> 4, id = s[at] & 15;
                if (kind > 1 || id > 3 || at + 17 > length)
                    return V::NotBanded;
                JpegStoredHuffmanTable& stored =
                    kind == 0 ? layout.DcTables[id] : layout.AcTables[id];
                std::size_t count = 0;
                for (int i = 0; i < 16; ++i)
                    count += stored.Counts[i] = s[at + 1 + i];
                at += 17;
                if (count > 256 || at + count > length)
                    return V::NotBanded;
                stored.Symbols.assign(s + at, s + at + count);
                stored.Defined = true;
                at += count;
            }
        } else if (code == 0xDD) {
            // Restart interval (B.2.4.4): Ri MCUs between restart markers.
            if (length != 4)
                return V::NotBanded;
            layout.RestartInterval = Be16(s + 2);
        } else if (code == 0xDA) {
            // Scan header (B.2.3): Ns, then Csj, Tdj Taj each, then Ss, Se, Ah Al.
            if (!sawFrame || length < 3 || s[2] != components ||
                length != 6 + 2 * static_cast<std::size_t>(components))
                return V::NotBanded;
            for (int i = 0; i < components; ++i) {
                const int id = s[3 + 2 * i], tables = s[4 + 2 * i];
                int c = 0;
                while (c < components && ids[c] != id)
                    ++c;
                if (c == components)
                    return V::NotBanded;
                JpegScanComponent scan;
                // Hi × Vi blocks of each component in each MCU (A.2.3).
                scan.Blocks = components == 1 ? 1 : sampling[c][0] * sampling[c][1];
                scan.DcTable = tables >> 4;
                scan.AcTable = tables & 15;
                if (scan.DcTable > 3 || scan.AcTable > 3 ||
                    !layout.DcTables[scan.DcTable].Defined ||
                    !layout.AcTables[scan.AcTable].Defined)
                    return V::NotBanded;
                layout.ScanComponents.push_back(scan);
            }
            // Sequential: the scan holds every coefficient, none refined later.
            const std::uint8_t* range = s + 3 + 2 * components;
            if (range[0] != 0 || range[1] != 63 || range[2] != 0)
                return V::NotBanded;
            layout.DataStart = segment + length;
            break;
        }
        pos = segment + length;
    }
    if (components == 1) {
        // One component is coded block by block, whatever its sampling (A.2.2).
        if (sampling[0][0] != 1 || sampling[0][1] != 1)
            return V::NotBanded;
        maxH = maxV = 1;
    }
    for (int c = 0; c < components; ++c)
        layout.Subsampled = layout.Subsampled || sampling[c][0] != maxH || sampling[c][1] != maxV;
    const int mcuWidth = 8 * maxH;
    layout.McuHeight = 8 * maxV;
    layout.McusPerRow = (layout.Width + mcuWidth - 1) / mcuWidth;
    layout.McuRows = (layout.Height + layout.McuHeight - 1) / layout.McuHeight;
    return V::Banded;
}

bool ReadJpegLayout(const std::uint8_t* data, std::size_t size, JpegBandLayout& layout) {
    if (ReadJpegLayoutHeader(data, size, layout) != JpegLayoutVerdict::Banded)
        return false;
    const std::uint64_t mcus = std::uint64_t(layout.McusPerRow) * std::uint64_t(layout.McuRows);
    const bool restarts = layout.RestartInterval > 0;
    const std::uint64_t intervals =
        restarts ? (mcus + layout.RestartInterval - 1) / std::uint64_t(layout.RestartInterval) : 1;
    layout.Restarts.clear();
    layout.Stuffing.clear();
    layout.Restarts.reserve(static_cast<std::size_t>(std::min<std::uint64_t>(intervals, 1u << 20)));
    std::size_t pos = layout.DataStart;
    for (;;) {
        const void* found = std::memchr(data + pos, 0xFF, size - pos);
        if (!found)
            return false; // cut short
        pos = static_cast<std::size_t>(static_cast<const std::uint8_t*>(found) - data);
        const std::size_t first = pos;
        while (pos + 1 < size && data[pos + 1] == 0xFF)
            ++pos; // fill bytes before a marker
        if (pos + 1 >= size)
            return false;
        const int code = data[pos + 1];
        if (code == 0x00) {
            // A zero byte stuffed after a 0xFF of the data (B.1.1.5). Bits
            // are found by position only where every byte but the stuffed
            // zeros carries them; encoders write no fill bytes there.
            if (!restarts) {
                if (pos != first)
                    return false;
                layout.Stuffing.push_back(pos + 1);
            }
            pos += 2;
        } else if (code >= 0xD0 && code <= 0xD7) {
            // RSTm, counting 0 to 7 over and over (Table B.1); only the last
            // interval may hold fewer MCUs than Ri (E.2.4).
            if (code != 0xD0 + static_cast<int>(layout.Restarts.size() % 8) ||
                layout.Restarts.size() + 1 >= intervals)
                return false;
            layout.Restarts.push_back(pos);
            pos += 2;
        } else {
            layout.DataEnd = pos;
            return code == 0xD9 && layout.Restarts.size() + 1 == intervals &&
                   (restarts || pos == first);
        }
    }
}

int JpegBandLayout::BlocksPerMcu() const {
    int blocks = 0;
    for (const JpegScanComponent& c : ScanComponents)
        blocks += c.Blocks;
    return blocks;
}

std::vector<JpegBand> PlanJpegBands(const JpegBandLayout& layout, int maxBands) {
    std::vector<JpegBand> bands;
    if (layout.RestartInterval < 0 || layout.McusPerRow <= 0 || maxBands < 2)
        return bands;
    // Row r starts on a restart marker when r × McusPerRow is a multiple of
    // the interval: every `period` rows.
    const long long period =
        layout.RestartInterval == 0
            ? 1
            : layout.RestartInterval / std::gcd(layout.RestartInterval, layout.McusPerRow);
    const long long periods = layout.McuRows / period;
    if (periods < 2)
        return bands;
    const int overlap = layout.Subsampled ? static_cast<int>(period) : 0;
    const long long count = std::min<long long>(maxBands, periods);
    for (long long b = 0; b < count; ++b) {
        JpegBand band;
        band.FirstRow = static_cast<int>(periods * b / count * period);
        band.EndRow =
            b + 1 == count ? layout.McuRows : static_cast<int>(periods * (b + 1) / count * period);
        band.DecodeFirstRow = std::max(0, band.FirstRow - overlap);
        band.DecodeEndRow = std::min(layout.McuRows, band.EndRow + overlap);
        bands.push_back(band);
    }
    return bands;
}

} // namespace ardok
