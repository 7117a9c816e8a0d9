#include "PhotoLocation.h"

#include "OpenFile.h"

#include <zlib.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

namespace ardok {

namespace {

// Metadata blocks larger than this are not read; a file whose metadata goes
// beyond it is taken as one that cannot be read.
constexpr std::uint64_t kMaxBlockBytes = 64u * 1024 * 1024;
// Nor are files larger than this copied.
constexpr std::uint64_t kMaxCopyBytes = 2048ull * 1024 * 1024;

// ---------------------------------------------------------------- TIFF (EXIF)

// The TIFF data of an EXIF block, in place in a buffer.
class Tiff {
public:
    Tiff(std::string& bytes, std::size_t base, std::size_t size)
        : bytes_(bytes), base_(base), size_(size) {
        valid_ = size >= 8 && base + size <= bytes.size() &&
                 ((At(0) == 'I' && At(1) == 'I') || (At(0) == 'M' && At(1) == 'M'));
        big_ = valid_ && At(0) == 'M';
        valid_ = valid_ && U16(2) == 42;
    }

    bool Valid() const { return valid_; }
    bool In(std::uint64_t at, std::uint64_t length) const {
        return at <= size_ && length <= size_ - at;
    }
    std::uint32_t U16(std::size_t at) const {
        return big_ ? At(at) << 8 | At(at + 1) : At(at) | At(at + 1) << 8;
    }
    std::uint32_t U32(std::size_t at) const {
        return big_ ? U16(at) << 16 | U16(at + 2) : U16(at) | U16(at + 2) << 16;
    }
    void Put16(std::size_t at, std::uint32_t value) {
        Set(at + (big_ ? 1 : 0), value & 0xFF);
        Set(at + (big_ ? 0 : 1), value >> 8 & 0xFF);
    }
    void Zero(std::size_t at, std::size_t length) { std::memset(&bytes_[base_ + at], 0, length); }
    void Move(std::size_t to, std::size_t from, std::size_t length) {
        std::memmove(&bytes_[base_ + to], &bytes_[base_ + from], length);
    }

private:
    std::uint32_t At(std::size_t at) const {
        return static_cast<unsigned char>(bytes_[base_ + at]);
    }
    void Set(std::size_t at, std::uint32_t value) { bytes_[base_ + at] = static_cast<char>(value); }

