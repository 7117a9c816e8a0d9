#ifdef _WIN32

#include "PrivateUserRegistry.h"

#include <windows.h>

namespace ardok::test {

PrivateUserRegistry::PrivateUserRegistry() {
    static int made = 0;
    key_ = "Software\\Brenvale\\Ardok Folimar tests\\" + std::to_string(GetCurrentProcessId()) +
           "-" + std::to_string(++made);
    HKEY handle = nullptr;
    if (RegCreateKeyExA(HKEY_CURRENT_USER, key_.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                        KEY_ALL_ACCESS, nullptr, &handle, nullptr) != ERROR_SUCCESS)
        return;
    handle_ = handle;
    overridden_ = RegOverridePredefKey(HKEY_CURRENT_USER, handle) == ERROR_SUCCESS;
}

PrivateUserRegistry::~PrivateUserRegistry() {
    if (overridden_)
        RegOverridePredefKey(HKEY_CURRENT_USER, nullptr);
    if (handle_)
        RegCloseKey(static_cast<HKEY>(handle_));
    RegDeleteTreeA(HKEY_CURRENT_USER, key_.c_str());
}

void PrivateUserRegistry::RemoveKey(const std::string& key) {
    if (handle_)
        RegDeleteTreeA(static_cast<HKEY>(handle_), key.c_str());
}

} // namespace ardok::test

#endif
