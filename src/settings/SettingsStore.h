#pragma once

#include "StoredValue.h"

#include <optional>
#include <string>

namespace ardok {

// The outcome of a write; on failure, which file or place refused it and the
// system's reason ("<file>: No space left on device").
struct WriteResult {
    bool Ok = true;
    std::string Problem;
    explicit operator bool() const { return Ok; }
    static WriteResult Failed(std::string problem) { return {false, std::move(problem)}; }
};

// A per-user store of named, typed values grouped in keys (backslash-separated
// paths such as Software\Brenvale\Ardok Folimar). Every call opens the key,
// creating it when missing, does its one read or write and closes it again.
class SettingsStore {
public:
    virtual ~SettingsStore() = default;

    // The value, or nothing when the value is missing or the key cannot be
    // opened or created.
    virtual std::optional<StoredValue> ReadValue(const std::string& key,
                                                 const std::string& name) = 0;

    // Fails when the value could not be stored; nothing is then written.
    virtual WriteResult WriteValue(const std::string& key, const std::string& name,
                                   const StoredValue& value) = 0;
};

} // namespace ardok
