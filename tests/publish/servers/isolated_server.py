"""vsftpd or OpenSSH's sshd on loopback, with a test user that exists only for it.

Usage:
  isolated_server.py vsftpd WORK ROOT USER PASSWORD CERT KEY [reuse|noreuse|plain]
  isolated_server.py sshd   WORK ROOT USER PASSWORD AUTHORIZED_KEYS

WORK is an empty temporary folder for the configuration, keys and logs; ROOT is
the user's home and the folder the server serves. The server runs in a mount
namespace of its own in which the password, group and shadow files, the PAM
configuration and /run are temporary copies, so the user and its password
exist for this server only and nothing of the system is changed. Needs root.
Prints "PORT n" (and for sshd "HOSTKEY file.pub") once the server listens; ends
the server when its standard input closes. vsftpd demands TLS, with or without
session reuse, unless "plain" is given: then it speaks plain FTP only.
"""
import os
import signal
import socket
import subprocess
import sys
import threading
import time

UID = 4242


def free_port():
    with socket.socket() as probe:
        probe.bind(("127.0.0.1", 0))
        return probe.getsockname()[1]


def write(path, text, mode=0o644):
    with open(path, "w") as out:
        out.write(text)
    os.chmod(path, mode)


def password_hash(password):
    return subprocess.run(["openssl", "passwd", "-6", "-stdin"], input=password.encode(),
                          capture_output=True, check=True).stdout.decode().strip()


def system_files(work, root, user, password):
    """The account files and PAM configuration the namespace sees."""
    etc = os.path.join(work, "etc")
    os.makedirs(os.path.join(etc, "pam.d"), exist_ok=True)
    with open("/etc/passwd") as f:
        passwd = f.read()
    with open("/etc/group") as f:
        group = f.read()
    # A colon ends a field of the password file: the Linux path of a folder a
    # test under Wine made ("…/dosdevices/c:/users/…") gets its real path.
    home = os.path.realpath(root)
    if ":" in home:
        sys.exit("the test user's home has a colon in its path: %s" % home)
    write(os.path.join(etc, "passwd"),
          passwd + "%s:x:%d:%d:test:%s:/bin/sh\n" % (user, UID, UID, home))
    write(os.path.join(etc, "group"), group + "%s:x:%d:\n" % (user, UID))
    shadow = "root:*:19000:0:99999:7:::\n%s:%s:19000:0:99999:7:::\n" % (
        user, password_hash(password))
    write(os.path.join(etc, "shadow"), shadow, 0o600)
    write(os.path.join(etc, "pam.d", "vsftpd"),
          "auth required pam_unix.so\naccount required pam_permit.so\n"
          "session required pam_permit.so\n")
    write(os.path.join(etc, "ftpusers"), "")
    os.chown(root, UID, UID)
    for folder, _, files in os.walk(root):
        for name in [folder] + [os.path.join(folder, f) for f in files]:
            os.lchown(name, UID, UID)
    return etc


def namespace_script(etc, server_command):
    binds = " && ".join(
        "mount --bind %s/%s /etc/%s" % (etc, name, name)
        for name in ("passwd", "group", "shadow", "pam.d", "ftpusers"))
    return ("set -e; %s && mount -t tmpfs tmpfs /run && mkdir -p /run/sshd && exec %s"
            % (binds, server_command))


def vsftpd(work, root, user, password, cert, key, reuse="reuse"):
    port = free_port()
    empty = os.path.join(work, "empty")
    os.makedirs(empty, exist_ok=True)
    tls = ["ssl_enable=NO"] if reuse == "plain" else [
        "ssl_enable=YES", "rsa_cert_file=%s" % cert, "rsa_private_key_file=%s" % key,
        "require_ssl_reuse=%s" % ("YES" if reuse == "reuse" else "NO"),
        "force_local_logins_ssl=YES", "force_local_data_ssl=YES", "ssl_ciphers=HIGH",
        # An upload must end in close_notify; a listing's end is not answered
        # with one (Qt ends its side of TLS only when it closes first).
        "strict_ssl_read_eof=YES", "strict_ssl_write_shutdown=NO",
        "ssl_sslv2=NO", "ssl_sslv3=NO", "ssl_tlsv1=YES"]
    config = os.path.join(work, "vsftpd.conf")
    write(config, "\n".join([
        "listen=YES", "listen_address=127.0.0.1", "listen_port=%d" % port, "background=NO",
        "anonymous_enable=NO", "local_enable=YES", "write_enable=YES", "local_umask=022",
        "local_root=%s" % root, "secure_chroot_dir=%s" % empty, "pam_service_name=vsftpd",
        "seccomp_sandbox=NO", "isolate=NO", "isolate_network=NO", "utf8_filesystem=YES",
        "pasv_address=127.0.0.1", "port_enable=YES", "pasv_enable=YES"] + tls + [
        "xferlog_enable=YES", "xferlog_std_format=NO", "log_ftp_protocol=YES",
        "vsftpd_log_file=%s" % os.path.join(work, "vsftpd.log"), ""]), 0o600)
    etc = system_files(work, root, user, password)
    return port, namespace_script(etc, "/usr/sbin/vsftpd %s" % config), []


def sshd(work, root, user, password, authorized_keys):
    port = free_port()
    os.chmod(work, 0o755)  # the user reads its authorized keys from here
    if os.path.exists(authorized_keys):
        os.chmod(authorized_keys, 0o644)
    host_key = os.path.join(work, "host_ed25519")
    subprocess.run(["ssh-keygen", "-q", "-t", "ed25519", "-N", "", "-f", host_key], check=True)
    config = os.path.join(work, "sshd_config")
    write(config, "\n".join([
        "Port %d" % port, "ListenAddress 127.0.0.1", "HostKey %s" % host_key,
        "PidFile %s" % os.path.join(work, "sshd.pid"),
        "AuthorizedKeysFile %s" % authorized_keys, "StrictModes no", "UsePAM no",
        "PasswordAuthentication yes", "KbdInteractiveAuthentication no",
        "PubkeyAuthentication yes", "PermitRootLogin no", "AllowUsers %s" % user,
        "Subsystem sftp internal-sftp", "UseDNS no", "LogLevel QUIET", ""]), 0o600)
    etc = system_files(work, root, user, password)
    return port, namespace_script(etc, "/usr/sbin/sshd -D -e -f %s" % config), [
        "HOSTKEY %s.pub" % host_key]


def wait_listening(port, process, seconds=15):
    deadline = time.time() + seconds
    while time.time() < deadline and process.poll() is None:
        try:
            with socket.create_connection(("127.0.0.1", port), timeout=0.5):
                return True
        except OSError:
            time.sleep(0.05)
    return False


def main():
    kind, args = sys.argv[1], sys.argv[2:]
    port, script, extra = {"vsftpd": vsftpd, "sshd": sshd}[kind](*args)
    process = subprocess.Popen(["unshare", "--mount", "--propagation", "private", "sh", "-c",
                                script], start_new_session=True)
    if not wait_listening(port, process):
        process.kill()
        sys.exit("the %s test server did not start" % kind)
    for line in extra:
        print(line, flush=True)
    print("PORT", port, flush=True)

    def stop(*_):
        try:
            os.killpg(process.pid, signal.SIGTERM)
            process.wait(3)
        except (ProcessLookupError, subprocess.TimeoutExpired):
            os.killpg(process.pid, signal.SIGKILL)
        os._exit(0)

    signal.signal(signal.SIGTERM, stop)
    threading.Thread(target=lambda: (sys.stdin.read(), stop()), daemon=True).start()
    process.wait()


if __name__ == "__main__":
    main()
