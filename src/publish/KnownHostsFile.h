#pragma once

#include <QByteArray>
#include <QString>

#include <libssh/libssh.h>

namespace ardok {

// What one known_hosts file says of a server's key, read by the file's wide
// name, with the verdicts and rules of libssh's own check (which opens it by
// its narrow name): SSH_KNOWN_HOSTS_OK when a line for the host holds the key,
// else CHANGED when one holds another key of its type, else OTHER when one
// holds a key of another type, else UNKNOWN (also for a missing file, or one
// with a line that cannot be read). hostPort is "host", or "[host]:port" for a
// port other than 22, as known_hosts names it; comments and marker lines
// (@cert-authority, @revoked) are passed over.
ssh_known_hosts_e CheckKnownHostsFile(const QString& file, const QByteArray& hostPort,
                                      ssh_key serverKey);

// The host key algorithms of the keys the file holds for the host, as libssh
// prefers them when it reads the file itself, followed by its usual ones; empty
// when the file holds none for the host.
QByteArray KnownHostKeyAlgorithms(const QString& file, const QByteArray& hostPort);

} // namespace ardok
