#include "DesktopEntry.h"

#include <cstring>

namespace ardok {

std::string QuoteExecArgument(const std::string& argument) {
    constexpr const char* kReserved = " \t\n\"'\\><~|&;$*?#()`";
    bool needsQuotes = argument.empty();
    for (char c : argument)
        if (c != '\0' && std::strchr(kReserved, c) != nullptr)
            needsQuotes = true;

    std::string quoted;
    if (needsQuotes)
        quoted += '"';
    for (char c : argument) {
        if (needsQuotes && (c == '"' || c == '`' || c == '$' || c == '\\'))
            quoted += '\\';
        if (c == '%')
            quoted += '%';
        quoted += c;
    }
    if (needsQuotes)
        quoted += '"';
    return quoted;
}

std::string EscapeDesktopString(const std::string& value) {
    std::string escaped;
    for (char c : value) {
        switch (c) {
        case '\\':
            escaped += "\\\\";
            break;
        case '\n':
            escaped += "\\n";
            break;
        case '\t':
            escaped += "\\t";
            break;
        case '\r':
            escaped += "\\r";
            break;
        default:
            escaped += c;
        }
    }
    return escaped;
}

std::string DesktopEntryText(const DesktopEntry& entry) {
    std::string text = "[Desktop Entry]\n"
                       "Type=Application\n"
                       "Version=1.4\n";
    text += "Name=" + EscapeDesktopString(entry.Name) + "\n";
    text += "GenericName=Web Gallery Maker\n";
    if (!entry.Comment.empty())
        text += "Comment=" + EscapeDesktopString(entry.Comment) + "\n";
    text += "Exec=" + EscapeDesktopString(QuoteExecArgument(entry.Program)) + "\n";
    if (!entry.WorkingFolder.empty())
        text += "Path=" + EscapeDesktopString(entry.WorkingFolder) + "\n";
    if (!entry.Icon.empty())
        text += "Icon=" + EscapeDesktopString(entry.Icon) + "\n";
    text += "Terminal=false\n"
            "Categories=Graphics;Photography;\n"
            "Keywords=gallery;photo;HTML;web;\n";
    return text;
}

} // namespace ardok
