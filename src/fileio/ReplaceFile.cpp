#include "ReplaceFile.h"

#include "ReplaceContent.h"

namespace ardok::fileio {

std::error_code ReplaceFile(const std::string& path, std::string_view bytes,
                            ReplaceOptions options) {
    return internal::ReplaceWithContent(path, {bytes, nullptr}, options);
}

std::error_code ReplaceFileWithCopy(const std::string& path, const std::string& sourcePath,
                                    ReplaceOptions options) {
    return internal::ReplaceWithContent(path, {{}, &sourcePath}, options);
}

} // namespace ardok::fileio