    std::string& bytes_;
    std::size_t base_;
    std::size_t size_;
    bool big_ = false;
    bool valid_ = false;
};

constexpr std::uint32_t kGpsPointerTag = 0x8825;
constexpr std::uint32_t kGpsVersionTag = 0x0000;

std::uint64_t TypeSize(std::uint32_t type) {
    switch (type) {
    case 3:
    case 8:
        return 2;
    case 4:
    case 9:
    case 11:
    case 13:
        return 4;
    case 5:
    case 10:
    case 12:
        return 8;
    default:
        return 1;
    }
}

// The IFDs that may point at a GPS block: the first, and the thumbnail's after it.
std::vector<std::uint32_t> MainIfds(const Tiff& tiff) {
    std::vector<std::uint32_t> ifds;
    std::uint32_t ifd = tiff.U32(4);
    for (int i = 0; i < 2 && ifd != 0 && tiff.In(ifd, 2); ++i) {
        ifds.push_back(ifd);
        const std::uint32_t count = tiff.U16(ifd);
        if (!tiff.In(ifd + 2, 12ull * count + 4))
            break;
        ifd = tiff.U32(ifd + 2 + 12 * count);
    }
    return ifds;
}

// The index of the GPS pointer among the IFD's entries; nothing without one.
std::optional<std::uint32_t> GpsEntry(const Tiff& tiff, std::uint32_t ifd) {
    const std::uint32_t count = tiff.U16(ifd);
    for (std::uint32_t i = 0; i < count && tiff.In(ifd + 2 + 12ull * i, 12); ++i)
        if (tiff.U16(ifd + 2 + 12 * i) == kGpsPointerTag)
            return i;
    return std::nullopt;
}

// A GPS block holds a location unless it is readable and has nothing but its
// version: one that cannot be read is taken to hold one.
bool TiffHoldsLocation(const Tiff& tiff) {
    if (!tiff.Valid())
        return false;
    for (const std::uint32_t ifd : MainIfds(tiff)) {
        const auto entry = GpsEntry(tiff, ifd);
        if (!entry)
            continue;
        const std::uint32_t gps = tiff.U32(ifd + 2 + 12 * *entry + 8);
        if (!tiff.In(gps, 2))
            return true;
        const std::uint32_t count = tiff.U16(gps);
        for (std::uint32_t i = 0; i < count; ++i) {
            if (!tiff.In(gps + 2 + 12ull * i, 12) || tiff.U16(gps + 2 + 12 * i) != kGpsVersionTag)
                return true;
        }
    }
    return false;
}

// Blanks every GPS block (its entries and the values they point at) and takes
// its pointer out of the IFD, whose later entries move up; no other offset of
// the data changes.
void TiffStripLocation(Tiff& tiff) {
    if (!tiff.Valid())
        return;
    for (const std::uint32_t ifd : MainIfds(tiff)) {
        const auto entry = GpsEntry(tiff, ifd);
        if (!entry)
            continue;
        const std::uint32_t at = ifd + 2 + 12 * *entry;
        const std::uint32_t gps = tiff.U32(at + 8);
        if (tiff.In(gps, 2)) {
            const std::uint32_t count = tiff.U16(gps);
            for (std::uint32_t i = 0; i < count && tiff.In(gps + 2 + 12ull * i, 12); ++i) {
                const std::uint32_t field = gps + 2 + 12 * i;
                const std::uint64_t bytes =
                    TypeSize(tiff.U16(field + 2)) * std::uint64_t(tiff.U32(field + 4));
                if (bytes > 4 && tiff.In(tiff.U32(field + 8), bytes))
                    tiff.Zero(tiff.U32(field + 8), static_cast<std::size_t>(bytes));
            }
            const std::uint64_t length = 2 + 12ull * count + 4;
            tiff.Zero(gps, static_cast<std::size_t>(tiff.In(gps, length) ? length : 2));
        }
        const std::uint32_t count = tiff.U16(ifd);
        if (!tiff.In(ifd + 2, 12ull * count + 4))
            continue;                                   // the blanked block tells nothing any more
        const std::uint32_t end = ifd + 2 + 12 * count; // where the next IFD's offset is
        // The entries after it and the next IFD's offset, 12 bytes up.
        tiff.Move(at, at + 12, end + 4 - (at + 12));
        tiff.Zero(end + 4 - 12, 12);
        tiff.Put16(ifd, count - 1);
    }
}

// ------------------------------------------------------------------------ XMP

constexpr char kExifNamespace[] = "http://ns.adobe.com/exif/1.0/";

bool IsNameChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
           c == '-' || c == '.';
}

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// The prefixes bound to the EXIF schema ("exif" whatever the packet says).
std::vector<std::string> ExifPrefixes(const std::string& xmp, std::size_t begin, std::size_t end) {
    std::vector<std::string> prefixes = {"exif"};
    for (std::size_t at = xmp.find("xmlns:", begin); at != std::string::npos && at < end;
         at = xmp.find("xmlns:", at + 6)) {
        std::size_t name = at + 6, stop = name;
        while (stop < end && IsNameChar(xmp[stop]))
            ++stop;
        std::size_t value = stop;
        while (value < end && (IsSpace(xmp[value]) || xmp[value] == '='))
            ++value;
        if (value < end && (xmp[value] == '"' || xmp[value] == '\'') &&
            xmp.compare(value + 1, sizeof kExifNamespace - 1, kExifNamespace) == 0) {
            const std::string prefix = xmp.substr(name, stop - name);
            if (prefix != "exif")
                prefixes.push_back(prefix);
        }
    }
    return prefixes;
}

// A GPS property of the EXIF schema in [begin, end) of the packet: where it
// starts and ends (an attribute with its value, or an element with its
// content), and whether it tells more than the GPS version.
struct XmpProperty {
    std::size_t Start = 0;
    std::size_t End = 0;
    bool Location = false;
};

std::vector<XmpProperty> XmpLocationProperties(const std::string& xmp, std::size_t begin,
                                               std::size_t end) {
    std::vector<XmpProperty> found;
    for (const std::string& prefix : ExifPrefixes(xmp, begin, end)) {
        const std::string name = prefix + ":GPS";
        for (std::size_t at = xmp.find(name, begin); at != std::string::npos && at < end;
             at = xmp.find(name, at + name.size())) {
            if (at == begin)
                continue;
            const char before = xmp[at - 1];
            std::size_t stop = at + name.size();
            while (stop < end && IsNameChar(xmp[stop]))
                ++stop;
            const std::string property =
                xmp.substr(at + prefix.size() + 1, stop - at - prefix.size() - 1);
            XmpProperty p;
            p.Location = property != "GPSVersionID";
            if (IsSpace(before)) { // an attribute: name = "value"
                std::size_t q = stop;
                while (q < end && IsSpace(xmp[q]))
                    ++q;
                if (q >= end || xmp[q] != '=')
                    continue;
                ++q;
                while (q < end && IsSpace(xmp[q]))
                    ++q;
                if (q >= end || (xmp[q] != '"' && xmp[q] != '\''))
                    continue;
                const std::size_t close = xmp.find(xmp[q], q + 1);
                if (close == std::string::npos || close >= end)
                    continue;
                p.Start = at;
                p.End = close + 1;
            } else if (before == '<') { // an element, empty or with its content
                const std::size_t tagEnd = xmp.find('>', stop);
                if (tagEnd == std::string::npos || tagEnd >= end)
                    continue;
                p.Start = at - 1;
                if (xmp[tagEnd - 1] == '/') {
                    p.End = tagEnd + 1;
                } else {
                    const std::string closing = "</" + xmp.substr(at, stop - at);
                    const std::size_t close = xmp.find(closing, tagEnd);
                    const std::size_t closeEnd =
                        close == std::string::npos ? std::string::npos : xmp.find('>', close);
                    if (closeEnd == std::string::npos || closeEnd >= end)
                        continue;
                    p.End = closeEnd + 1;
                }
            } else {
                continue; // a closing tag, or text
            }
            found.push_back(p);
            at = p.End - name.size();
        }
    }
    return found;
}

bool XmpHoldsLocation(const std::string& xmp, std::size_t begin, std::size_t end) {
    for (const XmpProperty& p : XmpLocationProperties(xmp, begin, end))
        if (p.Location)
            return true;
    return false;
}

void XmpStripLocation(std::string& xmp, std::size_t begin, std::size_t end) {
    for (const XmpProperty& p : XmpLocationProperties(xmp, begin, end))
        std::memset(&xmp[p.Start], ' ', p.End - p.Start);
}

// --------------------------------------------------------------- the files

enum class BlockKind {
    Tiff,    // EXIF: TIFF data
    Xmp,     // an XMP packet
    PngText, // a PNG text chunk (tEXt, zTXt, iTXt): XMP or a raw EXIF profile
};

// Where a file keeps a metadata block: its payload's place in the file.
struct Block {
    BlockKind Kind;
    std::uint64_t Offset = 0;
    std::uint64_t Length = 0;
    std::uint64_t ChunkStart = 0; // PNG: where its chunk starts (length, type, data, CRC)
    char Type[5] = {0};           // PNG and WebP: the chunk's type
};

// Reads parts of a file by their place, or of bytes in memory.
class Source {
public:
    explicit Source(std::FILE* file) : file_(file) {
        if (std::fseek(file_, 0, SEEK_END) == 0) {
            const long size = std::ftell(file_);
            size_ = size > 0 ? static_cast<std::uint64_t>(size) : 0;
        }
    }
    explicit Source(const std::string& bytes) : bytes_(&bytes), size_(bytes.size()) {}

