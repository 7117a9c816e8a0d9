#pragma once

namespace ardok::text {

// Texts of the protocols, TLS and SSH in the upload window, by their number in
// the string table. Those with %1.. get their names and fingerprints filled in.
inline constexpr int kProtocolLabel = 850;
inline constexpr int kProtocolFtp = 851; // the choices of "protocol", 0-3
inline constexpr int kProtocolTlsWhenOffered = 852;
inline constexpr int kProtocolTlsRequired = 853;
inline constexpr int kProtocolSftp = 854;
inline constexpr int kEncrypted = 855; // %1: how ("TLS 1.3")
inline constexpr int kNotEncrypted = 856;
inline constexpr int kPlainFallback = 857;       // %1: host
inline constexpr int kCertificateQuestion = 858; // %1 host, %2 problems, %3 subject, %4 issuer,
                                                 // %5 from, %6 until, %7 fingerprint
inline constexpr int kCertificateChanged = 859;  // %1 host, %2 remembered, %3 now, %4 file
inline constexpr int kHostKeyQuestion = 860;     // %1 host, %2 key type, %3 fingerprint, %4 file
inline constexpr int kHostKeyChanged = 861;      // %1 host, %2 known, %3 now
inline constexpr int kPassphrasePrompt = 862;    // %1 key file
inline constexpr int kPasswordPrompt = 863;      // %1 user@host
inline constexpr int kTlsUnavailable = 864;
inline constexpr int kConnecting = 865;    // %1 host; the status while connecting
inline constexpr int kSecretCaption = 866; // caption of the passphrase and password box

} // namespace ardok::text
