#include "PageNaming.h"

namespace ardok {

std::string PageNumber(int k, int count) {
    std::string number = std::to_string(k);
    if (count >= 10 && k >= 0 && k <= 9)
        number.insert(number.begin(), '0');
    return number;
}

std::string PicturePageFileName(const std::string& baseName, int k, int count) {
    return baseName + PageNumber(k, count) + ".html";
}

std::string IndexPageFileName(const std::string& baseName) {
    return baseName + ".html";
}

std::uint64_t SizeKB(std::uint64_t bytes) {
    const std::uint64_t whole = bytes / 1024;
    const std::uint64_t rest = bytes % 1024;
    if (rest > 512)
        return whole + 1;
    if (rest == 512)
        return whole + (whole & 1u); // an exact half goes to the even neighbour
    return whole;
}

bool IsUsableBaseName(const std::string& baseName) {
    if (baseName.empty() || baseName == "." || baseName == "..")
        return false;
#ifdef _WIN32
    return baseName.find_first_of("/\\") == std::string::npos;
#else
    return baseName.find('/') == std::string::npos;
#endif
}

} // namespace ardok