    std::uint64_t Size() const { return size_; }
    bool Read(std::uint64_t at, std::uint64_t length, std::string& out) const {
        if (at > size_ || length > size_ - at || length > kMaxBlockBytes)
            return false;
        if (bytes_) {
            out.assign(*bytes_, static_cast<std::size_t>(at), static_cast<std::size_t>(length));
            return true;
        }
        out.resize(static_cast<std::size_t>(length));
        return std::fseek(file_, static_cast<long>(at), SEEK_SET) == 0 &&
               std::fread(out.data(), 1, out.size(), file_) == out.size();
    }

private:
    std::FILE* file_ = nullptr;
    const std::string* bytes_ = nullptr;
    std::uint64_t size_ = 0;
};

std::uint32_t Big32(const std::string& b, std::size_t at) {
    return std::uint32_t(static_cast<unsigned char>(b[at])) << 24 |
           std::uint32_t(static_cast<unsigned char>(b[at + 1])) << 16 |
           std::uint32_t(static_cast<unsigned char>(b[at + 2])) << 8 |
           static_cast<unsigned char>(b[at + 3]);
}

std::uint32_t Little32(const std::string& b, std::size_t at) {
    return std::uint32_t(static_cast<unsigned char>(b[at])) |
           std::uint32_t(static_cast<unsigned char>(b[at + 1])) << 8 |
           std::uint32_t(static_cast<unsigned char>(b[at + 2])) << 16 |
           std::uint32_t(static_cast<unsigned char>(b[at + 3])) << 24;
}

const std::string kExifHeader("Exif\0\0", 6);
const std::string kXmpHeader("http://ns.adobe.com/xap/1.0/\0", 29);
const std::string kExtendedXmpHeader("http://ns.adobe.com/xmp/extension/\0", 35);

// The segments of a JPEG before its picture data.
bool JpegBlocks(const Source& file, std::vector<Block>& blocks) {
    std::string head;
    for (std::uint64_t at = 2;;) {
        if (!file.Read(at, 4, head))
            return true; // ends before the picture data: what there is was seen
        if (static_cast<unsigned char>(head[0]) != 0xFF)
            return false;
        const int marker = static_cast<unsigned char>(head[1]);
        if (marker == 0xFF) {
            ++at;
            continue;
        }
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD8)) {
            at += 2;
            continue;
        }
        if (marker == 0xDA || marker == 0xD9)
            return true;
        const std::uint64_t length = std::uint64_t(static_cast<unsigned char>(head[2])) << 8 |
                                     static_cast<unsigned char>(head[3]);
        if (length < 2)
            return false;
        if (marker == 0xE1) {
            std::string start;
            const std::uint64_t payload = at + 4, size = length - 2;
            file.Read(payload, std::min<std::uint64_t>(size, kExtendedXmpHeader.size() + 40),
                      start);
            if (start.compare(0, kExifHeader.size(), kExifHeader) == 0)
                blocks.push_back({BlockKind::Tiff, payload + 6, size - 6});
            else if (start.compare(0, kXmpHeader.size(), kXmpHeader) == 0)
                blocks.push_back(
                    {BlockKind::Xmp, payload + kXmpHeader.size(), size - kXmpHeader.size()});
            else if (start.compare(0, kExtendedXmpHeader.size(), kExtendedXmpHeader) == 0 &&
                     size >= kExtendedXmpHeader.size() + 40)
                // A piece of a longer packet, after its GUID, length and place.
                blocks.push_back({BlockKind::Xmp, payload + kExtendedXmpHeader.size() + 40,
                                  size - kExtendedXmpHeader.size() - 40});
        }
        at += 2 + length;
    }
}

