#include "RGB2HTML.h"

namespace ardok {

HtmlColor RGB2HTML(std::uint32_t colorValue) {
    static const char kDigits[] = "0123456789ABCDEF";
    // The dialog's value holds red in its low byte, the page wants red first.
    const unsigned red = colorValue & 0xFFu;
    const unsigned green = (colorValue >> 8) & 0xFFu;
    const unsigned blue = (colorValue >> 16) & 0xFFu;
    HtmlColor code;
    code.reserve(6);
    for (unsigned byte : {red, green, blue}) {
        code += kDigits[byte >> 4];
        code += kDigits[byte & 0xFu];
    }
    return code;
}

} // namespace ardok
