#include "ProgramCommands.h"

#include "FailureText.h"
#include "ProgramVersion.h"
#include "StandardOutput.h"
#include "TerminalText.h"

#include <algorithm>

namespace ardok {

namespace {

int UsageError(const std::vector<ProgramCommand>& commands, std::ostream& err,
               const std::string& problem) {
    err << "ardok-folimar: " << TerminalText(problem) << "\n";
    for (const ProgramCommand& command : commands)
        err << (&command == &commands.front() ? "Usage: " : "       ") << command.Usage << "\n";
    err << "Try 'ardok-folimar --help'.\n";
    return 2;
}

// Whatever a command lets escape is told in the user's words, never as the
// library's text for programmers, and fails the command.
int RunCommand(const ProgramCommand& command, int argc, char** argv, std::ostream& err) {
    try {
        return command.Run(argc, argv);
    } catch (...) {
        err << "ardok-folimar: " << TerminalText(fileio::FailureText(std::current_exception()))
            << "\n";
        return 1;
    }
}

} // namespace

std::string ProgramHelpText(const std::vector<ProgramCommand>& commands) {
    std::string text = "Usage:\n";
    std::size_t width = 0;
    for (const ProgramCommand& command : commands)
        width = std::max(width, command.Usage.size());
    for (const ProgramCommand& command : commands) {
        text += "  " + command.Usage;
        text += std::string(width - command.Usage.size() + 2, ' ');
        text += command.Summary + "\n";
    }
    text += "\n"
            "Options:\n"
            "  --help     show this help and exit\n"
            "  --version  show the version and exit\n"
            "\n";
    for (const ProgramCommand& command : commands)
        if (!command.Name.empty())
            text += "'ardok-folimar " + command.Name + " --help' explains the " + command.Name +
                    " command.\n";
    return text;
}

int RunProgramCommands(const std::vector<ProgramCommand>& commands, int argc, char** argv,
                       std::ostream& out, std::ostream& err) {
    const ProgramCommand* unnamed = nullptr;
    for (const ProgramCommand& command : commands)
        if (command.Name.empty())
            unnamed = &command;

    if (argc < 2) {
        if (!unnamed)
            return UsageError(commands, err, "a command is needed");
        return RunCommand(*unnamed, 0, argv + argc, err);
    }
    const std::string first = argv[1];
    if (first == "--help" || first == "-h")
        return PrintAndCheck(out, err, ProgramHelpText(commands), 0);
    if (first == "--version")
        return PrintAndCheck(out, err, std::string("ardok-folimar ") + kProgramVersion + "\n", 0);
    for (const ProgramCommand& command : commands)
        if (!command.Name.empty() && command.Name == first)
            return RunCommand(command, argc - 2, argv + 2, err);
    if (!first.empty() && first[0] == '-')
        return UsageError(commands, err, "unknown option '" + first + "'");
    return UsageError(commands, err, "unknown command '" + first + "'");
}

} // namespace ardok
