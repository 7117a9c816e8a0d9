#pragma once

#include "RegistrySettings.h"
#include "SettingsAccess.h"

#include <QString>
#include <QStringList>

namespace ardok::test {

// Passes every access on to the real settings store and logs it as "read name"
// or "write name"; can make one access fail as a broken store would.
class RecordingSettings : public SettingsAccess {
public:
    QStringList Log;
    std::string FailOn; // "read name" or "write name"; fails once

    std::string LoadString(const std::string& name, const std::string& defaultValue) override {
        Note("read " + name, "Invalid data type for '" + name + "'");
        return inner_.LoadString(name, defaultValue);
    }
    void SaveString(const std::string& name, const std::string& text) override {
        Note("write " + name, "Failed to set data for '" + name + "'");
        inner_.SaveString(name, text);
    }
    std::int32_t LoadInt(const std::string& name, std::int32_t defaultValue) override {
        Note("read " + name, "Invalid data type for '" + name + "'");
        return inner_.LoadInt(name, defaultValue);
    }
    void SaveInt(const std::string& name, std::int32_t value) override {
        Note("write " + name, "Failed to set data for '" + name + "'");
        inner_.SaveInt(name, value);
    }

private:
    void Note(const std::string& access, const std::string& failure) {
        if (!FailOn.empty() && access == FailOn) {
            FailOn.clear();
            throw SettingsError(failure);
        }
        Log << QString::fromStdString(access);
    }
    RegistrySettingsAccess inner_;
};

} // namespace ardok::test
