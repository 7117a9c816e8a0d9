#pragma once

#include <QString>

#include <optional>

namespace ardok {

// Where the host field points: "host", "host:port", "[IPv6]:port", "[IPv6]" or
// a bare IPv6 address; the port is the protocol's own (21 for FTP) unless given.
struct FtpEndpoint {
    QString Host;
    quint16 Port = 21;
};

// Nothing for an empty host, a bad port or a malformed bracket; then why, when
// asked, says which in a few words. The port is defaultPort unless given.
std::optional<FtpEndpoint> ParseFtpEndpoint(const QString& typed, QString* why = nullptr,
                                            quint16 defaultPort = 21);

} // namespace ardok
