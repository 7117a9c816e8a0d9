#pragma once

#include "Connection.h"
#include "UploadOptions.h"

#include <QMap>
#include <QString>

#include <memory>
#include <ostream>
#include <string>

namespace ardok {

class Publisher;

// What "upload" and "publish" share: the connection their words describe, its
// password, and the login. Secrets typed at a prompt are asked once: further
// connections of a publish and logins after a lost connection take them again.
class CommandSession {
public:
    CommandSession(const UploadOptions& options, const std::string& command, std::ostream& err);

    // The password from the environment or a prompt; false (after a usage error
    // was told: exit 2) when there is none and the protocol needs one.
    bool FindPassword();
    // A new connection as the words say, not logged in.
    std::unique_ptr<Connection> Open();
    // Logs in through the publisher's connection; false after telling why.
    bool LogIn(Publisher& publisher, Connection& connection);
    // Logs out, telling a failure.
    void LogOut(Connection& connection);

    int UsageError(const std::string& problem);
    PublishProtocol Protocol() const { return options_.Protocol; }

private:
    const UploadOptions& words_;
    std::string command_;
    std::ostream& err_;
    ConnectionOptions options_;
    std::shared_ptr<QMap<QString, QString>> typed_; // secrets by what they were asked for
};

// Runs an event loop until start's job calls the done it is given.
template <typename Start> void RunToEnd(Start start);

} // namespace ardok

#include <QEventLoop>

namespace ardok {
template <typename Start> void RunToEnd(Start start) {
    QEventLoop loop;
    bool done = false;
    start([&] {
        done = true;
        loop.quit();
    });
    if (!done)
        loop.exec();
}
} // namespace ardok
