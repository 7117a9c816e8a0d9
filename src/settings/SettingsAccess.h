#pragma once

#include <cstdint>
#include <string>

namespace ardok {

// The main window's way to the settings key: one value read or written per call.
// Tests put a recorder in front of it to see the order of the accesses.
class SettingsAccess {
public:
    virtual ~SettingsAccess() = default;
    virtual std::string LoadString(const std::string& name, const std::string& defaultValue) = 0;
    virtual void SaveString(const std::string& name, const std::string& text) = 0;
    virtual std::int32_t LoadInt(const std::string& name, std::int32_t defaultValue) = 0;
    virtual void SaveInt(const std::string& name, std::int32_t value) = 0;
};

// The four settings helpers on the program's settings key.
class RegistrySettingsAccess : public SettingsAccess {
public:
    std::string LoadString(const std::string& name, const std::string& defaultValue) override;
    void SaveString(const std::string& name, const std::string& text) override;
    std::int32_t LoadInt(const std::string& name, std::int32_t defaultValue) override;
    void SaveInt(const std::string& name, std::int32_t value) override;
};

} // namespace ardok
