#include "Connection.h"

#include "FtpConnection.h"
#include "SftpConnection.h"

namespace ardok {

PublishProtocol ProtocolFromStored(int stored) {
    if (stored < 0 || stored > static_cast<int>(PublishProtocol::Sftp))
        return kDefaultProtocol;
    return static_cast<PublishProtocol>(stored);
}

std::unique_ptr<Connection> MakeConnection(PublishProtocol protocol, QObject* parent) {
    if (protocol == PublishProtocol::Sftp)
        return std::make_unique<SftpConnection>(parent);
    return std::make_unique<FtpConnection>(parent);
}

} // namespace ardok
