#include "WindowModule.h"

#include <dlfcn.h>

#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace ardok {

namespace {

std::string ProgramFolder() {
    std::error_code error;
    const fs::path program = fs::read_symlink("/proc/self/exe", error);
    return error ? std::string() : program.parent_path().string();
}

} // namespace

std::string WindowModulePath(const std::string& programFolder) {
    const fs::path folder = programFolder.empty() ? fs::path(".") : fs::path(programFolder);
    const fs::path beside = folder / kWindowModuleName;
    std::error_code error;
    if (fs::is_regular_file(beside, error))
        return beside.string();
    const fs::path installed =
        (folder / ".." / "lib" / "ardok-folimar" / kWindowModuleName).lexically_normal();
    if (fs::is_regular_file(installed, error))
        return installed.string();
    return beside.string();
}

int RunWindowModule(int argc, char** argv, std::ostream& err) {
    const std::string path = WindowModulePath(ProgramFolder());
    // Loaded once and never unloaded: the window's libraries stay until the end.
    void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!module) {
        const char* why = dlerror();
        err << "ardok-folimar: cannot load the window (" << (why ? why : path.c_str())
            << "); 'ardok-folimar create' makes a gallery without it\n";
        return 2;
    }
    using Entry = int (*)(int, char**);
    auto entry = reinterpret_cast<Entry>(dlsym(module, kWindowModuleEntry));
    if (!entry) {
        err << "ardok-folimar: " << path << " is not this program's window file\n";
        return 2;
    }
    return entry(argc, argv);
}

} // namespace ardok
