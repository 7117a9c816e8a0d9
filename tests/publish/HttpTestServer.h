#pragma once

#include "TestServerProcess.h"

#include <QByteArray>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <gtest/gtest.h>

namespace ardok::test {

// A web server on loopback at a free port, stopped again at the end: Debian's
// own "python3 -m http.server" or, with options, gallery_http_server.py.
class HttpTestServer {
public:
    // python3 -m http.server over root.
    explicit HttpTestServer(const QString& root)
        : HttpTestServer(QStringList{QStringLiteral("http.server"), QStringLiteral("0"),
                                     QStringLiteral("--bind"), QStringLiteral("127.0.0.1"),
                                     QStringLiteral("--directory"), root},
                         QRegularExpression(QStringLiteral("port (\\d+)")), false) {}
    // gallery_http_server.py over root with its options.
    HttpTestServer(const QString& root, const QStringList& options)
        : HttpTestServer(QStringList{QStringLiteral("gallery_http_server.py"), root} + options,
                         QRegularExpression(QStringLiteral("^PORT (\\d+)")), true) {}

    ~HttpTestServer() { Stop(); }
    HttpTestServer(const HttpTestServer&) = delete;
    HttpTestServer& operator=(const HttpTestServer&) = delete;

    quint16 Port() const { return port_; }
    QUrl Address(const QString& path) const {
        QUrl address;
        address.setScheme(QStringLiteral("http"));
        address.setHost(QStringLiteral("127.0.0.1"));
        address.setPort(port_);
        address.setPath(path);
        return address;
    }

    // Stops the server and returns what it printed after its port: for
    // gallery_http_server.py one "REQUEST METHOD PATH ACTIVE" line per request.
    QStringList Stop() {
        if (!stopped_) {
            stopped_ = true;
            output_ += process_.Stop(ownServer_ ? TestServerProcess::Ending::InputClosed
                                                : TestServerProcess::Ending::Terminated);
        }
        return QString::fromUtf8(output_).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

private:
    HttpTestServer(const QStringList& arguments, const QRegularExpression& portLine, bool ownServer)
        : ownServer_(ownServer) {
        if (!process_.Start(arguments, TestServerProcess::Errors::Read))
            return;
        QIODevice& lines = process_.Lines();
        while (port_ == 0 && (lines.canReadLine() || lines.waitForReadyRead(10000))) {
            while (port_ == 0 && lines.canReadLine()) {
                const QString line = QString::fromUtf8(lines.readLine()).trimmed();
                const QRegularExpressionMatch match = portLine.match(line);
                if (match.hasMatch())
                    port_ = match.captured(1).toUShort();
            }
        }
    }

    bool ownServer_;
    bool stopped_ = false;
    TestServerProcess process_;
    quint16 port_ = 0;
    QByteArray output_;
};

} // namespace ardok::test
