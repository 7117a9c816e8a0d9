// The Windows form of ending a TLS data connection: a second handle of the
// socket (WSADuplicateSocket into this very process) keeps the connection
// after Qt closes its own, as dup() does on POSIX systems.
#ifdef _WIN32

#include "TlsDataClose.h"

#include <QObject>
#include <QSocketNotifier>
#include <QSslSocket>
#include <QTimer>

#include <memory>

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <winsock2.h>

namespace ardok {

namespace {

SOCKET DuplicateSocket(qintptr descriptor) {
    WSAPROTOCOL_INFOW info;
    if (WSADuplicateSocketW(static_cast<SOCKET>(descriptor), GetCurrentProcessId(), &info) != 0)
        return INVALID_SOCKET;
    return WSASocketW(FROM_PROTOCOL_INFO, FROM_PROTOCOL_INFO, FROM_PROTOCOL_INFO, &info, 0,
                      WSA_FLAG_OVERLAPPED);
}

} // namespace

void CloseTlsDataConnection(QSslSocket* socket, int timeoutMs) {
    const SOCKET kept = DuplicateSocket(socket->socketDescriptor());
    if (kept != INVALID_SOCKET) {
        auto* keeper = new QObject;
        auto closed = std::make_shared<bool>(false);
        const auto release = [kept, keeper, closed] {
            if (*closed)
                return;
            *closed = true;
            ::closesocket(kept);
            keeper->deleteLater();
        };
        QTimer::singleShot(timeoutMs, keeper, release);
        QObject::connect(socket, &QAbstractSocket::disconnected, keeper, [kept, keeper, release] {
            // Qt has written close_notify and let go: now the end of the stream,
            // then whatever the server still sends is read until it closes.
            ::shutdown(kept, SD_SEND);
            auto* notifier =
                new QSocketNotifier(static_cast<qintptr>(kept), QSocketNotifier::Read, keeper);
            QObject::connect(notifier, &QSocketNotifier::activated, keeper,
                             [kept, notifier, release] {
                                 char buffer[4096];
                                 const int got = ::recv(kept, buffer, sizeof buffer, 0);
                                 if (got < 0 && WSAGetLastError() == WSAEWOULDBLOCK)
                                     return; // nothing yet after all
                                 if (got <= 0) {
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
