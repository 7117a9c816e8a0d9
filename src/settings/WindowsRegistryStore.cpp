#ifdef _WIN32

#include "WindowsRegistryStore.h"

#include "WindowsAnsiText.h"

#include <system_error>
#include <vector>
#include <windows.h>

namespace ardok {

namespace {

class OpenedKey {
public:
    explicit OpenedKey(const std::string& key) {
        const std::string ansiKey = Utf8ToAnsi(key);
        if (RegCreateKeyExA(HKEY_CURRENT_USER, ansiKey.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                            KEY_ALL_ACCESS, nullptr, &handle_, nullptr) != ERROR_SUCCESS)
            handle_ = nullptr;
    }
    ~OpenedKey() {
        if (handle_)
            RegCloseKey(handle_);
    }
    OpenedKey(const OpenedKey&) = delete;
    OpenedKey& operator=(const OpenedKey&) = delete;

    HKEY Handle() const { return handle_; }

private:
    HKEY handle_ = nullptr;
};

// The ANSI interface converts these types to and from the code page.
bool HoldsAnsiText(DWORD type) {
    return type == REG_SZ || type == REG_EXPAND_SZ || type == REG_MULTI_SZ;
}

} // namespace

std::optional<StoredValue> WindowsRegistryStore::ReadValue(const std::string& key,
                                                           const std::string& name) {
    OpenedKey opened(key);
    if (!opened.Handle())
        return std::nullopt;
    const std::string ansiName = Utf8ToAnsi(name);
    DWORD type = 0;
    DWORD size = 0;
    if (RegQueryValueExA(opened.Handle(), ansiName.c_str(), nullptr, &type, nullptr, &size) !=
        ERROR_SUCCESS)
        return std::nullopt;
    // The first answer may be an estimate (it can count the stored UTF-16 form),
    // and the value may change between the two calls.
    std::vector<BYTE> buffer(size > 0 ? size : 1);
    for (;;) {
        DWORD got = static_cast<DWORD>(buffer.size());
        const LONG rc = RegQueryValueExA(opened.Handle(), ansiName.c_str(), nullptr, &type,
                                         buffer.data(), &got);
        if (rc == ERROR_MORE_DATA) {
            buffer.resize(got > buffer.size() ? got : buffer.size() * 2);
            continue;
        }
        if (rc != ERROR_SUCCESS)
            return std::nullopt;
        std::string data(reinterpret_cast<const char*>(buffer.data()), got);
        if (HoldsAnsiText(type))
            data = AnsiToUtf8(data);
        return StoredValue{static_cast<std::uint32_t>(type), std::move(data)};
    }
}

WriteResult WindowsRegistryStore::WriteValue(const std::string& key, const std::string& name,
                                             const StoredValue& value) {
    const std::string where = "HKEY_CURRENT_USER\\" + key;
    OpenedKey opened(key);
    if (!opened.Handle())
        return WriteResult::Failed(where + ": the key cannot be opened or created");
    const std::string data = HoldsAnsiText(value.Type) ? Utf8ToAnsi(value.Data) : value.Data;
    if (data.size() > MAXDWORD)
        return WriteResult::Failed(where + ": the value is too large");
    const LONG rc =
        RegSetValueExA(opened.Handle(), Utf8ToAnsi(name).c_str(), 0, value.Type,
                       reinterpret_cast<const BYTE*>(data.data()), static_cast<DWORD>(data.size()));
    if (rc != ERROR_SUCCESS)
        return WriteResult::Failed(where + ": " +
                                   std::system_category().message(static_cast<int>(rc)));
    return {};
}

} // namespace ardok

#endif
