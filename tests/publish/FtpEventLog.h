#pragma once

#include "FtpClient.h"

#include <QStringList>

namespace ardok::test {

// Records the client's events as short lines, in the order they come.
class FtpEventLog {
public:
    QStringList Events;
    QStringList Lines; // the listing lines
    QString Detail;    // what the last failed connect said about its cause
    qint64 LastSent = -1;
    qint64 LastTotal = -1;

private:
    QObject context_; // ends the connections with the log

public:
    explicit FtpEventLog(FtpClient& client) {
        auto add = [this](const QString& text) { Events << text; };
        QObject::connect(&client, &FtpClient::HostResolved, &context_, [=] { add("resolved"); });
        QObject::connect(&client, &FtpClient::InvalidHost, &context_, [=](const QString& detail) {
            add("invalid host");
            Detail = detail;
        });
        QObject::connect(&client, &FtpClient::ConnectionFailed, &context_,
                         [=](const QString& detail) {
                             add("connection failed");
                             Detail = detail;
                         });
        QObject::connect(&client, &FtpClient::Connected, &context_, [=] { add("connected"); });
        QObject::connect(&client, &FtpClient::Disconnected, &context_,
                         [=] { add("disconnected"); });
        QObject::connect(&client, &FtpClient::TransactionStarted, &context_, [=] { add("start"); });
        QObject::connect(&client, &FtpClient::TransactionStopped, &context_, [=] { add("stop"); });
        QObject::connect(&client, &FtpClient::NetworkError, &context_,
                         [=](int, const QString&) { add("error"); });
        QObject::connect(&client, &FtpClient::Failure, &context_, [=](FtpCommandKind kind) {
            add(QStringLiteral("failure %1").arg(static_cast<int>(kind)));
        });
        QObject::connect(&client, &FtpClient::Success, &context_, [=](FtpCommandKind kind) {
            add(QStringLiteral("success %1").arg(static_cast<int>(kind)));
        });
        QObject::connect(&client, &FtpClient::Unsupported, &context_, [=](FtpCommandKind kind) {
            add(QStringLiteral("unsupported %1").arg(static_cast<int>(kind)));
        });
        QObject::connect(&client, &FtpClient::ListItem, &context_,
                         [this](const QString& line) { Lines << line; });
        QObject::connect(&client, &FtpClient::PacketSent, &context_,
                         [this](qint64 sent, qint64 total) {
                             LastSent = sent;
                             LastTotal = total;
                         });
    }
};

} // namespace ardok::test
