#pragma once

#include <string>

namespace ardok {

// The value of a command's --language: 1-5 or sl, en, de, es, pt in any case.
// Sets language and returns true when the value names one.
bool ParseLanguage(const std::string& value, int& language);

} // namespace ardok
