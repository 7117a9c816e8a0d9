// The POSIX form; TlsDataCloseWindows.cpp is Windows'.
#ifndef _WIN32

#include "TlsDataClose.h"

#include <QObject>
#include <QSocketNotifier>
#include <QSslSocket>
#include <QTimer>

#include <memory>

#include <sys/socket.h>
#include <unistd.h>

namespace ardok {

void CloseTlsDataConnection(QSslSocket* socket, int timeoutMs) {
    // A second descriptor keeps the connection after Qt closes its own.
    const int fd = ::dup(static_cast<int>(socket->socketDescriptor()));
    if (fd >= 0) {
        auto* keeper = new QObject;
        auto closed = std::make_shared<bool>(false);
        const auto release = [fd, keeper, closed] {
            if (*closed)
                return;
            *closed = true;
            ::close(fd);
            keeper->deleteLater();
        };
        QTimer::singleShot(timeoutMs, keeper, release);
        QObject::connect(socket, &QAbstractSocket::disconnected, keeper, [fd, keeper, release] {
            // Qt has written close_notify and let go: now the end of the stream,
            // then whatever the server still sends is read until it closes.
            ::shutdown(fd, SHUT_WR);
            auto* notifier = new QSocketNotifier(fd, QSocketNotifier::Read, keeper);
            QObject::connect(notifier, &QSocketNotifier::activated, keeper,
                             [fd, notifier, release] {
                                 char buffer[4096];
                                 if (::read(fd, buffer, sizeof buffer) <= 0) {
                                     notifier->setEnabled(false);
                                     release();
                                 }
                             });
        });
    }
    socket->disconnectFromHost();
}

} // namespace ardok

#endif
