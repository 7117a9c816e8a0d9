#include "SetupPaths.h"

#include "PathSeparators.h"

#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace ardok {

namespace {

#ifdef _WIN32
constexpr char kSeparator = '\\';
#else
constexpr char kSeparator = '/';
#endif

} // namespace

std::string PathInFolder(const std::string& folder, const std::string& name) {
    if (folder.empty() || fileio::IsPathSeparator(folder.back()))
        return folder + name;
    return folder + kSeparator + name;
}

std::string TargetFolderFor(const std::string& folder, const std::string& setupName) {
    return PathInFolder(folder, setupName);
}

std::string FolderOf(const std::string& path) {
    std::size_t end = path.size();
    while (end > 0 && !fileio::IsPathSeparator(path[end - 1]))
        --end;
    if (end == 0)
        return {};
    // Keep the separator of a root ("/", "C:\"), drop any other trailing one.
    if (end == 1 || (end == 3 && path[1] == ':'))
        return path.substr(0, end);
    return path.substr(0, end - 1);
}

std::string FileNameOf(const std::string& path) {
    std::size_t start = path.size();
    while (start > 0 && !fileio::IsPathSeparator(path[start - 1]))
        --start;
    return path.substr(start);
}

std::vector<std::string> SetupFileNames(const std::string& programFileName) {
    std::vector<std::string> names = {"file_id.diz", "readme.txt", "qz_eng.hlp", "qz_slo.hlp",
                                      "qz_deu.hlp"};
#ifdef ARDOK_WINDOW_FILE
    names.push_back(ARDOK_WINDOW_FILE);
#endif
#ifdef _WIN32
    // The console form beside the window program: "ardok-folimar.com" for
    // "ardok-folimar.exe".
    const std::string::size_type dot = programFileName.rfind('.');
    names.push_back(programFileName.substr(0, dot) + ".com");
#endif
    names.push_back(programFileName);
    return names;
}

std::string DataFolderFor(const std::string& programFolder) {
    return PathInFolder(PathInFolder(PathInFolder(programFolder, ".."), "share"), "ardok-folimar");
}

std::string FindProgramFile(const std::string& programFolder, const std::string& fileName) {
    const std::string beside = PathInFolder(programFolder, fileName);
    std::error_code error;
    if (fs::is_regular_file(fs::u8path(beside), error))
        return beside;
    // The window's file of an installed package lies with its libraries.
    const std::string installedFolder =
        PathInFolder(PathInFolder(PathInFolder(programFolder, ".."), "lib"), "ardok-folimar");
    for (const std::string& folder : {DataFolderFor(programFolder), installedFolder}) {
        const std::string shared = PathInFolder(folder, fileName);
        if (fs::is_regular_file(fs::u8path(shared), error)) {
            // Without the ".." of the relative way there.
            const fs::path resolved = fs::weakly_canonical(fs::u8path(shared), error);
            return error ? shared : resolved.u8string();
        }
    }
    return beside;
}

} // namespace ardok
