#pragma once

#include "SettingsStore.h"

namespace ardok {

// The store of this system, behind the four settings helpers: the registry on
// Windows, files elsewhere.
SettingsStore& PlatformSettingsStore();

} // namespace ardok