// The chunks of a PNG, by their lengths, the picture data passed over.
bool PngBlocks(const Source& file, std::vector<Block>& blocks) {
    std::string head;
    for (std::uint64_t at = 8; file.Read(at, 8, head);) {
        const std::uint64_t length = Big32(head, 0);
        const std::string type = head.substr(4, 4);
        Block block{type == "eXIf" ? BlockKind::Tiff : BlockKind::PngText, at + 8, length, at};
        std::memcpy(block.Type, type.data(), 4);
        if (type == "eXIf" || type == "tEXt" || type == "zTXt" || type == "iTXt")
            blocks.push_back(block);
        if (type == "IEND")
            return true;
        at += 12 + length;
    }
    return true;
}

// The chunks of a WebP's RIFF container, padded to an even length.
bool WebpBlocks(const Source& file, std::vector<Block>& blocks) {
    std::string head;
    for (std::uint64_t at = 12; file.Read(at, 8, head);) {
        const std::uint64_t length = Little32(head, 4);
        if (head.compare(0, 4, "EXIF") == 0) {
            std::string start;
            file.Read(at + 8, std::min<std::uint64_t>(length, 6), start);
            const std::uint64_t skip = start == kExifHeader ? 6 : 0;
            blocks.push_back({BlockKind::Tiff, at + 8 + skip, length - skip});
        } else if (head.compare(0, 4, "XMP ") == 0) {
            blocks.push_back({BlockKind::Xmp, at + 8, length});
        }
        at += 8 + length + (length & 1);
    }
    return true;
}

