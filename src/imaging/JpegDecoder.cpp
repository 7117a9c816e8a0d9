#include "JpegDecoder.h"

#include "JpegBandStream.h"
#include "JpegBands.h"
#include "JpegRowIndex.h"
#include "OpenFile.h"
#include "Processors.h"
#include "WorkThreads.h"

#include <algorithm>
#include <atomic>
#include <csetjmp>
#include <cstdio>
#include <memory>
#include <vector>
// jpeglib.h needs size_t and FILE declared first.
#include <jerror.h>
#include <jpeglib.h>

namespace ardok {
namespace {

// Finding the rows of a JPEG without restart markers decodes all its codes
// once more; on two threads that costs about what the second one saves.
constexpr int kMinThreadsToIndexRows = 3;

// Too many warnings mean the data is garbage that libjpeg keeps papering over.
constexpr int kMaxWarnings = 100;

struct ErrorManager {
    jpeg_error_mgr Base;
    std::jmp_buf Jump;
    char Message[JMSG_LENGTH_MAX];
    int Warnings;
};

// A source over memory or a file that tells a file missing only its end
// marker (complete) from one cut short: at the end of the data it supplies an
// end marker once and notes that it did; the decoder then warns only when it
// still lacked data. A file is read in blocks, never whole.
struct InputSource {
    jpeg_source_mgr Base;
    std::FILE* File;
    std::size_t BytesRead;
    std::size_t MaxBytes;
    bool RanOut;
    JOCTET Block[64 * 1024];
};
using MemorySource = InputSource;

const JOCTET kEndMarker[2] = {0xFF, JPEG_EOI};

void InitSource(j_decompress_ptr) {}

boolean FillInput(j_decompress_ptr cinfo) {
    auto* source = reinterpret_cast<MemorySource*>(cinfo->src);
    if (source->File && !source->RanOut) {
        const std::size_t got = std::fread(source->Block, 1, sizeof source->Block, source->File);
        if (got > 0) {
            source->BytesRead += got;
            if (source->BytesRead > source->MaxBytes)
                ERREXIT(cinfo, JERR_FILE_READ);
            source->Base.next_input_byte = source->Block;
            source->Base.bytes_in_buffer = got;
            return TRUE;
        }
        if (std::ferror(source->File))
            ERREXIT(cinfo, JERR_FILE_READ);
    }
    if (source->RanOut)
        ERREXIT(cinfo, JERR_INPUT_EOF);
    source->RanOut = true;
    source->Base.next_input_byte = kEndMarker;
    source->Base.bytes_in_buffer = 2;
    return TRUE;
}

void SkipInput(j_decompress_ptr cinfo, long count) {
    auto* source = reinterpret_cast<MemorySource*>(cinfo->src);
    while (count > 0) {
        if (source->Base.bytes_in_buffer == 0)
            FillInput(cinfo);
        const std::size_t step =
            std::min<std::size_t>(static_cast<std::size_t>(count), source->Base.bytes_in_buffer);
        source->Base.next_input_byte += step;
        source->Base.bytes_in_buffer -= step;
        count -= static_cast<long>(step);
    }
}

void TermSource(j_decompress_ptr) {}

void UseMemory(j_decompress_ptr cinfo, MemorySource& source, const std::uint8_t* data,
               std::size_t size) {
    source.Base.init_source = InitSource;
    source.Base.fill_input_buffer = FillInput;
    source.Base.skip_input_data = SkipInput;
    source.Base.resync_to_restart = jpeg_resync_to_restart;
    source.Base.term_source = TermSource;
    source.Base.next_input_byte = data;
    source.Base.bytes_in_buffer = size;
    source.File = nullptr;
    source.BytesRead = 0;
    source.MaxBytes = 0;
    source.RanOut = false;
    cinfo->src = &source.Base;
}

void UseFile(j_decompress_ptr cinfo, InputSource& source, std::FILE* file, std::size_t maxBytes) {
    UseMemory(cinfo, source, nullptr, 0);
    source.File = file;
    source.MaxBytes = maxBytes;
}

// Where a session reads from: bytes in memory, or a file open for reading.
struct Input {
    const std::uint8_t* Data = nullptr;
    std::size_t Size = 0;
    std::FILE* File = nullptr;
    std::size_t MaxFileBytes = 0;
};

void UseInput(j_decompress_ptr cinfo, InputSource& source, const Input& input) {
    if (input.File)
        UseFile(cinfo, source, input.File, input.MaxFileBytes);
    else
        UseMemory(cinfo, source, input.Data, input.Size);
}

struct ProgressMonitor {
    jpeg_progress_mgr Base;
    int MaxScans;
};

[[noreturn]] void ExitOnError(j_common_ptr cinfo) {
    auto* errors = reinterpret_cast<ErrorManager*>(cinfo->err);
    (*cinfo->err->format_message)(cinfo, errors->Message);
    std::longjmp(errors->Jump, 1);
}

bool SourceRanOut(j_common_ptr cinfo);

// libjpeg goes on after a premature end of data and fills the rest with grey;
// we take that as a damaged file instead.
void OnMessage(j_common_ptr cinfo, int level) {
    auto* errors = reinterpret_cast<ErrorManager*>(cinfo->err);
    if (level >= 0)
        return; // trace messages
    const int code = cinfo->err->msg_code;
    const bool cutShort = code == JWRN_JPEG_EOF || (code == JWRN_HIT_MARKER && SourceRanOut(cinfo));
    if (cutShort || ++errors->Warnings > kMaxWarnings)
        ExitOnError(cinfo);
}

void OnProgress(j_common_ptr cinfo) {
    auto* monitor = reinterpret_cast<ProgressMonitor*>(cinfo->progress);
    auto* dinfo = reinterpret_cast<j_decompress_ptr>(cinfo);
    if (dinfo->input_scan_number > monitor->MaxScans) {
        cinfo->err->msg_code = JERR_BAD_SCAN_SCRIPT;
        std::snprintf(reinterpret_cast<ErrorManager*>(cinfo->err)->Message, JMSG_LENGTH_MAX,
                      "too many scans");
        std::longjmp(reinterpret_cast<ErrorManager*>(cinfo->err)->Jump, 1);
    }
}

constexpr bool LittleEndian() {
    return __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__;
}

// Everything libjpeg touches between setjmp and longjmp lives here, with no
// destructors to skip.
struct Session {
    jpeg_decompress_struct Info;
    ErrorManager Errors;
    ProgressMonitor Progress;
    MemorySource Source;
    bool Created = false;
};

bool SourceRanOut(j_common_ptr cinfo) {
    if (!cinfo->is_decompressor)
        return false;
    auto* dinfo = reinterpret_cast<j_decompress_ptr>(cinfo);
    return dinfo->src && reinterpret_cast<MemorySource*>(dinfo->src)->RanOut;
}

void StartSession(Session& s, const DecodeLimits&) {
    s.Info.err = jpeg_std_error(&s.Errors.Base);
    s.Errors.Base.error_exit = ExitOnError;
    s.Errors.Base.emit_message = OnMessage;
    s.Errors.Message[0] = '\0';
    s.Errors.Warnings = 0;
}

void SetWhy(std::string* whyNot, const char* why) {
    if (whyNot)
        *whyNot = why;
}

// How a decode takes its memory from the budget: waiting for room, or, when
// its caller already holds some, only if there is room now (waiting while
// holding could wait for itself).
enum class Room { Wait, NowOnly };

std::uint64_t RoundUp(std::uint64_t value, std::uint64_t step) {
    return (value + step - 1) / step * step;
}

// What decoding the picture as set up costs beyond libjpeg's few kilobytes of
// tables: the pixels handed back, every coefficient of a picture that comes in
// several scans (held until the last one is in), and the rows libjpeg works on,
// for each band decoded side by side.
std::uint64_t DecodeCost(j_decompress_ptr info, std::uint64_t pixelBytes, int bands) {
    std::uint64_t coefficients = 0;
    if (jpeg_has_multiple_scans(info)) {
        for (int c = 0; c < info->num_components; ++c) {
            const jpeg_component_info& component = info->comp_info[c];
            coefficients += RoundUp(component.width_in_blocks, component.h_samp_factor) *
                            RoundUp(component.height_in_blocks, component.v_samp_factor) *
                            sizeof(JBLOCK);
        }
    }
    const std::uint64_t rows = 128ull * info->image_width * std::uint64_t(info->num_components);
    return pixelBytes + coefficients + rows * std::uint64_t(std::max(bands, 1));
}

// CMYK as Adobe writes it is stored inverted.
void CmykRowToPixels(const JSAMPLE* cmyk, int width, bool inverted, PixelLayout layout,
                     std::uint8_t* out) {
    for (int x = 0; x < width; ++x, cmyk += 4) {
        int c = cmyk[0], m = cmyk[1], y = cmyk[2], k = cmyk[3];
        if (!inverted) {
            c = 255 - c;
            m = 255 - m;
            y = 255 - y;
            k = 255 - k;
        }
        std::uint8_t r = static_cast<std::uint8_t>(c * k / 255);
        std::uint8_t g = static_cast<std::uint8_t>(m * k / 255);
        std::uint8_t b = static_cast<std::uint8_t>(y * k / 255);
        if (layout == PixelLayout::Rgb24) {
            *out++ = r;
            *out++ = g;
            *out++ = b;
        } else {
            std::uint32_t word =
                0xFF000000u | (std::uint32_t(r) << 16) | (std::uint32_t(g) << 8) | b;
            std::uint8_t* bytes = reinterpret_cast<std::uint8_t*>(&word);
            for (int i = 0; i < 4; ++i)
                *out++ = bytes[i];
        }
    }
}

} // namespace

int JpegDecoder::ScaledSide(int full, int eighths) {
    return static_cast<int>((static_cast<long long>(full) * eighths + 7) / 8);
}

int JpegDecoder::ChooseScaleEighths(int fullWidth, int fullHeight, int minWidth, int minHeight) {
    if (minWidth <= 0 && minHeight <= 0)
        return 8;
    for (int eighths = 1; eighths < 8; ++eighths) {
        if (ScaledSide(fullWidth, eighths) >= minWidth &&
            ScaledSide(fullHeight, eighths) >= minHeight)
            return eighths;
    }
    return 8;
}

namespace {

// The setjmp frames below modify only objects that live in their callers, so
// nothing they read after a longjmp is indeterminate.
bool ReadHeaderInto(Session& s, const Input& input, int& width, int& height, std::string* whyNot) {
    if (setjmp(s.Errors.Jump)) {
        SetWhy(whyNot, s.Errors.Message);
        if (s.Created)
            jpeg_destroy_decompress(&s.Info);
        return false;
    }
    jpeg_create_decompress(&s.Info);
    s.Created = true;
    UseInput(&s.Info, s.Source, input);
    jpeg_read_header(&s.Info, TRUE);
    width = static_cast<int>(s.Info.image_width);
    height = static_cast<int>(s.Info.image_height);
    jpeg_destroy_decompress(&s.Info);
    return true;
}

struct BandJob;
bool DecodeBands(const BandJob& job, DecodedPicture& picture);

// The bands of rows to decode apart, over the same bytes as the session.
struct BandJob {
    const std::uint8_t* Data = nullptr;
    const JpegBandLayout* Layout = nullptr;
    // Without restart markers: where the rows start, and the scan's tables.
    const std::vector<JpegRowStart>* Rows = nullptr;
    const JpegScanTables* Tables = nullptr;
    std::vector<JpegBand> Bands;
    DecodeLimits Limits;
    J_COLOR_SPACE OutColours = JCS_RGB;
    int Eighths = 8;
    const ThreadFactory* Threads = nullptr;
};

// noRoom tells a failure for want of room now (Room::NowOnly) from any other.
bool DecodeInto(Session& s, const DecodeLimits& limits, const Input& input,
                const DecodeRequest& request, DecodedPicture& picture, std::string* whyNot,
                BandJob* bands = nullptr, Room room = Room::Wait, bool* noRoom = nullptr) {
    const char* refusal = nullptr;
    if (setjmp(s.Errors.Jump)) {
        SetWhy(whyNot, s.Errors.Message);
        if (s.Created)
            jpeg_destroy_decompress(&s.Info);
        return false;
    }
    jpeg_create_decompress(&s.Info);
    s.Created = true;
    s.Info.mem->max_memory_to_use = static_cast<long>(limits.MaxWorkingBytes);
    s.Progress.Base.progress_monitor = OnProgress;
    s.Progress.MaxScans = limits.MaxJpegScans;
    s.Info.progress = &s.Progress.Base;
    UseInput(&s.Info, s.Source, input);
    jpeg_read_header(&s.Info, TRUE);

    const std::uint64_t declared =
        std::uint64_t(s.Info.image_width) * std::uint64_t(s.Info.image_height);
    if (declared == 0 || declared > limits.MaxDeclaredPixels) {
        refusal = "the declared size is beyond the limit";
    } else {
        picture.FullWidth = static_cast<int>(s.Info.image_width);
        picture.FullHeight = static_cast<int>(s.Info.image_height);
        int minWidth = request.MinWidth, minHeight = request.MinHeight;
        if (request.MinDivisor > 0) {
            minWidth = std::max(minWidth,
                                (picture.FullWidth + request.MinDivisor - 1) / request.MinDivisor);
            minHeight = std::max(minHeight, (picture.FullHeight + request.MinDivisor - 1) /
                                                request.MinDivisor);
        }
        int eighths = JpegDecoder::ChooseScaleEighths(picture.FullWidth, picture.FullHeight,
                                                      minWidth, minHeight);
        // A picture too large to decode at the wanted scale is decoded at the
        // largest scale within the limit: a softer preview beats none.
        auto pixelsAt = [&](int e) {
            return std::uint64_t(JpegDecoder::ScaledSide(picture.FullWidth, e)) *
                   std::uint64_t(JpegDecoder::ScaledSide(picture.FullHeight, e));
        };
        while (eighths > 1 && pixelsAt(eighths) > limits.MaxDecodedPixels)
            --eighths;
        if (pixelsAt(eighths) > limits.MaxDecodedPixels)
            refusal = "the picture is too large even at 1/8";
        picture.ScaleEighths = eighths;
    }
    if (refusal) {
        SetWhy(whyNot, refusal);
        jpeg_destroy_decompress(&s.Info);
        return false;
    }

    const bool cmyk = s.Info.jpeg_color_space == JCS_CMYK || s.Info.jpeg_color_space == JCS_YCCK;
    picture.Layout = request.Layout;
    if (cmyk)
        s.Info.out_color_space = JCS_CMYK;
    else if (request.Layout == PixelLayout::Rgb24)
        s.Info.out_color_space = JCS_RGB;
    else
        s.Info.out_color_space = LittleEndian() ? JCS_EXT_BGRA : JCS_EXT_ARGB;
    s.Info.scale_num = static_cast<unsigned>(picture.ScaleEighths);
    s.Info.scale_denom = 8;
    s.Info.dct_method = JDCT_ISLOW;
    jpeg_calc_output_dimensions(&s.Info);
    // The memory first: a picture waits here until the budget has room. One
    // that can never have room fails at once, and says so.
    const std::uint64_t cost = DecodeCost(
        &s.Info,
        std::uint64_t(s.Info.output_width) * s.Info.output_height * picture.BytesPerPixel(),
        bands && !cmyk ? static_cast<int>(bands->Bands.size()) : 1);
    if (limits.Budget) {
        const bool wait = room == Room::Wait || cost > limits.Budget->Total();
        picture.Memory =
            wait ? limits.Budget->Reserve(cost, whyNot) : limits.Budget->TryReserve(cost);
        if (!picture.Memory) {
            if (!wait) {
                SetWhy(whyNot, "no memory free for decoding now");
                if (noRoom)
                    *noRoom = true;
            }
            jpeg_destroy_decompress(&s.Info);
            return false;
        }
    }
    if (bands && !cmyk) {
        picture.Width = static_cast<int>(s.Info.output_width);
        picture.Height = static_cast<int>(s.Info.output_height);
        bands->OutColours = s.Info.out_color_space;
        bands->Eighths = picture.ScaleEighths;
        jpeg_destroy_decompress(&s.Info);
        s.Created = false;
        picture.Pixels.resize(picture.BytesPerLine() * static_cast<std::size_t>(picture.Height));
        return DecodeBands(*bands, picture);
    }
    jpeg_start_decompress(&s.Info);
    // A progressive picture has read all its scans by now; data that ended
    // before the end marker left later scans out.
    if (s.Info.progressive_mode && s.Source.RanOut) {
        SetWhy(whyNot, "the picture is cut short");
        jpeg_destroy_decompress(&s.Info);
        return false;
    }

    picture.Width = static_cast<int>(s.Info.output_width);
    picture.Height = static_cast<int>(s.Info.output_height);
    picture.Pixels.resize(picture.BytesPerLine() * static_cast<std::size_t>(picture.Height));
    JSAMPARRAY cmykRow = nullptr;
    if (cmyk)
        cmykRow = (*s.Info.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&s.Info), JPOOL_IMAGE,
                                              s.Info.output_width * 4, 1);
    while (s.Info.output_scanline < s.Info.output_height) {
        // Several rows a call (straight into the picture) cost libjpeg less.
        constexpr JDIMENSION kBatch = 16;
        JSAMPROW targets[kBatch];
        const JDIMENSION first = s.Info.output_scanline;
        const JDIMENSION count = cmyk ? 1 : std::min(kBatch, s.Info.output_height - first);
        for (JDIMENSION i = 0; i < count; ++i)
            targets[i] = picture.Pixels.data() + picture.BytesPerLine() * (first + i);
        if (cmyk)
            targets[0] = cmykRow[0];
        if (jpeg_read_scanlines(&s.Info, targets, count) == 0) {
            SetWhy(whyNot, "no more data");
            jpeg_destroy_decompress(&s.Info);
            return false;
        }
        if (cmyk)
            CmykRowToPixels(cmykRow[0], picture.Width, s.Info.saw_Adobe_marker, picture.Layout,
                            picture.Pixels.data() + picture.BytesPerLine() * first);
    }
    // Every row is in; whatever follows the last scan (even a missing end
    // marker) does not matter.
    jpeg_destroy_decompress(&s.Info);
    return true;
}

// Feeds one band as a JPEG of its own: the original header with the band's
// height, the band's entropy-coded data with its restart markers numbered
// from 0, and an end marker. Nothing is copied but the few bytes that change.
// Without restart markers the data comes from a band stream, in pieces.
struct BandSource {
    jpeg_source_mgr Base;
    const std::uint8_t* Data;
    const JpegBandLayout* Layout;
    int Stage;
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
    switch (b->Stage) {
    case 0:
        b->Stage = 1;
        serve(b->Data, layout.SofHeightOffset);
        return TRUE;
    case 1:
        b->Stage = 2;
        serve(b->Height, 2);
        return TRUE;
    case 2:
        b->Stage = 3;
        serve(b->Data + layout.SofHeightOffset + 2, layout.DataStart - layout.SofHeightOffset - 2);
        return TRUE;
    case 3: {
        if (b->Stream) {
            if (const std::size_t n = b->Stream->Fill(b->Piece, sizeof b->Piece)) {
                serve(b->Piece, n);
                return TRUE;
            }
            b->Stage = 4;
            serve(kEndMarker, 2);
            return TRUE;
        }
        const bool marker = b->NextRestart < b->EndRestart;
        const std::size_t limit = marker ? layout.Restarts[b->NextRestart] : b->End;
        if (b->Cursor < limit) {
            serve(b->Data + b->Cursor, limit - b->Cursor);
            b->Cursor = limit;
            return TRUE;
        }
        if (marker) {
            b->Marker[0] = 0xFF;
            b->Marker[1] = static_cast<JOCTET>(JPEG_RST0 + (b->NextRestart - b->FirstRestart) % 8);
            serve(b->Marker, 2);
            b->Cursor += 2;
            ++b->NextRestart;
            return TRUE;
        }
        b->Stage = 4;
        serve(kEndMarker, 2);
        return TRUE;
    }
    default:
        ERREXIT(cinfo, JERR_INPUT_EOF);
    }
    return FALSE;
}

void SkipBand(j_decompress_ptr cinfo, long count) {
    while (count > 0) {
        if (cinfo->src->bytes_in_buffer == 0)
            FillBand(cinfo);
        const std::size_t step =
            std::min<std::size_t>(static_cast<std::size_t>(count), cinfo->src->bytes_in_buffer);
        cinfo->src->next_input_byte += step;
        cinfo->src->bytes_in_buffer -= step;
        count -= static_cast<long>(step);
    }
}

// A band takes no chances: any warning fails it, and the picture is decoded
// again in one piece, which handles damage as it always has.
void FailOnWarning(j_common_ptr cinfo, int level) {
    if (level < 0)
        ExitOnError(cinfo);
}

struct BandSession {
    jpeg_decompress_struct Info;
    ErrorManager Errors;
    BandSource Source;
    JpegBandStream Stream;
    bool Created = false;
};

bool DecodeBand(BandSession& s, const BandJob& job, const JpegBand& band, DecodedPicture& picture) {
    const JpegBandLayout& layout = *job.Layout;
    s.Info.err = jpeg_std_error(&s.Errors.Base);
    s.Errors.Base.error_exit = ExitOnError;
    s.Errors.Base.emit_message = FailOnWarning;
    if (setjmp(s.Errors.Jump)) {
        if (s.Created)
            jpeg_destroy_decompress(&s.Info);
        return false;
    }
    jpeg_create_decompress(&s.Info);
    s.Created = true;
    s.Info.mem->max_memory_to_use = static_cast<long>(job.Limits.MaxWorkingBytes);

    BandSource& src = s.Source;
    src.Stream = nullptr;
    // Without restart markers a band below the top starts with a lead row.
    const bool leadRow = job.Rows && band.DecodeFirstRow > 0;
    const int leadRows = leadRow ? 1 : 0;
    const int height = std::min(layout.Height, band.DecodeEndRow * layout.McuHeight) -
                       (band.DecodeFirstRow - leadRows) * layout.McuHeight;
    if (job.Rows) {
        const std::vector<JpegRowStart>& rows = *job.Rows;
        const std::uint64_t endBit = band.DecodeEndRow < layout.McuRows
                                         ? rows[static_cast<std::size_t>(band.DecodeEndRow)].Bit
                                         : EntropyBytes(layout) * 8;
        if (!s.Stream.Start(job.Data, layout, *job.Tables,
                            rows[static_cast<std::size_t>(band.DecodeFirstRow)], endBit, leadRow)) {
            jpeg_destroy_decompress(&s.Info);
            return false;
        }
        src.Stream = &s.Stream;
    }
    src.Base.init_source = InitSource;
    src.Base.fill_input_buffer = FillBand;
    src.Base.skip_input_data = SkipBand;
    src.Base.resync_to_restart = jpeg_resync_to_restart;
    src.Base.term_source = TermSource;
    src.Base.next_input_byte = nullptr;
    src.Base.bytes_in_buffer = 0;
    src.Data = job.Data;
    src.Layout = &layout;
    src.Stage = 0;
    src.Height[0] = static_cast<JOCTET>(height >> 8);
    src.Height[1] = static_cast<JOCTET>(height & 0xFF);
    if (!job.Rows) {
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

    jpeg_read_header(&s.Info, TRUE);
    s.Info.out_color_space = job.OutColours;
    s.Info.scale_num = static_cast<unsigned>(job.Eighths);
    s.Info.scale_denom = 8;
    s.Info.dct_method = JDCT_ISLOW;
    jpeg_start_decompress(&s.Info);

    // An MCU row gives McuHeight × n/8 rows at scale n/8, exactly.
    const int rowsPerMcuRow = layout.McuHeight * job.Eighths / 8;
    const int skip = (band.FirstRow - band.DecodeFirstRow + leadRows) * rowsPerMcuRow;
    const int first = band.FirstRow * rowsPerMcuRow;
    const int end = band.EndRow == layout.McuRows ? picture.Height : band.EndRow * rowsPerMcuRow;
    if (static_cast<int>(s.Info.output_width) != picture.Width || end > picture.Height ||
        static_cast<int>(s.Info.output_height) < skip + end - first) {
        jpeg_destroy_decompress(&s.Info);
        return false;
    }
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
        if (jpeg_read_scanlines(&s.Info, targets, count) == 0) {
            jpeg_destroy_decompress(&s.Info);
            return false;
        }
    }
    jpeg_destroy_decompress(&s.Info);
    return true;
}

// Decodes every band into its rows of the picture, one thread a band, as many
// as could start.
bool DecodeBands(const BandJob& job, DecodedPicture& picture) {
    std::atomic<bool> ok{true};
    RunTasks(
        job.Bands.size(), static_cast<int>(job.Bands.size()),
        [&](std::size_t index) {
            auto session = std::make_unique<BandSession>();
            if (!DecodeBand(*session, job, job.Bands[index], picture))
                ok = false;
        },
        job.Threads);
    picture.Bands = static_cast<int>(job.Bands.size());
    return ok;
}

} // namespace

