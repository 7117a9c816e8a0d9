#pragma once

#ifdef _WIN32

#include "SettingsStore.h"

namespace ardok {

// The store on Windows: keys under HKEY_CURRENT_USER, through the registry's
// wide interface, so texts keep every character whatever the system's ANSI
// code page. Keys, names and text data are converted between UTF-8 and the
// UTF-16 the registry holds (what the ANSI interface stored reads back the
// same); the data of other types passes unchanged. Each call opens the key with
// full access, creating it when missing, and closes it again.
class WindowsRegistryStore : public SettingsStore {
public:
    std::optional<StoredValue> ReadValue(const std::string& key, const std::string& name) override;
    WriteResult WriteValue(const std::string& key, const std::string& name,
                           const StoredValue& value) override;
};

} // namespace ardok

#endif