enum class Container { Unknown, Jpeg, Png, Webp };

Container ContainerOf(const Source& file) {
    std::string start;
    if (!file.Read(0, 12, start))
        return Container::Unknown;
    if (static_cast<unsigned char>(start[0]) == 0xFF &&
        static_cast<unsigned char>(start[1]) == 0xD8)
        return Container::Jpeg;
    if (start.compare(0, 8, "\x89PNG\r\n\x1A\n") == 0)
        return Container::Png;
    if (start.compare(0, 4, "RIFF") == 0 && start.compare(8, 4, "WEBP") == 0)
        return Container::Webp;
    return Container::Unknown;
}

bool BlocksOf(const Source& file, Container container, std::vector<Block>& blocks) {
    switch (container) {
    case Container::Jpeg:
        return JpegBlocks(file, blocks);
    case Container::Png:
        return PngBlocks(file, blocks);
    case Container::Webp:
        return WebpBlocks(file, blocks);
    default:
        return true;
    }
}

// zlib data inflated, at most kMaxBlockBytes of it; nothing when damaged.
std::optional<std::string> Inflate(const std::string& data, std::size_t at) {
    z_stream stream{};
    if (inflateInit(&stream) != Z_OK)
        return std::nullopt;
    std::string out;
    char buffer[64 * 1024];
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data() + at));
    stream.avail_in = static_cast<uInt>(data.size() - at);
    int status = Z_OK;
    while (status == Z_OK && out.size() <= kMaxBlockBytes) {
        stream.next_out = reinterpret_cast<Bytef*>(buffer);
        stream.avail_out = sizeof buffer;
        status = inflate(&stream, Z_NO_FLUSH);
        out.append(buffer, sizeof buffer - stream.avail_out);
    }
    inflateEnd(&stream);
    if (status != Z_STREAM_END)
        return std::nullopt;
    return out;
}

std::string Deflate(const std::string& data) {
    uLongf length = compressBound(static_cast<uLong>(data.size()));
    std::string out(length, '\0');
    if (compress2(reinterpret_cast<Bytef*>(out.data()), &length,
                  reinterpret_cast<const Bytef*>(data.data()), static_cast<uLong>(data.size()),
                  Z_BEST_COMPRESSION) != Z_OK)
        return {};
    out.resize(length);
    return out;
}

// A PNG text chunk's keyword and its text, inflated where compressed; for
// iTXt also whether it was compressed and where its text starts.
struct PngText {
    std::string Keyword;
    std::string Text;
    bool Compressed = false;
    std::size_t TextStart = 0; // iTXt: after the language and translated keyword
};

std::optional<PngText> ReadPngText(const std::string& type, const std::string& data) {
    PngText text;
    const std::size_t nul = data.find('\0');
    if (nul == std::string::npos)
        return std::nullopt;
    text.Keyword = data.substr(0, nul);
    if (type == "tEXt") {
        text.Text = data.substr(nul + 1);
        return text;
    }
    if (type == "zTXt") {
        text.Compressed = true;
        auto inflated = nul + 2 <= data.size() ? Inflate(data, nul + 2) : std::nullopt;
        if (!inflated)
            return std::nullopt;
        text.Text = *inflated;
        return text;
    }
    // iTXt: keyword, flag, method, language, translated keyword, text.
    if (nul + 3 > data.size())
        return std::nullopt;
    text.Compressed = data[nul + 1] != 0;
    const std::size_t language = data.find('\0', nul + 3);
    const std::size_t translated =
        language == std::string::npos ? std::string::npos : data.find('\0', language + 1);
    if (translated == std::string::npos)
        return std::nullopt;
    text.TextStart = translated + 1;
    if (!text.Compressed) {
        text.Text = data.substr(text.TextStart);
        return text;
    }
    auto inflated = Inflate(data, text.TextStart);
    if (!inflated)
        return std::nullopt;
    text.Text = *inflated;
    return text;
}

bool IsXmpKeyword(const std::string& keyword) {
    return keyword == "XML:com.adobe.xmp";
}

