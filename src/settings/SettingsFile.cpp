#include "SettingsFile.h"

#include "AsciiCase.h"

#include <cstdint>
#include <limits>

namespace ardok::settings_internal {

namespace {

const char kHexDigits[] = "0123456789abcdef";

int HexValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Length of the valid UTF-8 sequence starting at s[i], or 0.
std::size_t Utf8SequenceLength(std::string_view s, std::size_t i) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char lead = byte(i);
    std::size_t length;
    std::uint32_t min;
    std::uint32_t cp;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        min = 0x80;
        cp = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        min = 0x800;
        cp = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        min = 0x10000;
        cp = lead & 0x07;
    } else {
        return 0;
    }
    if (i + length > s.size())
        return 0;
    for (std::size_t k = 1; k < length; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80)
            return 0;
        cp = (cp << 6) | (byte(i + k) & 0x3F);
    }
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        return 0;
    return length;
}

void AppendQuoted(std::string& out, std::string_view bytes) {
    out += '"';
    for (std::size_t i = 0; i < bytes.size();) {
        const char c = bytes[i];
        const auto u = static_cast<unsigned char>(c);
        if (u >= 0x80) {
            if (const std::size_t n = Utf8SequenceLength(bytes, i)) {
                out.append(bytes.substr(i, n));
                i += n;
                continue;
            }
        }
        switch (c) {
        case '\\':
            out += "\\\\";
            break;
        case '"':
            out += "\\\"";
            break;
        case '\0':
            out += "\\0";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            if (u < 0x20 || u >= 0x7F) {
                out += "\\x";
                out += kHexDigits[u >> 4];
                out += kHexDigits[u & 0x0F];
            } else {
                out += c;
            }
        }
        ++i;
    }
    out += '"';
}

// Reads the line of one file through a cursor; every step fails on a mismatch.
class LineReader {
public:
    explicit LineReader(std::string_view line) : line_(line) {}

    void SkipBlanks() {
        while (pos_ < line_.size() && (line_[pos_] == ' ' || line_[pos_] == '\t'))
            ++pos_;
    }
    bool AtEnd() const { return pos_ == line_.size(); }
    bool Peek(char c) const { return pos_ < line_.size() && line_[pos_] == c; }

    bool Take(std::string_view word) {
        if (line_.substr(pos_, word.size()) != word)
            return false;
        pos_ += word.size();
        return true;
    }

    bool Quoted(std::string& out) {
        if (!Take("\""))
            return false;
        while (pos_ < line_.size()) {
            const char c = line_[pos_++];
            if (c == '"')
                return true;
            if (c != '\\') {
                out += c;
                continue;
            }
            if (pos_ >= line_.size())
                return false;
            switch (line_[pos_++]) {
            case '\\':
                out += '\\';
                break;
            case '"':
                out += '"';
                break;
            case '0':
                out += '\0';
                break;
            case 'n':
                out += '\n';
                break;
            case 'r':
                out += '\r';
                break;
            case 't':
                out += '\t';
                break;
            case 'x':
                if (!HexByte(out))
                    return false;
                break;
            default:
                return false;
            }
        }
        return false;
    }

    bool Number(std::uint32_t& out) {
        std::uint64_t value = 0;
        const std::size_t start = pos_;
        while (pos_ < line_.size() && line_[pos_] >= '0' && line_[pos_] <= '9') {
            value = value * 10 + static_cast<std::uint64_t>(line_[pos_++] - '0');
            if (value > std::numeric_limits<std::uint32_t>::max())
                return false;
        }
        out = static_cast<std::uint32_t>(value);
        return pos_ > start;
    }

    // Two hex digits at the current place, appended as one byte.
    bool HexByte(std::string& out) {
        if (pos_ + 2 > line_.size())
            return false;
        const int high = HexValue(line_[pos_]);
        const int low = HexValue(line_[pos_ + 1]);
        if (high < 0 || low < 0)
            return false;
        out += static_cast<char>(high * 16 + low);
        pos_ += 2;
        return true;
    }

    // Comma-separated pairs of hex digits, blanks allowed around them.
    bool HexBytes(std::string& out) {
        SkipBlanks();
        if (AtEnd())
            return true;
        for (;;) {
            SkipBlanks();
            if (!HexByte(out))
                return false;
            SkipBlanks();
            if (AtEnd())
                return true;
            if (!Take(","))
                return false;
        }
    }

private:
    std::string_view line_;
    std::size_t pos_ = 0;
};

