#pragma once

namespace ardok {

// Texts of the upload window beyond its first ones.
inline constexpr int kPassiveModeText = 808;      // caption of the passive-mode check box
inline constexpr int kUnsafeNameText = 809;       // a name that cannot be sent
inline constexpr int kActiveModeFailedText = 810; // the server never connected back

} // namespace ardok
