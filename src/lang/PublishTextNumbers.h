#pragma once

namespace ardok {

// Texts of the upload window beyond its first ones.
inline constexpr int kPassiveModeText = 830;      // caption of the passive-mode check box
inline constexpr int kUnsafeNameText = 831;       // a name that cannot be sent
inline constexpr int kActiveModeFailedText = 832; // the server never connected back

} // namespace ardok
