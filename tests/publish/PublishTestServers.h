#pragma once

#include "FtpTestFiles.h"

#include <QDir>
#include <QDirIterator>
#include <QString>

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace ardok::test {

// The servers a publishing test runs against: pyftpdlib (FTP), vsftpd (FTP
// over TLS, session reuse demanded) and OpenSSH's sshd (SFTP).
enum class PublishServer { Pyftpdlib, Vsftpd, Sshd };

inline std::string PublishServerName(const ::testing::TestParamInfo<PublishServer>& info) {
    switch (info.param) {
    case PublishServer::Pyftpdlib:
        return "PlainFtp";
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
