#include "SettingsAccess.h"

#include "RegistrySettings.h"

namespace ardok {

std::string RegistrySettingsAccess::LoadString(const std::string& name,
                                               const std::string& defaultValue) {
    return LoadStringFromRegistry(kSettingsKey, name, defaultValue);
}

void RegistrySettingsAccess::SaveString(const std::string& name, const std::string& text) {
    SaveStringToRegistry(kSettingsKey, name, text);
}

std::int32_t RegistrySettingsAccess::LoadInt(const std::string& name, std::int32_t defaultValue) {
    return LoadIntFromRegistry(kSettingsKey, name, defaultValue);
}

void RegistrySettingsAccess::SaveInt(const std::string& name, std::int32_t value) {
    SaveIntToRegistry(kSettingsKey, name, value);
}

} // namespace ardok
