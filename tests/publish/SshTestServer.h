#pragma once

#include "FtpTestFiles.h"
#include "FtpTestServer.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace ardok::test {

// OpenSSH's sshd on a free loopback port, with a test user "webuser" (password
// "ssh pw") whose home is Root(), accepting the keys of AuthorizedKeys(). The
// client's side lives in Home(): point $HOME there so that no test reads the
// real ~/.ssh.
class SshTestServer {
public:
    static constexpr const char* kUser = "webuser";
    static constexpr const char* kPassword = "ssh pw";

    SshTestServer() {
        QDir(home_.path()).mkdir(".ssh");
        WriteFile(AuthorizedKeys(), "");
    }

    // Starts sshd; false (with a failure) when it does not come up.
    bool Start() {
        server_ = std::make_unique<FtpTestServer>(
            "isolated_server.py",
            QStringList{"sshd", work_.path(), root_.path(), kUser, kPassword, AuthorizedKeys()});
        for (const QString& note : server_->Notes)
            if (note.startsWith("HOSTKEY "))
                hostKey_ = note.mid(8);
        return server_->Port() != 0;
    }

    QString Root() const { return root_.path(); }
    QString Home() const { return home_.path(); }
    QString KnownHosts() const { return home_.filePath(".ssh/known_hosts"); }
    QString AuthorizedKeys() const { return work_.filePath("authorized_keys"); }
    QString HostField() const { return server_->HostField(); }
    qint64 ProcessId() const { return server_ ? server_->ProcessId() : 0; }
    // "[127.0.0.1]:port key" as known_hosts holds it for the server's key.
    QByteArray KnownHostsLine(const QString& publicKeyFile = QString()) const {
        const QList<QByteArray> fields =
            ReadFile(publicKeyFile.isEmpty() ? hostKey_ : publicKeyFile).trimmed().split(' ');
        return "[127.0.0.1]:" + QByteArray::number(server_->Port()) + ' ' + fields.value(0) + ' ' +
               fields.value(1) + '\n';
    }
    // OpenSSH's SHA256:... fingerprint of a public key file (the server's by default).
    QString Fingerprint(const QString& publicKeyFile = QString()) const {
        QByteArray printed;
        RunTestTool(
            "ssh-keygen",
            {"-l", "-E", "sha256", "-f", publicKeyFile.isEmpty() ? hostKey_ : publicKeyFile},
            &printed);
        return QString::fromUtf8(printed).section(' ', 1, 1);
    }

    // A new ed25519 key pair at path (passphrase may be empty), allowed to log in.
    void MakeKey(const QString& path, const QString& passphrase) {
        QFile::remove(path);
        QFile::remove(path + ".pub");
        ASSERT_EQ(RunTestTool("ssh-keygen", {"-q", "-t", "ed25519", "-N", passphrase, "-f", path}),
                  0);
        QFile keys(AuthorizedKeys());
        ASSERT_TRUE(keys.open(QIODevice::Append));
        keys.write(ReadFile(path + ".pub"));
    }

private:
    QTemporaryDir work_, root_, home_;
    std::unique_ptr<FtpTestServer> server_;
    QString hostKey_;
};

} // namespace ardok::test
