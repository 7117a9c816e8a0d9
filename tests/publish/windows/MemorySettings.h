#pragma once

#include "SettingsAccess.h"

#include <map>
#include <string>

namespace ardok::test {

// A settings key in memory: what was written, by name.
class MemorySettings : public SettingsAccess {
public:
    std::map<std::string, std::string> Texts;
    std::map<std::string, std::int32_t> Ints;

    std::string LoadString(const std::string& name, const std::string& fallback) override {
        const auto it = Texts.find(name);
        return it == Texts.end() ? fallback : it->second;
    }
    void SaveString(const std::string& name, const std::string& text) override {
        Texts[name] = text;
    }
    std::int32_t LoadInt(const std::string& name, std::int32_t fallback) override {
        const auto it = Ints.find(name);
        return it == Ints.end() ? fallback : it->second;
    }
    void SaveInt(const std::string& name, std::int32_t value) override { Ints[name] = value; }
};

} // namespace ardok::test
