#ifdef _WIN32

#include "WindowsRegistryStore.h"

#include "FailureText.h"
#include "WideText.h"

#include <algorithm>
#include <system_error>
#include <vector>
#include <windows.h>

namespace ardok {

namespace {

using fileio::Utf8ToWide;
using fileio::WideToUtf8;

class OpenedKey {
public:
    explicit OpenedKey(const std::string& key) {
        if (RegCreateKeyExW(HKEY_CURRENT_USER, Utf8ToWide(key).c_str(), 0, nullptr,
                            REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr, &handle_,
                            nullptr) != ERROR_SUCCESS)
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

// The registry keeps these types as UTF-16 text.
bool HoldsText(DWORD type) {
    return type == REG_SZ || type == REG_EXPAND_SZ || type == REG_MULTI_SZ;
}

// A last odd byte is half a UTF-16 unit: no character, so it is dropped.
std::string TextFromRegistry(const std::vector<BYTE>& buffer, DWORD size) {
    std::wstring wide(size / sizeof(wchar_t), L'\0');
    std::copy(buffer.data(), buffer.data() + wide.size() * sizeof(wchar_t),
              reinterpret_cast<BYTE*>(wide.data()));
    return WideToUtf8(wide);
}

} // namespace

std::optional<StoredValue> WindowsRegistryStore::ReadValue(const std::string& key,
                                                           const std::string& name) {
    OpenedKey opened(key);
    if (!opened.Handle())
        return std::nullopt;
    const std::wstring wideName = Utf8ToWide(name);
    DWORD type = 0;
    DWORD size = 0;
    if (RegQueryValueExW(opened.Handle(), wideName.c_str(), nullptr, &type, nullptr, &size) !=
        ERROR_SUCCESS)
        return std::nullopt;
    // The value may change between the two calls.
    std::vector<BYTE> buffer(size > 0 ? size : 1);
    for (;;) {
        DWORD got = static_cast<DWORD>(buffer.size());
        const LONG rc = RegQueryValueExW(opened.Handle(), wideName.c_str(), nullptr, &type,
                                         buffer.data(), &got);
        if (rc == ERROR_MORE_DATA) {
            buffer.resize(got > buffer.size() ? got : buffer.size() * 2);
            continue;
        }
        if (rc != ERROR_SUCCESS)
            return std::nullopt;
        std::string data = HoldsText(type)
                               ? TextFromRegistry(buffer, got)
                               : std::string(reinterpret_cast<const char*>(buffer.data()), got);
        return StoredValue{static_cast<std::uint32_t>(type), std::move(data)};
    }
}

WriteResult WindowsRegistryStore::WriteValue(const std::string& key, const std::string& name,
                                             const StoredValue& value) {
    const std::string where = "HKEY_CURRENT_USER\\" + key;
    OpenedKey opened(key);
    if (!opened.Handle())
        return WriteResult::Failed(where + ": the key cannot be opened or created");
    std::wstring wide;
    const BYTE* data = reinterpret_cast<const BYTE*>(value.Data.data());
    std::size_t size = value.Data.size();
    if (HoldsText(value.Type)) {
        wide = Utf8ToWide(value.Data);
        data = reinterpret_cast<const BYTE*>(wide.data());
        size = wide.size() * sizeof(wchar_t);
    }
    if (size > MAXDWORD)
        return WriteResult::Failed(where + ": the value is too large");
    const LONG rc = RegSetValueExW(opened.Handle(), Utf8ToWide(name).c_str(), 0, value.Type, data,
                                   static_cast<DWORD>(size));
    if (rc != ERROR_SUCCESS)
        return WriteResult::Failed(
            where + ": " +
            fileio::ErrorText(std::error_code(static_cast<int>(rc), std::system_category())));
    return {};
}

} // namespace ardok

#endif
