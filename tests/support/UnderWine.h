#pragma once

// Whether the test runs under Wine rather than on Windows itself, for the few
// places where Wine is known to differ from Windows.
#ifdef _WIN32
#include <windows.h>
#endif

namespace ardok::test {

inline bool UnderWine() {
#ifdef _WIN32
    const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    return ntdll != nullptr && GetProcAddress(ntdll, "wine_get_version") != nullptr;
#else
    return false;
#endif
}

} // namespace ardok::test
