#include "CreateCommand.h"
#include "ProgramCommands.h"

#include <iostream>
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

int main(int argc, char** argv) {
    // One row per way of starting the program; the row without a name is the
    // start without a command word.
    const std::vector<ardok::ProgramCommand> commands = {
        {"", "ardok-folimar", "open the window",
         [argc, argv](int, char**) {
#if defined(ARDOK_WINDOW_MODULE)
             return ardok::RunWindowModule(argc, argv, std::cerr);
#elif defined(ARDOK_WITH_GUI)
             return ardok::RunDesktopProgram(argc, argv);
#else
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
    return ardok::RunProgramCommands(commands, argc, argv, std::cout, std::cerr);
}
