#include "PlatformSettingsStore.h"

#ifdef _WIN32
#include "WindowsRegistryStore.h"
#else
#include "FileSettingsStore.h"
#endif

namespace ardok {

SettingsStore& PlatformSettingsStore() {
#ifdef _WIN32
    static WindowsRegistryStore store;
#else
    static FileSettingsStore store;
#endif
    return store;
}

} // namespace ardok
