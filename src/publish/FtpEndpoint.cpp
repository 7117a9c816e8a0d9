#include "FtpEndpoint.h"

namespace ardok {

namespace {

std::optional<quint16> ParsePort(const QString& text) {
    bool ok = false;
    const uint port = text.toUInt(&ok, 10);
    if (!ok || port == 0 || port > 65535 || text.startsWith(QLatin1Char('+')))
        return std::nullopt;
    return static_cast<quint16>(port);
}

std::optional<FtpEndpoint> Refuse(QString* why, const char* reason) {
    if (why)
        *why = QString::fromLatin1(reason);
    return std::nullopt;
}

constexpr const char* kBadPort = "the port must be a number from 1 to 65535";

} // namespace

std::optional<FtpEndpoint> ParseFtpEndpoint(const QString& typed, QString* why,
                                            quint16 defaultPort) {
    const QString text = typed.trimmed();
    FtpEndpoint endpoint;
    endpoint.Port = defaultPort;
    if (text.startsWith(QLatin1Char('['))) {
        const qsizetype close = text.indexOf(QLatin1Char(']'));
        if (close < 0)
            return Refuse(why, "the \"]\" after the IPv6 address is missing");
        endpoint.Host = text.mid(1, close - 1);
        const QString rest = text.mid(close + 1);
        if (!rest.isEmpty()) {
            if (!rest.startsWith(QLatin1Char(':')))
                return Refuse(why, "only \":PORT\" may follow the \"]\"");
            const auto port = ParsePort(rest.mid(1));
            if (!port)
                return Refuse(why, kBadPort);
            endpoint.Port = *port;
        }
    } else if (text.count(QLatin1Char(':')) == 1) {
        const qsizetype colon = text.indexOf(QLatin1Char(':'));
        endpoint.Host = text.left(colon);
        const auto port = ParsePort(text.mid(colon + 1));
        if (!port)
            return Refuse(why, kBadPort);
        endpoint.Port = *port;
    } else {
        // No colon, or several: a host name or a bare IPv6 address.
        endpoint.Host = text;
    }
    if (endpoint.Host.isEmpty())
        return Refuse(why, "the host name is missing");
    return endpoint;
}

} // namespace ardok