namespace {

// A file's bytes in memory and the budget's share they hold.
struct WholeFile {
    std::vector<std::uint8_t> Bytes;
    HeldMemory Memory;
};

// A file that can be decoded in bands is read whole (banding needs all of its
// data at hand) when the budget has room for it now; any other is read block
// by block from the start.
std::optional<WholeFile> ReadWholeIfBanded(std::FILE* file, const DecodeLimits& limits,
                                           const JpegThreading& threading) {
    if (threading.MaxThreads <= 1)
        return std::nullopt;
    std::optional<WholeFile> whole;
    std::vector<std::uint8_t> head(256 * 1024);
    const std::size_t got = std::fread(head.data(), 1, head.size(), file);
    JpegBandLayout layout;
    if (ReadJpegLayoutHeader(head.data(), got, layout) == JpegLayoutVerdict::Banded &&
        (layout.RestartInterval > 0 || threading.MaxThreads >= kMinThreadsToIndexRows) &&
        std::fseek(file, 0, SEEK_END) == 0) {
        const long size = std::ftell(file);
        if (size > 0 && static_cast<std::size_t>(size) >= threading.MinBytes &&
            static_cast<std::size_t>(size) <= limits.MaxFileBytes &&
            std::fseek(file, 0, SEEK_SET) == 0) {
            HeldMemory memory = limits.Budget
                                    ? limits.Budget->TryReserve(static_cast<std::uint64_t>(size))
                                    : nullptr;
            if (memory || !limits.Budget) {
                whole.emplace();
                whole->Memory = std::move(memory);
                whole->Bytes.resize(static_cast<std::size_t>(size));
                if (std::fread(whole->Bytes.data(), 1, whole->Bytes.size(), file) !=
                    whole->Bytes.size())
                    whole.reset();
            }
        }
    }
    std::fseek(file, 0, SEEK_SET);
    return whole;
}

using OpenedFile = std::unique_ptr<std::FILE, int (*)(std::FILE*)>;

OpenedFile OpenForReading(const std::string& path, std::string* whyNot) {
    OpenedFile file(fileio::OpenFile(path, "rb"), &std::fclose);
    if (!file)
        SetWhy(whyNot, "cannot open the file");
    return file;
}

Input FileInput(std::FILE* file, const DecodeLimits& limits) {
    Input input;
    input.File = file;
    input.MaxFileBytes = limits.MaxFileBytes;
    return input;
}

// A session that reads a file: it holds a read buffer, kept off the caller's stack.
std::unique_ptr<Session> FileSession(const DecodeLimits& limits) {
    auto s = std::make_unique<Session>();
    StartSession(*s, limits);
    return s;
}

// Bytes in memory, in bands where the layout allows, else in one pass.
std::optional<DecodedPicture> DecodeInMemory(const DecodeLimits& limits,
                                             const JpegThreading& threading,
                                             const std::uint8_t* data, std::size_t size,
                                             const DecodeRequest& request, std::string* whyNot,
                                             Room room, bool* noRoom) {
    Input input;
    input.Data = data;
    input.Size = size;
    if (threading.MaxThreads > 1 && size >= threading.MinBytes) {
        JpegBandLayout layout;
        BandJob job;
        std::vector<JpegRowStart> rows;
        JpegScanTables tables;
        if (ReadJpegLayout(data, size, layout)) {
            if (layout.RestartInterval > 0) {
                job.Bands = PlanJpegBands(layout, threading.MaxThreads);
            } else if (threading.MaxThreads >= kMinThreadsToIndexRows &&
                       std::uint64_t(layout.Width) * std::uint64_t(layout.Height) <=
                           limits.MaxDeclaredPixels &&
                       tables.Build(layout) &&
                       IndexJpegRows(data, layout, tables, threading.MaxThreads, rows,
                                     threading.Factory)) {
                job.Rows = &rows;
                job.Tables = &tables;
                job.Bands = PlanJpegBands(layout, threading.MaxThreads);
            }
        }
        if (job.Bands.size() > 1) {
            job.Data = data;
            job.Layout = &layout;
            job.Limits = limits;
            job.Threads = threading.Factory;
            DecodedPicture picture;
            Session s;
            StartSession(s, limits);
            if (DecodeInto(s, limits, input, request, picture, whyNot, &job, room, noRoom))
                return picture;
            if (noRoom && *noRoom)
                return std::nullopt;
        }
    }
    DecodedPicture picture;
    Session s;
    StartSession(s, limits);
    if (!DecodeInto(s, limits, input, request, picture, whyNot, nullptr, room, noRoom))
        return std::nullopt;
    return picture;
}

} // namespace

