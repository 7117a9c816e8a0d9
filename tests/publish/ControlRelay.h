#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>

namespace ardok::test {

// Stands between a client and a server's control port on loopback and keeps
// every byte the client sent: what an eavesdropper on the wire would read.
class ControlRelay {
public:
    explicit ControlRelay(quint16 serverPort) : serverPort_(serverPort) {
        listener_.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&listener_, &QTcpServer::newConnection, &listener_, [this] {
            while (QTcpSocket* client = listener_.nextPendingConnection()) {
                auto* server = new QTcpSocket(client);
                server->connectToHost(QHostAddress::LocalHost, serverPort_);
                QObject::connect(client, &QTcpSocket::readyRead, server, [this, client, server] {
                    const QByteArray bytes = client->readAll();
                    FromClient += bytes;
                    server->write(bytes);
                });
                QObject::connect(server, &QTcpSocket::readyRead, client,
                                 [client, server] { client->write(server->readAll()); });
                QObject::connect(server, &QTcpSocket::disconnected, client,
                                 &QTcpSocket::disconnectFromHost);
                QObject::connect(client, &QTcpSocket::disconnected, server,
                                 &QTcpSocket::disconnectFromHost);
            }
        });
    }
    QString HostField() const { return QStringLiteral("127.0.0.1:%1").arg(listener_.serverPort()); }

    QByteArray FromClient;

private:
    quint16 serverPort_;
    QTcpServer listener_;
};

} // namespace ardok::test
