#include "PhotoCaption.h"

#include "Utf8Decoding.h"

#include <cctype>
#include <cstring>

namespace ardok {

namespace {

void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

bool IsWellFormedUtf8(const std::string& text) {
    char32_t c = 0;
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t length = DecodeUtf8(text, i, c);
        if (length == 0)
            return false;
        i += length;
    }
    return true;
}

// Control characters (C0, DEL, C1) and the Unicode line and paragraph separators.
bool IsBreakOrControl(char32_t c) {
    return c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0x2028 || c == 0x2029;
}

// The first count letters of a and b are the same but for their case (ASCII).
bool SameIgnoringCase(const char* a, const char* b, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i)
        if (std::toupper(static_cast<unsigned char>(a[i])) !=
            std::toupper(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

bool EqualsIgnoringCase(const std::string& a, const char* b) {
    return a.size() == std::strlen(b) && SameIgnoringCase(a.data(), b, a.size());
}

// Texts cameras put into every photo they take, which describe nothing.
bool IsCameraBoilerplate(const std::string& text) {
    static const char* const kFixed[] = {
        "OLYMPUS DIGITAL CAMERA",
        "SONY DSC",
        "DIGITAL CAMERA",
        "KONICA MINOLTA DIGITAL CAMERA",
        "MINOLTA DIGITAL CAMERA",
        "SAMSUNG CAMERA PICTURES",
        "default",
    };
    for (const char* fixed : kFixed)
        if (EqualsIgnoringCase(text, fixed))
            return true;
    return false;
}

// Reads exactly count digits at text[pos].
bool Digits(const std::string& text, std::size_t pos, std::size_t count, int& value) {
    if (pos + count > text.size())
        return false;
    value = 0;
    for (std::size_t i = pos; i < pos + count; ++i) {
        if (!std::isdigit(static_cast<unsigned char>(text[i])))
            return false;
        value = value * 10 + (text[i] - '0');
    }
    return true;
}

int DaysInMonth(int year, int month) {
    static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : kDays[month - 1];
}

std::string Padded(int value, std::size_t width) {
    std::string digits = std::to_string(value);
    if (digits.size() < width)
        digits.insert(0, width - digits.size(), '0');
    return digits;
}

} // namespace

bool TagIsOfLanguage(const std::string& tag, const std::string& language) {
    return !language.empty() && tag.size() >= language.size() &&
           (tag.size() == language.size() || tag[language.size()] == '-') &&
           SameIgnoringCase(tag.data(), language.data(), language.size());
}

std::string CleanDescription(const std::string& stored) {
    std::string text;
    if (IsWellFormedUtf8(stored)) {
        text = stored;
    } else {
        for (const char c : stored)
            AppendUtf8(text, static_cast<unsigned char>(c));
    }
    std::string out;
    out.reserve(text.size());
    bool blank = false;
    char32_t c = 0;
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t length = DecodeUtf8(text, i, c);
        if (IsBreakOrControl(c) || c == ' ') {
            blank = true;
        } else {
            if (blank && !out.empty())
                out += ' ';
            blank = false;
            out.append(text, i, length);
        }
        i += length;
    }
    return IsCameraBoilerplate(out) ? std::string() : out;
}

bool ParseDateTaken(const std::string& stored, PhotoCaption& caption) {
    std::size_t start = 0;
    while (start < stored.size() && stored[start] == ' ')
        ++start;
    const std::string text = stored.substr(start);
    int year = 0, month = 0, day = 0;
    std::size_t timeAt = 0;
    if (Digits(text, 0, 4, year) && text.size() >= 10 && (text[4] == ':' || text[4] == '-') &&
        text[7] == text[4] && Digits(text, 5, 2, month) && Digits(text, 8, 2, day)) {
        timeAt = 10;
    } else if (Digits(text, 0, 4, year) && Digits(text, 4, 2, month) && Digits(text, 6, 2, day) &&
               (text.size() == 8 || !std::isdigit(static_cast<unsigned char>(text[8])))) {
        timeAt = 8;
    } else {
        return false;
    }
    if (year < 1 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month))
        return false;
    caption.Year = year;
    caption.Month = month;
    caption.Day = day;
    caption.Hour = caption.Minute = caption.Second = -1;
    int hour = 0, minute = 0, second = 0;
    if (timeAt == 10 && text.size() >= 19 && (text[10] == ' ' || text[10] == 'T') &&
        Digits(text, 11, 2, hour) && text[13] == ':' && Digits(text, 14, 2, minute) &&
        text[16] == ':' && Digits(text, 17, 2, second) && hour < 24 && minute < 60 && second < 60) {
        caption.Hour = hour;
        caption.Minute = minute;
        caption.Second = second;
    }
    return true;
}

std::string FormatDateTaken(const PhotoCaption& caption, const std::string& pattern) {
    if (!caption.HasDate())
        return {};
    std::string out;
    for (std::size_t i = 0; i < pattern.size();) {
        if (pattern.compare(i, 4, "YYYY") == 0) {
            out += Padded(caption.Year, 4);
            i += 4;
        } else if (pattern.compare(i, 2, "MM") == 0) {
            out += Padded(caption.Month, 2);
            i += 2;
        } else if (pattern.compare(i, 2, "DD") == 0) {
            out += Padded(caption.Day, 2);
            i += 2;
        } else if (pattern[i] == 'M') {
            out += std::to_string(caption.Month);
            ++i;
        } else if (pattern[i] == 'D') {
            out += std::to_string(caption.Day);
            ++i;
        } else {
            out += pattern[i++];
        }
    }
    return out;
}

std::string MachineDateTaken(const PhotoCaption& caption) {
    if (!caption.HasDate())
        return {};
    std::string out =
        Padded(caption.Year, 4) + "-" + Padded(caption.Month, 2) + "-" + Padded(caption.Day, 2);
    if (caption.Hour >= 0)
        out += "T" + Padded(caption.Hour, 2) + ":" + Padded(caption.Minute, 2) + ":" +
               Padded(caption.Second, 2);
    return out;
}

} // namespace ardok