int JpegThreading::DefaultThreads() {
    return std::max(1, std::min(8, UsableProcessorCount()));
}

bool JpegDecoder::ReadSize(const std::uint8_t* data, std::size_t size, int& width, int& height,
                           std::string* whyNot) const {
    Session s;
    StartSession(s, limits_);
    Input input;
    input.Data = data;
    input.Size = size;
    return ReadHeaderInto(s, input, width, height, whyNot);
}

bool JpegDecoder::ReadFileSize(const std::string& path, int& width, int& height,
                               std::string* whyNot) const {
    const OpenedFile file = OpenForReading(path, whyNot);
    if (!file)
        return false;
    const auto s = FileSession(limits_);
    return ReadHeaderInto(*s, FileInput(file.get(), limits_), width, height, whyNot);
}

std::optional<DecodedPicture> JpegDecoder::Decode(const std::uint8_t* data, std::size_t size,
                                                  const DecodeRequest& request,
                                                  std::string* whyNot) const {
    return DecodeInMemory(limits_, threading_, data, size, request, whyNot, Room::Wait, nullptr);
}

std::optional<DecodedPicture> JpegDecoder::DecodeFile(const std::string& path,
                                                      const DecodeRequest& request,
                                                      std::string* whyNot) const {
    const OpenedFile file = OpenForReading(path, whyNot);
    if (!file)
        return std::nullopt;
    if (auto whole = ReadWholeIfBanded(file.get(), limits_, threading_)) {
        bool noRoom = false;
        auto picture = DecodeInMemory(limits_, threading_, whole->Bytes.data(), whole->Bytes.size(),
                                      request, whyNot, Room::NowOnly, &noRoom);
        if (picture || !noRoom)
            return picture;
        // No room beside the file's bytes now: let them go, then wait for room
        // to decode the file as it comes.
    }
    DecodedPicture picture;
    const auto s = FileSession(limits_);
    if (!DecodeInto(*s, limits_, FileInput(file.get(), limits_), request, picture, whyNot))
        return std::nullopt;
    return picture;
}

} // namespace ardok
