#include "OpenFile.h"

#ifdef _WIN32
#include <filesystem>
#endif

namespace ardok::fileio {

std::FILE* OpenFile(const std::string& path, const char* mode) {
#ifdef _WIN32
    const std::wstring widePath = std::filesystem::u8path(path).wstring();
    const std::wstring wideMode(mode, mode + std::char_traits<char>::length(mode));
    return _wfopen(widePath.c_str(), wideMode.c_str());
#else
    return std::fopen(path.c_str(), mode);
#endif
}

} // namespace ardok::fileio
