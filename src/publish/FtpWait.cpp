#include "FtpWait.h"

#include <QEventLoop>

namespace ardok {

FtpResult WaitForFtp(FtpClient& client, const std::function<bool()>& start) {
    QEventLoop loop;
    FtpResult result;
    bool done = false;
    const auto connection =
        QObject::connect(&client, &FtpClient::Finished, &loop, [&](const FtpResult& r) {
            result = r;
            done = true;
            loop.quit();
        });
    if (!start()) {
        QObject::disconnect(connection);
        return {false, FtpFailure::Network, QStringLiteral("Another FTP operation is running")};
    }
    if (!done)
        loop.exec();
    QObject::disconnect(connection);
    return result;
}

} // namespace ardok
