#include "JpegBandDecoder.h"

#include "JpegBandStream.h"
#include "JpegLibHooks.h"
#include "WorkThreads.h"

#include <algorithm>
#include <atomic>
#include <jerror.h>
#include <memory>

namespace ardok {

using namespace imaging_internal;

namespace {

// Finding the rows of a JPEG without restart markers decodes all its codes
// once more; on two threads that costs about what the second one saves.
constexpr int kMinThreadsToFindRows = 3;

// What every band of one picture is decoded from and into.
struct BandInputs {
    const std::uint8_t* Data;
    const JpegBandLayout& Layout;
    const std::vector<JpegRowStart>& Rows; // without restart markers
    const JpegScanTables& Tables;
    J_COLOR_SPACE Colours;
    int Eighths;
    std::size_t MaxWorkingBytes;

    bool Restarts() const { return Layout.RestartInterval > 0; }
};

// The parts of a band's JPEG, in the order a BandSource hands them over.
enum class BandPart {
    HeaderToHeight,    // the original bytes up to the frame header's height
    Height,            // the band's own height in its place
    HeaderAfterHeight, // the rest of the header, through the scan header
    EntropyData,       // the band's entropy-coded data (and restart markers)
    Over,              // the end marker was handed over
};

// Stage 4: a band as a JPEG of its own. The header is the original one with
// the band's height as the number of lines Y of the frame header (B.2.2); the
// data is the band's, and an end-of-image marker follows. Nothing is copied
// but the few bytes that change.
//
// With restart markers the band is whole restart intervals, which T.81
// numbers RST0 to RST7 modulo 8 from the scan's start (Table B.1):
// a band renumbers its own from RST0. Without restart markers the data comes
// from a band stream, in pieces.
struct BandSource {
    jpeg_source_mgr Base;
    const std::uint8_t* Data;
    const JpegBandLayout* Layout;
    BandPart Part;
    JOCTET Height[2];
    JOCTET Marker[2];
    std::size_t Cursor, End;
    std::size_t NextRestart, EndRestart, FirstRestart;
    JpegBandStream* Stream;
    JOCTET Piece[16 * 1024];
};

boolean FillBand(j_decompress_ptr cinfo) {
    auto* b = reinterpret_cast<BandSource*>(cinfo->src);
    const JpegBandLayout& layout = *b->Layout;
    auto serve = [&](const JOCTET* from, std::size_t count) {
        b->Base.next_input_byte = from;
        b->Base.bytes_in_buffer = count;
    };
    auto serveEnd = [&] {
        b->Part = BandPart::Over;
        serve(kJpegEndMarker, 2);
    };
    switch (b->Part) {
    case BandPart::HeaderToHeight:
        b->Part = BandPart::Height;
        serve(b->Data, layout.SofHeightOffset);
        return TRUE;
    case BandPart::Height:
        b->Part = BandPart::HeaderAfterHeight;
        serve(b->Height, 2);
        return TRUE;
    case BandPart::HeaderAfterHeight:
        b->Part = BandPart::EntropyData;
        serve(b->Data + layout.SofHeightOffset + 2, layout.DataStart - layout.SofHeightOffset - 2);
        return TRUE;
    case BandPart::EntropyData: {
        if (b->Stream) {
            if (const std::size_t n = b->Stream->Fill(b->Piece, sizeof b->Piece))
                serve(b->Piece, n);
            else
                serveEnd();
            return TRUE;
        }
        const bool marker = b->NextRestart < b->EndRestart;
        const std::size_t limit = marker ? layout.Restarts[b->NextRestart] : b->End;
        if (b->Cursor < limit) {
            serve(b->Data + b->Cursor, limit - b->Cursor);
            b->Cursor = limit;
        } else if (marker) {
            b->Marker[0] = 0xFF;
            b->Marker[1] = static_cast<JOCTET>(JPEG_RST0 + (b->NextRestart - b->FirstRestart) % 8);
            serve(b->Marker, 2);
            b->Cursor += 2;
            ++b->NextRestart;
        } else {
            serveEnd();
        }
        return TRUE;
    }
    case BandPart::Over:
        break;
    }
    ERREXIT(cinfo, JERR_INPUT_EOF);
    return FALSE;
}

// A band takes no chances: any warning fails it, and the picture is decoded
// again in one piece, which handles damage as it always has.
void FailOnWarning(j_common_ptr cinfo, int level) {
    if (level < 0)
        ExitOnJpegError(cinfo);
}

// Everything libjpeg touches between setjmp and longjmp lives here, with no
// destructors to skip.
struct BandSession {
    jpeg_decompress_struct Info;
    JpegErrors Errors;
    BandSource Source;
    JpegBandStream Stream;
    bool Created = false;
};

// Stage 4's source for one band; false when a band without restart markers
// cannot be given a lead row. leadRows: the MCU rows before the band's first
// that its decoder reads first.
bool StartFeed(BandSession& s, const BandInputs& in, const JpegBand& band, int leadRows) {
    const JpegBandLayout& layout = in.Layout;
    BandSource& src = s.Source;
    src.Stream = nullptr;
    if (!in.Restarts()) {
        const std::uint64_t endBit = band.DecodeEndRow < layout.McuRows
                                         ? in.Rows[static_cast<std::size_t>(band.DecodeEndRow)].Bit
                                         : EntropyBytes(layout) * 8;
        if (!s.Stream.Start(in.Data, layout, in.Tables,
                            in.Rows[static_cast<std::size_t>(band.DecodeFirstRow)], endBit,
                            leadRows > 0))
            return false;
        src.Stream = &s.Stream;
    }
    SetJpegSourceCallbacks(src.Base, FillBand);
    src.Base.next_input_byte = nullptr;
    src.Base.bytes_in_buffer = 0;
    src.Data = in.Data;
    src.Layout = &layout;
    src.Part = BandPart::HeaderToHeight;
    const int height = std::min(layout.Height, band.DecodeEndRow * layout.McuHeight) -
                       (band.DecodeFirstRow - leadRows) * layout.McuHeight;
    src.Height[0] = static_cast<JOCTET>(height >> 8);
    src.Height[1] = static_cast<JOCTET>(height & 0xFF);
    if (in.Restarts()) {
        // The restart intervals that hold the band's MCUs; a band starts and
        // ends on an interval's bounds, where only the last interval of the
        // scan may be shorter (E.2.4).
        const long long interval = layout.RestartInterval;
        const auto firstInterval =
            static_cast<std::size_t>(band.DecodeFirstRow * (long long)layout.McusPerRow / interval);
        const auto endInterval = static_cast<std::size_t>(
            (band.DecodeEndRow * (long long)layout.McusPerRow + interval - 1) / interval);
        src.Cursor = firstInterval == 0 ? layout.DataStart : layout.Restarts[firstInterval - 1] + 2;
        src.End = endInterval > layout.Restarts.size() ? layout.DataEnd
                                                       : layout.Restarts[endInterval - 1];
        src.FirstRestart = firstInterval;
        src.NextRestart = firstInterval;
        src.EndRestart = std::min(endInterval - 1, layout.Restarts.size());
    }
    s.Info.src = &src.Base;
    return true;
}

// Stage 5: the band's rows into the picture; the rows above them that the
// band's decoder read first (a lead row, rows for upsampling) go to a
// scratch row. `skip` counts those rows at the output's scale.
bool KeepRows(BandSession& s, const JpegBand& band, const JpegBandLayout& layout, int eighths,
              int skip, DecodedPicture& picture) {
    // An MCU row gives McuHeight × n/8 rows at scale n/8, exactly.
    const int rowsPerMcuRow = layout.McuHeight * eighths / 8;
    const int first = band.FirstRow * rowsPerMcuRow;
    const int end = band.EndRow == layout.McuRows ? picture.Height : band.EndRow * rowsPerMcuRow;
    if (static_cast<int>(s.Info.output_width) != picture.Width || end > picture.Height ||
        static_cast<int>(s.Info.output_height) < skip + end - first)
        return false;
    JSAMPARRAY scratch = (*s.Info.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&s.Info),
                                                     JPOOL_IMAGE, picture.BytesPerLine(), 1);
    const auto last = static_cast<JDIMENSION>(skip + end - first);
    while (s.Info.output_scanline < last) {
        constexpr JDIMENSION kBatch = 16;
        JSAMPROW targets[kBatch];
        const JDIMENSION line = s.Info.output_scanline;
        JDIMENSION count;
        if (line < static_cast<JDIMENSION>(skip)) {
            count = 1;
            targets[0] = scratch[0];
        } else {
            count = std::min(kBatch, last - line);
            for (JDIMENSION i = 0; i < count; ++i)
                targets[i] =
                    picture.Pixels.data() + picture.BytesPerLine() * (first + (line - skip) + i);
        }
        if (jpeg_read_scanlines(&s.Info, targets, count) == 0)
            return false;
    }
    return true;
}

// Like the one-pass decoder's, this setjmp frame declares its variables only
// after setjmp, so none is indeterminate after a longjmp.
bool DecodeBand(BandSession& s, const BandInputs& in, const JpegBand& band,
                DecodedPicture& picture) {
    UseJpegErrors(s.Info, s.Errors, FailOnWarning);
    if (setjmp(s.Errors.Jump)) {
        if (s.Created)
            jpeg_destroy_decompress(&s.Info);
        return false;
    }
    jpeg_create_decompress(&s.Info);
    s.Created = true;
    s.Info.mem->max_memory_to_use = static_cast<long>(in.MaxWorkingBytes);
    // Without restart markers a band below the top starts with a lead row.
    const int leadRows = !in.Restarts() && band.DecodeFirstRow > 0 ? 1 : 0;
    bool ok = StartFeed(s, in, band, leadRows);
    if (ok) {
        jpeg_read_header(&s.Info, TRUE);
        s.Info.out_color_space = in.Colours;
        s.Info.scale_num = static_cast<unsigned>(in.Eighths);
        s.Info.scale_denom = 8;
        s.Info.dct_method = JDCT_ISLOW;
        jpeg_start_decompress(&s.Info);
        const int rowsPerMcuRow = in.Layout.McuHeight * in.Eighths / 8;
        const int skip = (band.FirstRow - band.DecodeFirstRow + leadRows) * rowsPerMcuRow;
        ok = KeepRows(s, band, in.Layout, in.Eighths, skip, picture);
    }
    jpeg_destroy_decompress(&s.Info);
    return ok;
}

} // namespace

