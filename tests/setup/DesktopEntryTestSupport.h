#pragma once

#include <array>
#include <cstdio>
#include <map>
#include <sstream>
#include <string>

namespace ardok::test {

// The value of each key of a desktop entry's lines, unescaped as a reader does.
inline std::map<std::string, std::string> DesktopEntryKeys(const std::string& text) {
    std::map<std::string, std::string> keys;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        const auto equals = line.find('=');
        if (equals == std::string::npos)
            continue;
        std::string value;
        for (std::size_t i = equals + 1; i < line.size(); ++i) {
            if (line[i] == '\\' && i + 1 < line.size()) {
                const char next = line[++i];
                value += next == 's'   ? ' '
                         : next == 'n' ? '\n'
                         : next == 't' ? '\t'
                         : next == 'r' ? '\r'
                                       : next;
            } else {
                value += line[i];
            }
        }
        keys[line.substr(0, equals)] = value;
    }
    return keys;
}

// The program an unescaped Exec value starts, read by the Exec quoting rules.
inline std::string ExecProgram(const std::string& exec) {
    std::string program;
    std::size_t i = 0;
    const bool quoted = !exec.empty() && exec[0] == '"';
    if (quoted)
        ++i;
    for (; i < exec.size(); ++i) {
        const char c = exec[i];
        if (quoted && c == '"')
            break;
        if (!quoted && c == ' ')
            break;
        if (quoted && c == '\\' && i + 1 < exec.size())
            program += exec[++i];
        else if (c == '%' && i + 1 < exec.size() && exec[i + 1] == '%')
            program += exec[++i];
        else
            program += c;
    }
    return program;
}

// desktop-file-validate's exit status and what it printed.
inline std::pair<int, std::string> ValidateDesktopEntry(const std::string& path) {
    const std::string command = "desktop-file-validate '" + path + "' 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr)
        return {-1, "cannot run desktop-file-validate"};
    std::string output;
    std::array<char, 512> buffer{};
    while (std::fgets(buffer.data(), buffer.size(), pipe) != nullptr)
        output += buffer.data();
    const int status = pclose(pipe);
    return {status, output};
}

} // namespace ardok::test
