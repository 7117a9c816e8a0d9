#pragma once

#include <string>

namespace ardok {

// The About box text for a language: lines separated by a single CR, ending in
// two CRs. Languages outside 1..5 get the English text with "OTHER versions by OTHER.".
std::string AboutText(int language, const std::string& programVersion,
                      const std::string& homePageAddress);

} // namespace ardok
