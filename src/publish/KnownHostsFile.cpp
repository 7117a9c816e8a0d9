#include "KnownHostsFile.h"

#include <QByteArrayList>
#include <QFile>

#include <cctype>
#include <functional>

namespace ardok {

namespace {

// Hands each entry of the file for the host to take (which frees nothing);
// false at a line that cannot be read, as libssh then takes none of the file.
bool ForEachEntry(const QString& file, const QByteArray& hostPort,
                  const std::function<void(ssh_knownhosts_entry*)>& take) {
    QFile known(file);
    if (!known.open(QIODevice::ReadOnly))
        return true; // a file that is not there knows no host
    while (!known.atEnd()) {
        QByteArray line = known.readLine();
        while (line.endsWith('\n') || line.endsWith('\r'))
            line.chop(1);
        qsizetype start = 0;
        while (start < line.size() && std::isspace(static_cast<unsigned char>(line[start])))
            ++start;
        if (start == line.size() || line[start] == '#' || line[start] == '@')
            continue;
        ssh_knownhosts_entry* entry = nullptr;
        const int parsed =
            ssh_known_hosts_parse_line(hostPort.constData(), line.constData(), &entry);
        if (parsed == SSH_AGAIN)
            continue;
        if (parsed != SSH_OK)
            return false;
        take(entry);
        ssh_knownhosts_entry_free(entry);
    }
    return true;
}

} // namespace

ssh_known_hosts_e CheckKnownHostsFile(const QString& file, const QByteArray& hostPort,
                                      ssh_key serverKey) {
    ssh_known_hosts_e found = SSH_KNOWN_HOSTS_UNKNOWN;
    const bool read = ForEachEntry(file, hostPort, [&](ssh_knownhosts_entry* entry) {
        if (found == SSH_KNOWN_HOSTS_OK)
            return;
        if (ssh_key_cmp(serverKey, entry->publickey, SSH_KEY_CMP_PUBLIC) == 0)
            found = SSH_KNOWN_HOSTS_OK;
        else if (ssh_key_type(serverKey) == ssh_key_type(entry->publickey))
            found = SSH_KNOWN_HOSTS_CHANGED;
        else if (found != SSH_KNOWN_HOSTS_CHANGED)
            found = SSH_KNOWN_HOSTS_OTHER;
    });
    return read ? found : SSH_KNOWN_HOSTS_UNKNOWN;
}

QByteArray KnownHostKeyAlgorithms(const QString& file, const QByteArray& hostPort) {
    QByteArrayList known;
    const bool read = ForEachEntry(file, hostPort, [&](ssh_knownhosts_entry* entry) {
        const ssh_keytypes_e type = ssh_key_type(entry->publickey);
        const QByteArray algorithms = type == SSH_KEYTYPE_RSA
                                          ? QByteArray("rsa-sha2-512,rsa-sha2-256,ssh-rsa")
                                          : QByteArray(ssh_key_type_to_char(type));
        if (!algorithms.isEmpty() && !known.contains(algorithms))
            known << algorithms;
    });
    if (!read || known.isEmpty())
        return QByteArray();
    // libssh's usual host key algorithms after the known ones.
    static const QByteArrayList usual{"ssh-ed25519",
                                      "ecdsa-sha2-nistp521",
                                      "ecdsa-sha2-nistp384",
                                      "ecdsa-sha2-nistp256",
                                      "sk-ssh-ed25519@openssh.com",
                                      "sk-ecdsa-sha2-nistp256@openssh.com",
                                      "rsa-sha2-512",
                                      "rsa-sha2-256"};
    QByteArrayList names = known.join(',').split(',');
    for (const QByteArray& name : usual)
        if (!names.contains(name))
            names << name;
    return names.join(',');
}

} // namespace ardok