bool ParseValueLine(std::string_view line, SettingsFile::Entry& entry) {
    LineReader reader(line);
    if (!reader.Quoted(entry.Name))
        return false;
    reader.SkipBlanks();
    if (!reader.Take("="))
        return false;
    reader.SkipBlanks();
    if (reader.Take("hex(")) {
        if (!reader.Number(entry.Value.Type) || !reader.Take("):"))
            return false;
        return reader.HexBytes(entry.Value.Data);
    }
    entry.Value.Type = reader.Take("expand:") ? kTypeExpandText : kTypeText;
    if (!reader.Quoted(entry.Value.Data))
        return false;
    entry.Value.Data += '\0';
    reader.SkipBlanks();
    return reader.AtEnd();
}

// Control bytes other than tab, line feed and carriage return.
bool HoldsControlBytes(std::string_view text) {
    for (const char c : text) {
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 && c != '\t' && c != '\n' && c != '\r')
            return true;
    }
    return false;
}

std::string LowerName(std::string_view name) {
    std::string lower(name);
    for (char& c : lower)
        c = AsciiLower(c);
    return lower;
}

const char kKeyComment[] = "; HKEY_CURRENT_USER\\";

} // namespace

std::optional<SettingsFile> SettingsFile::Parse(std::string_view text) {
    if (text.size() > kMaxFileBytes || text.find('\0') != std::string_view::npos)
        return std::nullopt;
    // What the file grows to when it is written again, its skipped lines kept.
    std::size_t formattedBytes = text.size();
    constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
    if (text.substr(0, kByteOrderMark.size()) == kByteOrderMark)
        text.remove_prefix(kByteOrderMark.size());
    SettingsFile file;
    bool first = true;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        while (!line.empty() && (line.front() == ' ' || line.front() == '\t'))
            line.remove_prefix(1);
        const bool firstLine = first;
        first = false;
        if (line.empty())
            continue;
        if (line.front() == ';' || line.front() == '#') {
            if (!(firstLine && line.substr(0, sizeof kKeyComment - 1) == kKeyComment))
                file.comments_.emplace_back(line);
            continue;
        }
        Entry entry;
        if (!ParseValueLine(line, entry)) {
            // Quoted values may hold control bytes; a line that is not a value
            // line and holds them is no text a person wrote.
            if (HoldsControlBytes(line))
                return std::nullopt;
            formattedBytes += kSkippedLineComment.size();
            if (formattedBytes > kMaxFileBytes)
                return std::nullopt;
            file.skipped_.emplace_back(line);
            file.comments_.push_back(std::string(kSkippedLineComment) + std::string(line));
            continue;
        }
        if (entry.Name.size() > kMaxValueBytes || entry.Value.Data.size() > kMaxValueBytes)
            return std::nullopt;
        file.Set(entry.Name, std::move(entry.Value));
    }
    return file;
}

std::string SettingsFile::Format(std::string_view keyPath) const {
    std::string out = "; HKEY_CURRENT_USER\\";
    for (const char c : keyPath) {
        const auto u = static_cast<unsigned char>(c);
        out += (u < 0x20 || u == 0x7F) ? '?' : c;
    }
    out += '\n';
    for (const std::string& comment : comments_)
        out += comment + '\n';
    for (const Entry& entry : entries_) {
        AppendQuoted(out, entry.Name);
        out += '=';
        const std::string& data = entry.Value.Data;
        if (entry.Value.IsText() && !data.empty() && data.back() == '\0') {
            if (entry.Value.Type == kTypeExpandText)
                out += "expand:";
            AppendQuoted(out, std::string_view(data).substr(0, data.size() - 1));
        } else {
            out += "hex(" + std::to_string(entry.Value.Type) + "):";
            for (std::size_t i = 0; i < data.size(); ++i) {
                const auto u = static_cast<unsigned char>(data[i]);
                if (i > 0)
                    out += ',';
                out += kHexDigits[u >> 4];
                out += kHexDigits[u & 0x0F];
            }
        }
        out += '\n';
    }
    return out;
}

const StoredValue* SettingsFile::Find(std::string_view name) const {
    const auto found = index_.find(LowerName(name));
    return found == index_.end() ? nullptr : &entries_[found->second].Value;
}

void SettingsFile::Set(const std::string& name, StoredValue value) {
    const auto [place, added] = index_.emplace(LowerName(name), entries_.size());
    if (!added) {
        entries_[place->second].Value = std::move(value);
        return;
    }
    entries_.push_back(Entry{name, std::move(value)});
}

} // namespace ardok::settings_internal
