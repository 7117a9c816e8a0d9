#include "JpegDecoder.h"

#include "JpegBandDecoder.h"
#include "JpegLibHooks.h"
#include "OpenFile.h"
#include "Processors.h"

#include <algorithm>
#include <jerror.h>
#include <memory>
#include <vector>

namespace ardok {

using namespace imaging_internal;

namespace {

// Too many warnings mean the data is garbage that libjpeg keeps papering over.
constexpr int kMaxWarnings = 100;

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

boolean FillInput(j_decompress_ptr cinfo) {
    auto* source = reinterpret_cast<InputSource*>(cinfo->src);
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
    source->Base.next_input_byte = kJpegEndMarker;
    source->Base.bytes_in_buffer = 2;
    return TRUE;
}

// Where a session reads from: bytes in memory, or a file open for reading.
struct Input {
    const std::uint8_t* Data = nullptr;
    std::size_t Size = 0;
    std::FILE* File = nullptr;
    std::size_t MaxFileBytes = 0;
};

void UseInput(j_decompress_ptr cinfo, InputSource& source, const Input& input) {
    SetJpegSourceCallbacks(source.Base, FillInput);
    source.Base.next_input_byte = input.File ? nullptr : input.Data;
    source.Base.bytes_in_buffer = input.File ? 0 : input.Size;
    source.File = input.File;
    source.BytesRead = 0;
    source.MaxBytes = input.File ? input.MaxFileBytes : 0;
    source.RanOut = false;
    cinfo->src = &source.Base;
}

struct ProgressMonitor {
    jpeg_progress_mgr Base;
    int MaxScans;
};

bool SourceRanOut(j_common_ptr cinfo);

// libjpeg goes on after a premature end of data and fills the rest with grey;
// we take that as a damaged file instead.
void OnMessage(j_common_ptr cinfo, int level) {
    auto* errors = reinterpret_cast<JpegErrors*>(cinfo->err);
    if (level >= 0)
        return; // trace messages
    const int code = cinfo->err->msg_code;
    const bool cutShort = code == JWRN_JPEG_EOF || (code == JWRN_HIT_MARKER && SourceRanOut(cinfo));
    if (cutShort || ++errors->Warnings > kMaxWarnings)
        ExitOnJpegError(cinfo);
}

void OnProgress(j_common_ptr cinfo) {
    auto* monitor = reinterpret_cast<ProgressMonitor*>(cinfo->progress);
    auto* dinfo = reinterpret_cast<j_decompress_ptr>(cinfo);
    if (dinfo->input_scan_number > monitor->MaxScans) {
        cinfo->err->msg_code = JERR_BAD_SCAN_SCRIPT;
        std::snprintf(reinterpret_cast<JpegErrors*>(cinfo->err)->Message, JMSG_LENGTH_MAX,
                      "too many scans");
        std::longjmp(reinterpret_cast<JpegErrors*>(cinfo->err)->Jump, 1);
    }
}

// Everything libjpeg touches between setjmp and longjmp lives here, with no
// destructors to skip.
struct Session {
    jpeg_decompress_struct Info;
    JpegErrors Errors;
    ProgressMonitor Progress;
    InputSource Source;
    bool Created = false;
};

bool SourceRanOut(j_common_ptr cinfo) {
    if (!cinfo->is_decompressor)
        return false;
    auto* dinfo = reinterpret_cast<j_decompress_ptr>(cinfo);
    return dinfo->src && reinterpret_cast<InputSource*>(dinfo->src)->RanOut;
}

void StartSession(Session& s) {
    UseJpegErrors(s.Info, s.Errors, OnMessage);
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

// The setjmp frames below declare their own variables only after setjmp and
// modify only objects that live in their callers, so nothing they read after
// a longjmp is indeterminate.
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

// Sets the picture's full size and the scale to decode it at; the reason when
// it is not decoded at all.
const char* ChooseScale(const jpeg_decompress_struct& info, const DecodeLimits& limits,
                        const DecodeRequest& request, DecodedPicture& picture) {
    const std::uint64_t declared =
        std::uint64_t(info.image_width) * std::uint64_t(info.image_height);
    if (declared == 0 || declared > limits.MaxDeclaredPixels)
        return "the declared size is beyond the limit";
    picture.FullWidth = static_cast<int>(info.image_width);
    picture.FullHeight = static_cast<int>(info.image_height);
    int minWidth = request.MinWidth, minHeight = request.MinHeight;
    if (request.MinDivisor > 0) {
        minWidth =
            std::max(minWidth, (picture.FullWidth + request.MinDivisor - 1) / request.MinDivisor);
        minHeight =
            std::max(minHeight, (picture.FullHeight + request.MinDivisor - 1) / request.MinDivisor);
    }
    int eighths =
        JpegDecoder::ChooseScaleEighths(picture.FullWidth, picture.FullHeight, minWidth, minHeight);
    // A picture too large to decode at the wanted scale is decoded at the
    // largest scale within the limit: a softer preview beats none.
    auto pixelsAt = [&](int e) {
        return std::uint64_t(JpegDecoder::ScaledSide(picture.FullWidth, e)) *
               std::uint64_t(JpegDecoder::ScaledSide(picture.FullHeight, e));
    };
    while (eighths > 1 && pixelsAt(eighths) > limits.MaxDecodedPixels)
        --eighths;
    picture.ScaleEighths = eighths;
    if (pixelsAt(eighths) > limits.MaxDecodedPixels)
        return "the picture is too large even at 1/8";
    return nullptr;
}

// Decodes in one pass, or with `bands` (planned over the same bytes) in bands
// unless the picture is CMYK. noRoom tells a failure for want of room now
// (Room::NowOnly) from any other.
bool DecodeInto(Session& s, const DecodeLimits& limits, const Input& input,
                const DecodeRequest& request, DecodedPicture& picture, std::string* whyNot,
                const JpegBandDecoder* bands = nullptr, Room room = Room::Wait,
                bool* noRoom = nullptr) {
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

    if (const char* refusal = ChooseScale(s.Info, limits, request, picture)) {
        SetWhy(whyNot, refusal);
        jpeg_destroy_decompress(&s.Info);
        return false;
    }

    const bool cmyk = s.Info.jpeg_color_space == JCS_CMYK || s.Info.jpeg_color_space == JCS_YCCK;
    picture.Layout = request.Layout;
    s.Info.out_color_space = cmyk ? JCS_CMYK : JpegOutputColours(request.Layout);
    s.Info.scale_num = static_cast<unsigned>(picture.ScaleEighths);
    s.Info.scale_denom = 8;
    s.Info.dct_method = JDCT_ISLOW;
    jpeg_calc_output_dimensions(&s.Info);
    // The memory first: a picture waits here until the budget has room. One
    // that can never have room fails at once, and says so.
    const std::uint64_t cost = DecodeCost(&s.Info,
                                          std::uint64_t(s.Info.output_width) *
                                              s.Info.output_height * picture.BytesPerPixel(),
                                          bands && !cmyk ? static_cast<int>(bands->Bands()) : 1) +
                               request.ExtraBytes;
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
        jpeg_destroy_decompress(&s.Info);
        s.Created = false;
        picture.Pixels.resize(picture.BytesPerLine() * static_cast<std::size_t>(picture.Height));
        return bands->Decode(picture, picture.ScaleEighths, limits.MaxWorkingBytes);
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
    if (JpegBandDecoder::MayDecode(head.data(), got, threading.MaxThreads) &&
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
std::unique_ptr<Session> FileSession() {
    auto s = std::make_unique<Session>();
    StartSession(*s);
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
        JpegBandDecoder bands;
        if (bands.Plan(data, size, threading.MaxThreads, limits.MaxDeclaredPixels,
                       threading.Factory)) {
            DecodedPicture picture;
            Session s;
            StartSession(s);
            if (DecodeInto(s, limits, input, request, picture, whyNot, &bands, room, noRoom))
                return picture;
            if (noRoom && *noRoom)
                return std::nullopt;
        }
    }
    DecodedPicture picture;
    Session s;
    StartSession(s);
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
    StartSession(s);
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
    const auto s = FileSession();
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
    const auto s = FileSession();
    if (!DecodeInto(*s, limits_, FileInput(file.get(), limits_), request, picture, whyNot))
        return std::nullopt;
    return picture;
}

} // namespace ardok
