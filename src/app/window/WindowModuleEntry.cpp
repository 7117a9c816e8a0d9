// The one function the window file offers the program file.
#include "DesktopProgram.h"

extern "C" __attribute__((visibility("default"))) int ardok_run_desktop_program(int argc,
                                                                                char** argv) {
    return ardok::RunDesktopProgram(argc, argv);
}
