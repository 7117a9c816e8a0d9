#pragma once

#include <optional>
#include <string_view>

namespace ardok {

// The compiled-in string table: id = language * 1000 + text number, texts in UTF-8.
// Returns nothing for an id the table does not hold.
std::optional<std::string_view> LookupString(int id);

} // namespace ardok