// "Raw profile type exif" (or APP1): a count and the EXIF block in hexadecimal.
std::optional<std::string> RawExifProfile(const PngText& text) {
    if (text.Keyword != "Raw profile type exif" && text.Keyword != "Raw profile type APP1")
        return std::nullopt;
    std::size_t at = text.Text.find('\n', 1);                         // after the profile's name
    at = at == std::string::npos ? at : text.Text.find('\n', at + 1); // after the count
    if (at == std::string::npos)
        return std::nullopt;
    std::string bytes;
    int high = -1;
    for (std::size_t i = at + 1; i < text.Text.size(); ++i) {
        const char c = text.Text[i];
        const int digit = c >= '0' && c <= '9'   ? c - '0'
                          : c >= 'a' && c <= 'f' ? c - 'a' + 10
                          : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                                 : -1;
        if (digit < 0)
            continue;
        if (high < 0) {
            high = digit;
        } else {
            bytes += static_cast<char>(high << 4 | digit);
            high = -1;
        }
    }
    return bytes.compare(0, kExifHeader.size(), kExifHeader) == 0 ? bytes.substr(6) : bytes;
}

bool PngTextHoldsLocation(const std::string& type, const std::string& data) {
    const auto text = ReadPngText(type, data);
    if (!text)
        return false;
    if (IsXmpKeyword(text->Keyword) ||
        text->Keyword == "Raw profile type xmp") // the packet in hexadecimal: its names still show
        return XmpHoldsLocation(text->Text, 0, text->Text.size());
    if (auto exif = RawExifProfile(*text)) {
        Tiff tiff(*exif, 0, exif->size());
        return TiffHoldsLocation(tiff);
    }
    return false;
}

bool BlockHoldsLocation(const Block& block, std::string& data) {
    switch (block.Kind) {
    case BlockKind::Tiff: {
        Tiff tiff(data, 0, data.size());
        return TiffHoldsLocation(tiff);
    }
    case BlockKind::Xmp:
        return XmpHoldsLocation(data, 0, data.size());
    case BlockKind::PngText:
        return PngTextHoldsLocation(block.Type, data);
    }
    return false;
}

bool HoldsLocationIn(const Source& file, std::string* whyNot) {
    std::vector<Block> blocks;
    if (!BlocksOf(file, ContainerOf(file), blocks)) {
        if (whyNot)
            *whyNot = "the picture's metadata is damaged";
        return false;
    }
    std::string data;
    for (const Block& block : blocks) {
        if (!file.Read(block.Offset, block.Length, data)) {
            if (whyNot)
                *whyNot = "cannot read the picture's metadata";
            return false;
        }
        if (BlockHoldsLocation(block, data))
            return true;
    }
    return false;
}

void PutBig32(std::string& out, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8)
        out += static_cast<char>(value >> shift & 0xFF);
}

std::string PngChunk(const char* type, const std::string& data) {
    std::string chunk;
    PutBig32(chunk, static_cast<std::uint32_t>(data.size()));
    chunk.append(type, 4);
    chunk += data;
    const uLong crc = crc32(crc32(0, nullptr, 0), reinterpret_cast<const Bytef*>(type), 4);
    PutBig32(chunk,
             static_cast<std::uint32_t>(crc32(crc, reinterpret_cast<const Bytef*>(data.data()),
                                              static_cast<uInt>(data.size()))));
    return chunk;
}

// A PNG text chunk without the location: the XMP blanked (put back compressed
// where it was), a raw EXIF profile that holds one dropped (empty).
std::string PngTextWithoutLocation(const Block& block, const std::string& data) {
    const std::string type(block.Type, 4);
    const auto text = ReadPngText(type, data);
    if (!text || !PngTextHoldsLocation(type, data))
        return PngChunk(block.Type, data);
    if (type != "iTXt" || !IsXmpKeyword(text->Keyword))
        return {};
    std::string xmp = text->Text;
    XmpStripLocation(xmp, 0, xmp.size());
    const std::string stored = text->Compressed ? Deflate(xmp) : xmp;
    if (stored.empty() && !xmp.empty())
        return {};
    return PngChunk(block.Type, data.substr(0, text->TextStart) + stored);
}