bool JpegBandDecoder::MayDecode(const std::uint8_t* head, std::size_t size, int threads) {
    if (threads < 2)
        return false;
    JpegBandLayout layout;
    return ReadJpegLayoutHeader(head, size, layout) == JpegLayoutVerdict::Banded &&
           (layout.RestartInterval > 0 || threads >= kMinThreadsToFindRows);
}

bool JpegBandDecoder::Plan(const std::uint8_t* data, std::size_t size, int threads,
                           std::uint64_t maxDeclaredPixels, const ThreadFactory* factory) {
    data_ = data;
    factory_ = factory;
    rows_.clear();
    bands_.clear();
    // Stage 1: the layout.
    if (threads < 2 || !ReadJpegLayout(data, size, layout_))
        return false;
    // Stage 2: the row starts, without restart markers.
    if (layout_.RestartInterval == 0 &&
        (threads < kMinThreadsToFindRows ||
         std::uint64_t(layout_.Width) * std::uint64_t(layout_.Height) > maxDeclaredPixels ||
         !tables_.Build(layout_) ||
         !IndexJpegRows(data, layout_, tables_, threads, rows_, factory)))
        return false;
    // Stage 3: the plan.
    bands_ = PlanJpegBands(layout_, threads);
    return bands_.size() > 1;
}

bool JpegBandDecoder::Decode(DecodedPicture& picture, int eighths,
                             std::size_t maxWorkingBytes) const {
    const BandInputs in{data_,   layout_,        rows_, tables_, JpegOutputColours(picture.Layout),
                        eighths, maxWorkingBytes};
    std::atomic<bool> ok{true};
    // Stages 4 and 5, one thread a band, as many as could start.
    RunTasks(
        bands_.size(), static_cast<int>(bands_.size()),
        [&](std::size_t index) {
            // A session holds a piece buffer and a band stream: off the thread's stack.
            auto session = std::make_unique<BandSession>();
            if (!DecodeBand(*session, in, bands_[index], picture))
                ok = false;
        },
        factory_);
    picture.Bands = static_cast<int>(bands_.size());
    return ok;
}

} // namespace ardok
