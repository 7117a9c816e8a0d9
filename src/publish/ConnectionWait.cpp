#include "ConnectionWait.h"

#include <QEventLoop>

namespace ardok {

FtpResult WaitFor(Connection& connection, const std::function<bool()>& start) {
    QEventLoop loop;
    FtpResult result;
    bool done = false;
    const auto wired =
        QObject::connect(&connection, &Connection::Finished, &loop, [&](const FtpResult& r) {
            result = r;
            done = true;
            loop.quit();
        });
    if (!start()) {
        QObject::disconnect(wired);
        return {false, FtpFailure::Network, QStringLiteral("Another operation is running")};
    }
    if (!done)
        loop.exec();
    QObject::disconnect(wired);
    return result;
}

} // namespace ardok
