#pragma once

#include "JpegHuffman.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace ardok {

// A component as the scan codes it: its blocks in each MCU and its tables.
struct JpegScanComponent {
    int Blocks = 1; // H × V when the scan interleaves components, else 1
    int DcTable = 0, AcTable = 0;
};

// Where the parts of a single-scan sequential JPEG lie, so that bands of its
// MCU rows can be decoded apart. Each restart marker resets the entropy
// decoder and its DC predictions (ITU T.81 E.2.4), and a band that starts on
// one is a small JPEG of its own; without restart markers a band needs to know
// where its first row's bits start (JpegRowIndex) and what the DC predictions
// are there.
struct JpegBandLayout {
    std::size_t SofHeightOffset = 0; // the frame header's number of lines Y (B.2.2)
    std::size_t DataStart = 0;       // the entropy-coded data, after the scan header
    std::size_t DataEnd = 0;         // the marker that ends it (the end of image)
    int Width = 0;
    int Height = 0;
    // An MCU is 8·Hmax × 8·Vmax pixels of an interleaved scan (A.2.3), one
    // block of a scan of one component (A.2.2); the last ones of a row and a
    // column are completed past the picture's edge (A.2.4).
    int McuHeight = 0; // pixels; a multiple of 8
    int McusPerRow = 0;
    int McuRows = 0;
    int RestartInterval = 0; // MCUs, Ri of the DRI segment (B.2.4.4); 0: none
    // Some component is stored at a lower resolution, so its upsampling reads
    // the rows of neighbouring MCU rows.
    bool Subsampled = false;
    std::vector<std::size_t> Restarts; // where each restart marker's 0xFF lies
    // In the order the scan codes them, and the Huffman tables they use.
    std::vector<JpegScanComponent> ScanComponents;
    std::array<JpegStoredHuffmanTable, 4> DcTables, AcTables;
    // Without restart markers: where each zero byte that follows a 0xFF in the
    // entropy-coded data lies (it carries no bits).
    std::vector<std::size_t> Stuffing;

    int BlocksPerMcu() const;
};

enum class JpegLayoutVerdict { Banded, NotBanded, NeedMore };

// Reads the header segments up to the scan: Banded when the picture is a
// single-scan baseline JPEG (SOF0 or SOF1, Huffman coded, B.2.2) of 8-bit
// grey or three components, whose scan (B.2.3) holds every coefficient of all
// of them and whose tables (B.2.4.2) are all defined; NeedMore when the data
// ends before the scan header.
JpegLayoutVerdict ReadJpegLayoutHeader(const std::uint8_t* data, std::size_t size,
                                       JpegBandLayout& layout);

// The header and the positions of all restart markers (or stuffed bytes);
// false unless the data holds exactly the markers its restart interval asks
// for, numbered RST0 to RST7 in turn (modulo 8, Table B.1), followed by the
// end of image.
bool ReadJpegLayout(const std::uint8_t* data, std::size_t size, JpegBandLayout& layout);

// A band: the MCU rows it gives the picture, and the rows its decoder reads,
// which reach a little beyond when upsampling needs the rows next to it.
struct JpegBand {
    int FirstRow = 0, EndRow = 0;
    int DecodeFirstRow = 0, DecodeEndRow = 0;
};

// Splits the MCU rows into at most maxBands bands that start on restart
// markers (on any row when there are none); fewer than two when the picture
// cannot be split.
std::vector<JpegBand> PlanJpegBands(const JpegBandLayout& layout, int maxBands);

} // namespace ardok
