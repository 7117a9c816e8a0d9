#include "StandardOutput.h"

#include <cerrno>
#include <system_error>

namespace ardok {

int PrintAndCheck(std::ostream& out, std::ostream& err, const std::string& text, int code) {
    errno = 0;
    out << text;
    out.flush();
    if (out)
        return code;
    const int error = errno;
    err << "ardok-folimar: cannot write to standard output"
        << (error != 0 ? ": " + std::generic_category().message(error) : std::string()) << "\n";
    return 1;
}

} // namespace ardok
