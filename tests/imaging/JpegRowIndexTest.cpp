#include "JpegRowIndex.h"
#include "JpegBandStream.h"
#include "JpegBands.h"
#include "JpegDecoder.h"

#include "PictureFixtures.h"
#include "RefusingThreads.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace ardok {
namespace {

using test::Busy;
using test::Bytes;
using test::MakeJpeg;

struct Indexed {
    JpegBandLayout Layout;
    JpegScanTables Tables;
};

bool ReadIndexable(const Bytes& jpeg, Indexed& out) {
    return ReadJpegLayout(jpeg.data(), jpeg.size(), out.Layout) &&
           out.Layout.RestartInterval == 0 && out.Tables.Build(out.Layout);
}

// One thread decodes the whole chain from its start, so its rows are right by
// construction; pieces that start on guesses must find the very same rows.
TEST(JpegRowIndexTest, PiecesFindTheRowsOfOneSequentialPass) {
    struct Case {
        const char* Name;
        int Width, Height;
        test::JpegOptions Options;
    } cases[] = {
        {"4:2:0", 1001, 777, {90}},
        {"4:4:4", 640, 480, {90, false, false, false, true}},
        {"grey", 333, 555, {90, false, true}},
        {"4:2:2, fitted tables", 800, 600, {60, false, false, false, false, 0, 0, true, true}},
        {"one MCU a row", 16, 900, {90}},
        {"low quality, few bits", 1200, 400, {10}},
    };
    for (const Case& c : cases) {
        const Bytes jpeg = MakeJpeg(c.Width, c.Height, Busy, c.Options);
        Indexed jpegIndex;
        ASSERT_TRUE(ReadIndexable(jpeg, jpegIndex)) << c.Name;
        std::vector<JpegRowStart> sequential;
        ASSERT_TRUE(IndexJpegRows(jpeg.data(), jpegIndex.Layout, jpegIndex.Tables, 1, sequential))
            << c.Name;
        ASSERT_EQ(sequential.size(), static_cast<std::size_t>(jpegIndex.Layout.McuRows)) << c.Name;
        EXPECT_EQ(sequential[0].Bit, 0u) << c.Name;
        // Pieces for 8 threads where none or only some of them start.
        const struct {
            int Threads, Start;
        } runs[] = {{2, 99}, {3, 99}, {8, 99}, {16, 99}, {8, 0}, {8, 3}};
        for (const auto [threads, start] : runs) {
            test::RefusingThreads factory(start);
            std::vector<JpegRowStart> pieces;
            ASSERT_TRUE(IndexJpegRows(jpeg.data(), jpegIndex.Layout, jpegIndex.Tables, threads,
                                      pieces, &factory))
                << c.Name << " on " << threads << " of which " << start << " start";
            ASSERT_EQ(pieces.size(), sequential.size()) << c.Name;
            for (std::size_t r = 0; r < pieces.size(); ++r) {
                EXPECT_EQ(pieces[r].Bit, sequential[r].Bit) << c.Name << " row " << r;
                EXPECT_EQ(pieces[r].Dc, sequential[r].Dc) << c.Name << " row " << r;
            }
        }
    }
}

TEST(JpegRowIndexTest, DamagedOrForeignDataIsNotIndexed) {
    const Bytes good = MakeJpeg(640, 480, Busy, {90});
    Indexed jpegIndex;
    ASSERT_TRUE(ReadIndexable(good, jpegIndex));
    const std::size_t middle = (jpegIndex.Layout.DataStart + jpegIndex.Layout.DataEnd) / 2;
    std::vector<JpegRowStart> rows;

    // Codes no table holds where the true chain must read them.
    Bytes bad = good;
    for (std::size_t i = 0; i < 64; i += 2) {
        bad[middle + i] = 0xFF;
        bad[middle + i + 1] = 0x00;
    }
    Indexed badIndex;
    ASSERT_TRUE(ReadIndexable(bad, badIndex));
    for (int threads : {1, 4})
        EXPECT_FALSE(IndexJpegRows(bad.data(), badIndex.Layout, badIndex.Tables, threads, rows));

    // Data that ends before the last MCU.
    Bytes shortened(good.begin(), good.begin() + static_cast<long>(middle));
    shortened.push_back(0xFF);
    shortened.push_back(0xD9);
    Indexed shortIndex;
    ASSERT_TRUE(ReadIndexable(shortened, shortIndex));
    for (int threads : {1, 4})
        EXPECT_FALSE(
            IndexJpegRows(shortened.data(), shortIndex.Layout, shortIndex.Tables, threads, rows));

    // Pictures whose rows need no index, or that cannot be cut at all.
    Indexed other;
    EXPECT_FALSE(
        ReadIndexable(MakeJpeg(640, 480, Busy, {90, false, false, false, false, 1}), other));
    EXPECT_FALSE(ReadIndexable(MakeJpeg(640, 480, Busy, {90, true}), other));
    Bytes filled = good; // a fill byte before a stuffed zero
    for (std::size_t i = jpegIndex.Layout.DataStart; i + 1 < jpegIndex.Layout.DataEnd; ++i)
        if (filled[i] == 0xFF && filled[i + 1] == 0x00) {
            filled.insert(filled.begin() + static_cast<long>(i), 0xFF);
            break;
        }
    EXPECT_FALSE(ReadIndexable(filled, other));
}

// A Huffman table whose codes are the given DC sizes (all four bits long).
JpegHuffmanTable DcTableOf(const std::vector<int>& sizes) {
    JpegStoredHuffmanTable stored;
    stored.Defined = true;
    stored.Counts[3] = static_cast<std::uint8_t>(sizes.size());
    for (int size : sizes)
        stored.Symbols.push_back(static_cast<std::uint8_t>(size));
    JpegHuffmanTable table;
    EXPECT_TRUE(table.Build(stored, true));
    return table;
}

int SizeOf(int value) {
    int size = 0;
    for (unsigned m = static_cast<unsigned>(std::abs(value)); m; m >>= 1)
        ++size;
    return size;
}

TEST(JpegRowIndexTest, LeadRowStepsReachThePredictionWithTheSizesATableHas) {
    struct Case {
        const char* Name;
        std::vector<int> Sizes;
        int Target;
        std::size_t Blocks;
        bool Possible;
    } cases[] = {
        {"every size, one step", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}, -1234, 10, true},
        {"zero needs no step", {0}, 0, 5, true},
        {"only small sizes, several steps", {0, 1, 2}, 40, 100, true},
        {"only small sizes, too few blocks", {0, 1, 2}, 40, 5, false},
        {"only a larger size: overshoot and back", {0, 6}, 5, 3, true},
        {"negative, only a larger size", {0, 7}, -3, 3, true},
        {"no zero, steps fill every block", {3}, 7, 1, true},
        {"no zero, blocks left over", {3}, 7, 2, false},
        {"no size large enough", {0, 1}, 5000, 100000, true},
        {"beyond any size", {0, 15}, 40000, 10, false},
    };
    for (const Case& c : cases) {
        const JpegHuffmanTable table = DcTableOf(c.Sizes);
        std::vector<std::int32_t> steps;
        const bool planned = JpegBandStream::PlanDcSteps(c.Target, table, c.Blocks, steps);
        EXPECT_EQ(planned, c.Possible) << c.Name;
        if (!planned)
            continue;
        long long sum = 0;
        for (std::int32_t step : steps) {
            sum += step;
            EXPECT_GT(table.LengthOf(SizeOf(step)), 0) << c.Name << ": step " << step;
        }
        EXPECT_EQ(sum, c.Target) << c.Name;
        EXPECT_LE(steps.size(), c.Blocks) << c.Name;
    }
}

TEST(JpegRowIndexTest, TablesLibjpegRefusesAreRefused) {
    auto build = [](std::vector<std::pair<int, int>> lengthsAndSymbols, bool dc) {
        JpegStoredHuffmanTable stored;
        stored.Defined = true;
        for (auto [length, symbol] : lengthsAndSymbols) {
            ++stored.Counts[length - 1];
            stored.Symbols.push_back(static_cast<std::uint8_t>(symbol));
        }
        JpegHuffmanTable table;
        return table.Build(stored, dc);
    };
    EXPECT_TRUE(build({{1, 0}, {2, 1}, {3, 2}}, true));
    EXPECT_FALSE(build({{1, 0}, {1, 1}}, true)) << "the code of all ones is reserved";
    EXPECT_FALSE(build({{1, 0}, {1, 1}, {1, 2}}, false)) << "more codes than one bit holds";
    EXPECT_FALSE(build({{2, 0}, {2, 16}}, true)) << "a DC size above 15";
    EXPECT_TRUE(build({{2, 0}, {2, 0xF0}}, false));
    JpegStoredHuffmanTable undefined;
    EXPECT_FALSE(JpegHuffmanTable().Build(undefined, false));
}

} // namespace
} // namespace ardok
