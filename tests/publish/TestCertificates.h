#pragma once

#include "TestServerProcess.h"

#include <QFile>
#include <QSslCertificate>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace ardok::test {

// A certificate authority of the tests' own and server certificates made with
// openssl in a temporary folder, so that every kind of verification can be met:
// one the authority signed for loopback, one for another name, a self-signed one.
class TestCertificates {
public:
    struct Pair {
        QString Cert;
        QString Key;
        QSslCertificate Certificate() const { return Load(Cert); }
    };

    // The authority signs with RSA: Wine 8's crypt32 now and then rejects a
    // sound ECDSA signature ("The signature of the certificate is invalid", one
    // run in a few), which Windows does not; the servers' own keys stay EC.
    TestCertificates() {
        Openssl({"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", Path("ca.key"), "-out",
                 Path("ca.pem"), "-days", "2", "-subj", "/CN=Ardok Test Authority", "-addext",
                 "basicConstraints=critical,CA:TRUE", "-addext",
                 "keyUsage=critical,keyCertSign,cRLSign"});
    }

    QString Authority() const { return Path("ca.pem"); }
    QSslCertificate AuthorityCertificate() const { return Load(Authority()); }

    // Signed by the authority, for the names of subjectAltName ("IP:127.0.0.1,DNS:localhost").
    Pair Signed(const QString& name, const QString& altNames) {
        const Pair pair{Path(name + ".pem"), Path(name + ".key")};
        Openssl({"req", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:P-256", "-nodes", "-keyout",
                 pair.Key, "-out", Path(name + ".csr"), "-subj", "/CN=" + name});
        QFile extensions(Path(name + ".ext"));
        EXPECT_TRUE(extensions.open(QIODevice::WriteOnly));
        extensions.write(("subjectAltName=" + altNames +
                          "\nbasicConstraints=CA:FALSE\nextendedKeyUsage=serverAuth\n")
                             .toUtf8());
        extensions.close();
        Openssl({"x509", "-req", "-in", Path(name + ".csr"), "-CA", Authority(), "-CAkey",
                 Path("ca.key"), "-CAcreateserial", "-days", "2", "-out", pair.Cert, "-extfile",
                 extensions.fileName()});
        return pair;
    }

    Pair SelfSigned(const QString& name) {
        const Pair pair{Path(name + ".pem"), Path(name + ".key")};
        Openssl({"req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:P-256", "-nodes",
                 "-keyout", pair.Key, "-out", pair.Cert, "-days", "2", "-subj", "/CN=" + name,
                 "-addext", "subjectAltName=IP:127.0.0.1,DNS:localhost"});
        return pair;
    }

    static QSslCertificate Load(const QString& file) {
        const auto certificates = QSslCertificate::fromPath(file);
        return certificates.isEmpty() ? QSslCertificate() : certificates.first();
    }

private:
    QString Path(const QString& name) const { return dir_.filePath(name); }

    static void Openssl(const QStringList& arguments) {
        ASSERT_EQ(RunTestTool(QStringLiteral("openssl"), arguments), 0);
    }

    QTemporaryDir dir_;
};

} // namespace ardok::test
