#include "RegistrySettings.h"

#include "PlatformSettingsStore.h"

#include <charconv>
#include <optional>

namespace ardok {

namespace {

// The text of a value up to its first NUL, so the writer's extra NUL never
// shows; expandable text is read the same way, without expansion.
std::optional<std::string> ReadText(const std::string& key, const std::string& name) {
    const auto value = PlatformSettingsStore().ReadValue(key, name);
    if (!value)
        return std::nullopt;
    if (!value->IsText())
        throw SettingsError("Invalid data type for '" + name + "'");
    return value->Data.substr(0, value->Data.find('\0'));
}

// The message names the value, then where and why the store refused it.
void WriteText(const std::string& key, const std::string& name, std::string data) {
    const WriteResult written =
        PlatformSettingsStore().WriteValue(key, name, StoredValue{kTypeText, std::move(data)});
    if (!written)
        throw SettingsError("Failed to set data for '" + name + "'" +
                            (written.Problem.empty() ? "" : " (" + written.Problem + ")"));
}

// A signed decimal number filling the whole text: an optional sign, digits, no
// blanks, within 32 bits.
std::optional<std::int32_t> ParseInt(const std::string& text) {
    const char* begin = text.data();
    const char* end = begin + text.size();
    if (begin != end && *begin == '+' && end - begin > 1 && begin[1] != '-')
        ++begin;
    std::int32_t value = 0;
    const auto [stop, error] = std::from_chars(begin, end, value, 10);
    if (error != std::errc() || stop != end || begin == end)
        return std::nullopt;
    return value;
}

} // namespace

// The helper appends a NUL to the text and the write stores the text with its
// terminating NUL: two NULs in all, the form that stored settings have.
void SaveStringToRegistry(const std::string& key, const std::string& name,
                          const std::string& text) {
    WriteText(key, name, text + '\0' + '\0');
}

std::string LoadStringFromRegistry(const std::string& key, const std::string& name,
                                   const std::string& defaultValue) {
    auto text = ReadText(key, name);
    return text ? *text : defaultValue;
}

void SaveIntToRegistry(const std::string& key, const std::string& name, std::int32_t value) {
    WriteText(key, name, std::to_string(value) + '\0');
}

std::int32_t LoadIntFromRegistry(const std::string& key, const std::string& name,
                                 std::int32_t defaultValue) {
    const auto text = ReadText(key, name);
    if (!text)
        return defaultValue;
    return ParseInt(*text).value_or(defaultValue);
}

} // namespace ardok
