#pragma once

#include "StoredValue.h"

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace ardok::settings_internal {

// The values of one key as a human-readable UTF-8 text file, one value a line:
//
//   ; HKEY_CURRENT_USER\Software\Brenvale\Ardok Folimar
//   "left"="146"
//   "naslov.naslov"="Moja galerija \"Bled\"\0"
//   "path"=expand:"%HOME%\\pictures"
//   "flags"=hex(4):92,00,00,00
//
// - "text" is a text value (type 1) whose data is the text's bytes followed by
//   one NUL; expand:"text" is the same for expandable text (type 2). Any further
//   NUL shows as \0, so a text saved with its two NULs reads "text\0".
// - hex(T):xx,xx,... holds any other type T (decimal) or a text without its
//   closing NUL, as its exact data bytes; it may be empty.
// - Inside quotes: \\ \" \0 \n \r \t and \xHH stand for a backslash, a quote, NUL,
//   line feed, carriage return, tab and the byte HH. The writer escapes control
//   bytes and bytes that are not valid UTF-8, and keeps UTF-8 letters as they are.
//   The reader takes any other byte literally.
// - Names are quoted the same way and compare without regard to ASCII case; when
//   a name appears twice the later line wins.
// - Blank lines are dropped. Lines starting with ';' or '#' are comments and are
//   kept, except the first line's key comment, which Format writes afresh.
// - A UTF-8 byte-order mark at the start is allowed.
// - A line that follows none of these forms is skipped, and every other line
//   still counts; Format keeps a skipped line as a comment, so nothing the user
//   wrote is lost. Only a file that is not text at all cannot be parsed: one
//   holding a NUL byte, or a line that is no value line and holds control
//   bytes other than tab and carriage return.
// - Nor can a file larger than kMaxFileBytes (also once its skipped lines are
//   kept as comments), or one with a name or value longer than kMaxValueBytes:
//   no settings file the program writes comes near them, and reading one stays
//   quick however often values are read.
class SettingsFile {
public:
    struct Entry {
        std::string Name;
        StoredValue Value;
    };

    static constexpr std::size_t kMaxFileBytes = 4u << 20;
    static constexpr std::size_t kMaxValueBytes = 64u << 10;

    // Nothing when the text is not text at all, or beyond the limits.
    static std::optional<SettingsFile> Parse(std::string_view text);

    // The comment that stands for a skipped line in the written file.
    static constexpr std::string_view kSkippedLineComment = "; not understood: ";

    // The file's text; keyPath goes into the comment on the first line.
    std::string Format(std::string_view keyPath) const;

    const StoredValue* Find(std::string_view name) const;

    // Replaces the value of that name (keeping the stored spelling of the name,
    // as the registry does) or appends a new one.
    void Set(const std::string& name, StoredValue value);

    const std::vector<Entry>& Entries() const { return entries_; }
    // The lines Parse skipped, as they stood.
    const std::vector<std::string>& SkippedLines() const { return skipped_; }

private:
    std::vector<Entry> entries_;
    // Entry positions by ASCII-lower-case name: reading a file stays linear.
    std::unordered_map<std::string, std::size_t> index_;
    std::vector<std::string> comments_;
    std::vector<std::string> skipped_;
};

} // namespace ardok::settings_internal