// The file's bytes without the location, in memory.
bool StripLocation(std::string& bytes, std::string& why) {
    const Source file(bytes);
    const Container container = ContainerOf(file);
    std::vector<Block> blocks;
    if (!BlocksOf(file, container, blocks)) {
        why = "the picture's metadata is damaged";
        return false;
    }
    if (container != Container::Png) {
        // In place, each block keeping its length.
        for (const Block& block : blocks) {
            if (block.Offset + block.Length > bytes.size())
                continue;
            const auto offset = static_cast<std::size_t>(block.Offset);
            const auto length = static_cast<std::size_t>(block.Length);
            // A block without a location stays as it is, byte for byte.
            if (block.Kind == BlockKind::Tiff) {
                Tiff tiff(bytes, offset, length);
                if (TiffHoldsLocation(tiff))
                    TiffStripLocation(tiff);
            } else if (XmpHoldsLocation(bytes, offset, offset + length)) {
                XmpStripLocation(bytes, offset, offset + length);
            }
        }
        return true;
    }
    // A PNG is put together again, its changed chunks with their new CRC.
    std::string out;
    std::uint64_t copied = 0;
    for (const Block& block : blocks) {
        if (block.ChunkStart + 12 + block.Length > bytes.size())
            continue;
        std::string data = bytes.substr(static_cast<std::size_t>(block.Offset),
                                        static_cast<std::size_t>(block.Length));
        std::string chunk;
        if (block.Kind == BlockKind::Tiff) {
            Tiff tiff(data, 0, data.size());
            if (!TiffHoldsLocation(tiff))
                continue;
            TiffStripLocation(tiff);
            chunk = PngChunk(block.Type, data);
        } else {
            if (!PngTextHoldsLocation(std::string(block.Type, 4), data))
                continue;
            chunk = PngTextWithoutLocation(block, data);
        }
        out.append(bytes, static_cast<std::size_t>(copied),
                   static_cast<std::size_t>(block.ChunkStart - copied));
        out += chunk;
        copied = block.ChunkStart + 12 + block.Length;
    }
    out.append(bytes, static_cast<std::size_t>(copied), std::string::npos);
    bytes.swap(out);
    return true;
}

using FileHandle = std::unique_ptr<std::FILE, int (*)(std::FILE*)>;

} // namespace

bool HoldsLocation(const std::string& path, std::string* whyNot) {
    FileHandle file(fileio::OpenFile(path, "rb"), &std::fclose);
    if (!file) {
        if (whyNot)
            *whyNot = "cannot open the picture";
        return false;
    }
    return HoldsLocationIn(Source(file.get()), whyNot);
}

bool BytesHoldLocation(const std::string& bytes) {
    return HoldsLocationIn(Source(bytes), nullptr);
}

std::optional<std::string> BytesWithoutLocation(std::string bytes) {
    std::string why;
    if (!StripLocation(bytes, why))
        return std::nullopt;
    std::string left;
    if (HoldsLocationIn(Source(bytes), &left) || !left.empty())
        return std::nullopt;
    return bytes;
}

std::string CopyWithoutLocation(const std::string& source, const std::string& target) {
    std::string bytes;
    {
        FileHandle in(fileio::OpenFile(source, "rb"), &std::fclose);
        if (!in)
            return "cannot open the picture";
        const Source file(in.get());
        if (file.Size() > kMaxCopyBytes)
            return "the picture is too large to copy";
        bytes.resize(static_cast<std::size_t>(file.Size()));
        if (std::fseek(in.get(), 0, SEEK_SET) != 0 ||
            std::fread(bytes.data(), 1, bytes.size(), in.get()) != bytes.size())
            return "cannot read the picture";
    }
    std::string why;
    if (!StripLocation(bytes, why))
        return why;
    std::string left;
    if (HoldsLocationIn(Source(bytes), &left) || !left.empty())
        return left.empty() ? "the location could not be taken out of the picture" : left;
    FileHandle out(fileio::OpenFile(target, "wb"), &std::fclose);
    bool written = out && std::fwrite(bytes.data(), 1, bytes.size(), out.get()) == bytes.size();
    written = out && std::fclose(out.release()) == 0 && written;
    if (!written) {
        std::error_code ignored;
        std::filesystem::remove(std::filesystem::u8path(target), ignored);
        return "cannot write the copy without the location";
    }
    return {};
}

} // namespace ardok
