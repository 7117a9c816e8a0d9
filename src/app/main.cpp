#include "CreateCommand.h"

#include <cstring>
#include <iostream>

#ifdef ARDOK_WITH_GUI
#include "DesktopProgram.h"
#endif
#ifdef ARDOK_WITH_UPLOAD
#include "UploadCommand.h"

#include <QCoreApplication>
#endif

int main(int argc, char** argv) {
    if (argc > 1 && std::strcmp(argv[1], "create") == 0) {
        return ardok::RunCreateCommand(argc - 2, argv + 2, std::cout, std::cerr);
    }
#ifdef ARDOK_WITH_UPLOAD
    if (argc > 1 && std::strcmp(argv[1], "upload") == 0) {
        QCoreApplication application(argc, argv); // an event loop, no display
        return ardok::RunUploadCommand(argc - 2, argv + 2, std::cout, std::cerr);
    }
#endif
#ifdef ARDOK_WITH_GUI
    return ardok::RunDesktopProgram(argc, argv);
#else
    std::cerr
        << "ardok-folimar: this build has no desktop program; try 'ardok-folimar create --help'\n";
    return 2;
#endif
}
