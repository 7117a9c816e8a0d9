#pragma once

#ifdef _WIN32

#include <string>

namespace ardok::test {

// Points the process's HKEY_CURRENT_USER at a fresh key of its own for the life
// of the object, so a test reads and writes the program's settings there and
// never the user's own; the key is removed afterwards. (Without <windows.h>
// here: its macros rename the dialogs' functions of the files that include this.)
class PrivateUserRegistry {
public:
    PrivateUserRegistry();
    ~PrivateUserRegistry();
    PrivateUserRegistry(const PrivateUserRegistry&) = delete;
    PrivateUserRegistry& operator=(const PrivateUserRegistry&) = delete;

    bool Active() const { return overridden_; }
    // Removes KEY (relative to the private root) with everything below it.
    void RemoveKey(const std::string& key);

private:
    std::string key_;
    void* handle_ = nullptr;
    bool overridden_ = false;
};

} // namespace ardok::test

#endif
