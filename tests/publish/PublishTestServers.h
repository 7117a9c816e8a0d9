#pragma once

#include "FtpTestFiles.h"

#include <QDir>
#include <QDirIterator>
#include <QString>

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace ardok::test {

// The servers a publishing test runs against: pyftpdlib (FTP, and FTP over TLS
// required by its TLS handler, which ends each data connection by closing it),
// vsftpd (FTP over TLS, session reuse demanded) and OpenSSH's sshd (SFTP).
enum class PublishServer { Pyftpdlib, PyftpdlibTls, Vsftpd, Sshd };

inline bool IsPyftpdlib(PublishServer server) {
    return server == PublishServer::Pyftpdlib || server == PublishServer::PyftpdlibTls;
}
inline bool IsFtpOverTls(PublishServer server) {
    return server == PublishServer::PyftpdlibTls || server == PublishServer::Vsftpd;
}

inline std::string PublishServerName(const ::testing::TestParamInfo<PublishServer>& info) {
    switch (info.param) {
    case PublishServer::Pyftpdlib:
        return "PlainFtp";
    case PublishServer::PyftpdlibTls:
        return "FtpsPyftpdlib";
    case PublishServer::Vsftpd:
        return "FtpsVsftpd";
    default:
        return "SftpSshd";
    }
}

// Every file below root with what it holds, by relative path.
inline std::map<QString, QByteArray> FilesBelow(const QString& root) {
    std::map<QString, QByteArray> files;
    QDirIterator it(root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        files[QDir(root).relativeFilePath(path)] = ReadFile(path);
    }
    return files;
}

} // namespace ardok::test
