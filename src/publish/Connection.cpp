#include "Connection.h"

#include "FtpConnection.h"
#include "SettingsTable.h"
#include "SftpConnection.h"

namespace ardok {

// The stored value "protocol" numbers the protocols as PublishProtocol does.
static_assert(setting::Protocol.Min == static_cast<int>(PublishProtocol::Ftp) &&
              setting::Protocol.Max == static_cast<int>(PublishProtocol::Sftp) &&
              setting::Protocol.Default == static_cast<int>(kDefaultProtocol));

PublishProtocol ProtocolFromStored(int stored) {
    return static_cast<PublishProtocol>(setting::Protocol.Fit(stored));
}

std::unique_ptr<Connection> MakeConnection(PublishProtocol protocol, QObject* parent) {
    if (protocol == PublishProtocol::Sftp)
        return std::make_unique<SftpConnection>(parent);
    return std::make_unique<FtpConnection>(parent);
}

} // namespace ardok
