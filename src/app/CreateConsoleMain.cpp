// ardok-folimar-create.exe: the command line's create as a Windows console
// program. It takes what follows "ardok-folimar create" on Linux: the same
// options, texts and exit codes.
#include "CreateCommand.h"

#include <climits>
#include <iostream>
#include <string>
#include <vector>
#include <windows.h>

#include <shellapi.h> // after windows.h, which it needs

namespace {

std::string WideToUtf8(const wchar_t* wide) {
    const int size = WideCharToMultiByte(CP_UTF8, 0, wide, -1, nullptr, 0, nullptr, nullptr);
    if (size <= 1)
        return {};
    std::string text(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide, -1, text.data(), size, nullptr, nullptr);
    text.pop_back(); // the terminating NUL
    return text;
}

// The arguments in UTF-8, the program's own text form. The narrow argv of a
// Windows program is in the ANSI code page and loses every other character.
std::vector<std::string> Utf8Arguments() {
    int count = 0;
    wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
    std::vector<std::string> arguments;
    if (!wide)
        return arguments;
    for (int i = 0; i < count; ++i)
        arguments.push_back(WideToUtf8(wide[i]));
    LocalFree(wide);
    return arguments;
}

// A console shows the program's UTF-8 output as it is meant while it runs;
// pipes and files get the bytes unchanged either way.
class Utf8Console {
public:
    Utf8Console() : previous_(GetConsoleOutputCP()) {
        if (previous_ != 0)
            SetConsoleOutputCP(CP_UTF8);
    }
    ~Utf8Console() {
        if (previous_ != 0)
            SetConsoleOutputCP(previous_);
    }
    Utf8Console(const Utf8Console&) = delete;
    Utf8Console& operator=(const Utf8Console&) = delete;

private:
    UINT previous_;
};

} // namespace

int main() {
    std::vector<std::string> arguments = Utf8Arguments();
    if (arguments.empty())
        arguments.emplace_back("ardok-folimar-create");
    std::vector<char*> argv;
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);

    const Utf8Console console;
    const int code = ardok::RunCreateCommand(static_cast<int>(arguments.size()) - 1,
                                             argv.data() + 1, std::cout, std::cerr);
    std::cout.flush();
    return code;
}
