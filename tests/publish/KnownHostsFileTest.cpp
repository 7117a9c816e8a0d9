// known_hosts read by the program itself, for files libssh cannot open by
// their narrow names: the verdict on a server's key, and the key types it
// makes the connection prefer, as libssh's own reading gives them.
#include "KnownHostsFile.h"
#include "FtpTestFiles.h"

#include <QMessageAuthenticationCode>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace ardok {
namespace {

using test::WriteFile;

struct KeyFree {
    void operator()(ssh_key key) const { ssh_key_free(key); }
};
using Key = std::unique_ptr<std::remove_pointer_t<ssh_key>, KeyFree>;

Key Generate(ssh_keytypes_e type, int bits) {
    ssh_key key = nullptr;
    EXPECT_EQ(ssh_pki_generate(type, bits, &key), SSH_OK);
    return Key(key);
}

// "TYPE BASE64" of a key's public half.
QByteArray PublicText(const Key& key) {
    char* text = nullptr;
    EXPECT_EQ(ssh_pki_export_pubkey_base64(key.get(), &text), SSH_OK);
    const QByteArray line = QByteArray(ssh_key_type_to_char(ssh_key_type(key.get()))) + ' ' + text;
    ssh_string_free_char(text);
    return line;
}

// A host name hashed as OpenSSH's HashKnownHosts writes it.
QByteArray Hashed(const QByteArray& host) {
    const QByteArray salt = QByteArray::fromHex("00112233445566778899aabbccddeeff00112233");
    return "|1|" + salt.toBase64() + '|' +
           QMessageAuthenticationCode::hash(host, salt, QCryptographicHash::Sha1).toBase64();
}

class KnownHostsFileTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ssh_init(); }
    QString Write(const QByteArray& text) {
        const QString file = dir_.filePath("known_hosts");
        WriteFile(file, text);
        return file;
    }
    ssh_known_hosts_e Check(const QByteArray& text, const QByteArray& host = "[127.0.0.1]:2222") {
        return CheckKnownHostsFile(Write(text), host, server_.get());
    }

    QTemporaryDir dir_;
    Key server_ = Generate(SSH_KEYTYPE_ED25519, 0);
    Key other_ = Generate(SSH_KEYTYPE_ED25519, 0);
    Key ecdsa_ = Generate(SSH_KEYTYPE_ECDSA_P256, 256);
};

TEST_F(KnownHostsFileTest, TheVerdictOnTheServersKey) {
    const QByteArray at = "[127.0.0.1]:2222 ";
    const QByteArray key = PublicText(server_), otherKey = PublicText(other_);
    const QByteArray ecdsaKey = PublicText(ecdsa_);
    const struct {
        const char* what;
        QByteArray text;
        ssh_known_hosts_e verdict;
    } cases[] = {
        {"empty", "", SSH_KNOWN_HOSTS_UNKNOWN},
        {"the key", at + key + '\n', SSH_KNOWN_HOSTS_OK},
        {"CRLF and a comment", "# mine\r\n  \r\n" + at + key + " me@home\r\n", SSH_KNOWN_HOSTS_OK},
        {"for port 22 only", "127.0.0.1 " + key + '\n', SSH_KNOWN_HOSTS_UNKNOWN},
        {"among other hosts",
         "[127.0.0.1]:22,[::1]:2222 " + otherKey + "\n[127.0.0.1]:2222," + "example.org " + key +
             '\n',
         SSH_KNOWN_HOSTS_OK},
        {"hashed", Hashed("[127.0.0.1]:2222") + ' ' + key + '\n', SSH_KNOWN_HOSTS_OK},
        {"a pattern", "[127.0.0.*]:2222 " + key + '\n', SSH_KNOWN_HOSTS_OK},
        {"another key of its type", at + otherKey + '\n', SSH_KNOWN_HOSTS_CHANGED},
        {"a key of another type", at + ecdsaKey + '\n', SSH_KNOWN_HOSTS_OTHER},
        {"changed wins over other", at + ecdsaKey + '\n' + at + otherKey + '\n' + at + ecdsaKey,
         SSH_KNOWN_HOSTS_CHANGED},
        {"the key besides others", at + otherKey + '\n' + at + ecdsaKey + '\n' + at + key,
         SSH_KNOWN_HOSTS_OK},
        {"a bad line of another host", "other.org nonsense AAAA\n" + at + key, SSH_KNOWN_HOSTS_OK},
        {"a bad line of the host spoils the file", at + "nonsense AAAA\n" + at + key,
         SSH_KNOWN_HOSTS_UNKNOWN},
    };
    for (const auto& one : cases)
        EXPECT_EQ(Check(one.text), one.verdict) << one.what;
    EXPECT_EQ(CheckKnownHostsFile(dir_.filePath("missing"), "[127.0.0.1]:2222", server_.get()),
              SSH_KNOWN_HOSTS_UNKNOWN);
    EXPECT_EQ(Check("example.org " + key + '\n', "example.org"), SSH_KNOWN_HOSTS_OK);
}

// The known types first, in the file's order, then libssh's usual ones.
TEST_F(KnownHostsFileTest, TheKnownKeyTypesArePreferred) {
    const Key rsa = Generate(SSH_KEYTYPE_RSA, 1024);
    const QByteArray at = "[127.0.0.1]:2222 ";
    const QString file = Write(at + PublicText(ecdsa_) + '\n' + at + PublicText(rsa) + '\n' +
                               "other.org " + PublicText(server_) + '\n');
    EXPECT_EQ(KnownHostKeyAlgorithms(file, "[127.0.0.1]:2222"),
              "ecdsa-sha2-nistp256,rsa-sha2-512,rsa-sha2-256,ssh-rsa,ssh-ed25519,"
              "ecdsa-sha2-nistp521,ecdsa-sha2-nistp384,sk-ssh-ed25519@openssh.com,"
              "sk-ecdsa-sha2-nistp256@openssh.com");
    EXPECT_EQ(KnownHostKeyAlgorithms(file, "example.org"), "");
}

} // namespace
} // namespace ardok
