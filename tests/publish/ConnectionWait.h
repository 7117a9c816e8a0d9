#pragma once

#include "Connection.h"

#include <QEventLoop>

#include <functional>

namespace ardok::test {

// Starts one operation of a connection and waits for its Finished().
inline FtpResult WaitFor(Connection& connection, const std::function<bool()>& start) {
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
        return {false, FtpFailure::Network, QStringLiteral("another operation is running")};
    }
    if (!done)
        loop.exec();
    QObject::disconnect(wired);
    return result;
}

} // namespace ardok::test
