#pragma once

#include <string>

namespace ardok {

// What a menu entry for the program says, by the freedesktop Desktop Entry rules.
struct DesktopEntry {
    std::string Name;
    std::string Comment;
    std::string Program;       // full path of the program file to start
    std::string WorkingFolder; // empty: none
    std::string Icon;          // icon theme name or full path
};

// The file text of a desktop entry for one application.
std::string DesktopEntryText(const DesktopEntry& entry);

// One argument of an Exec line: quoted with double quotes when it holds a
// reserved character, with ", `, $ and \ escaped inside the quotes, and "%"
// doubled. The result still needs the string escapes of the file format.
std::string QuoteExecArgument(const std::string& argument);

// A string value escaped for the file: backslash, newline, tab and carriage return.
std::string EscapeDesktopString(const std::string& value);

} // namespace ardok
