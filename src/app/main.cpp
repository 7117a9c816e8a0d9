#include "CreateCommand.h"
#include "ProgramCommands.h"

#include <iostream>
#include <string>
#include <vector>

#if defined(ARDOK_WINDOW_MODULE)
#include "WindowModule.h"
#elif defined(ARDOK_WITH_GUI)
#include "DesktopProgram.h"
#endif
#ifdef ARDOK_WITH_UPLOAD
#include "CheckCommand.h"
#include "PublishCommand.h"
#include "UploadCommand.h"

#include <QCoreApplication>
#endif
#ifdef _WIN32
#include "WindowsConsole.h"
#endif

int main(int argc, char** argv) {
    // The commands read their words in UTF-8. Qt takes the program's own argc and
    // argv: on Windows it reads the wide command line itself when they are unchanged.
    std::vector<char*> words(argv, argv + argc);
#ifdef _WIN32
    std::vector<std::string> arguments = ardok::Utf8Arguments();
    if (!arguments.empty()) {
        words.clear();
        for (std::string& argument : arguments)
            words.push_back(argument.data());
    }
    if (words.size() > 1)
        ardok::UseParentConsole();
    const ardok::Utf8Console console;
#endif
    words.push_back(nullptr);

    // One row per way of starting the program; the row without a name is the
    // start without a command word.
    const std::vector<ardok::ProgramCommand> commands = {
        {"", "ardok-folimar", "open the window",
         [argc, argv](int, char**) {
#if defined(ARDOK_WINDOW_MODULE)
             return ardok::RunWindowModule(argc, argv, std::cerr);
#elif defined(ARDOK_WITH_GUI)
             return ardok::RunDesktopProgram(argc, argv);
#elif defined(ARDOK_WINDOW_PROGRAM_BESIDE)
             // The console form on Windows: the window is ardok-folimar.exe's.
             (void)argc, (void)argv;
             return ardok::StartWindowProgramBeside(std::cerr);
#else
             (void)argc, (void)argv;
             std::cerr << "ardok-folimar: this build has no window; try 'ardok-folimar "
                          "create --help'\n";
             return 2;
#endif
         }},
        {"create", "ardok-folimar create [OPTIONS] FOLDER [PICTURE ...]",
         "write a gallery into FOLDER without a window",
         [](int count, char** words) {
             return ardok::RunCreateCommand(count, words, std::cout, std::cerr);
         }},
#ifdef ARDOK_WITH_UPLOAD
        {"upload", "ardok-folimar upload --host HOST[:PORT] --user USER [OPTIONS] FILE|FOLDER...",
         "send files and folders to an FTP server",
         [argc, argv](int count, char** words) mutable {
             QCoreApplication application(argc, argv); // an event loop, no display
             return ardok::RunUploadCommand(count, words, std::cout, std::cerr);
         }},
        {"publish", "ardok-folimar publish --host HOST[:PORT] --user USER [OPTIONS] FOLDER",
         "send what changed in a gallery folder, visitors never seeing half of it",
         [argc, argv](int count, char** words) mutable {
             QCoreApplication application(argc, argv); // an event loop, no display
             return ardok::RunPublishCommand(count, words, std::cout, std::cerr);
         }},
        {"check", "ardok-folimar check URL [--folder FOLDER]",
         "check a published gallery as its visitors get it",
         [argc, argv](int count, char** words) mutable {
             QCoreApplication application(argc, argv); // an event loop, no display
             return ardok::RunCheckCommand(count, words, std::cout, std::cerr);
         }},
#endif
    };
    const int code = ardok::RunProgramCommands(commands, static_cast<int>(words.size()) - 1,
                                               words.data(), std::cout, std::cerr);
    std::cout.flush();
    return code;
}
