"""OpenSSH's ssh-agent on a socket, holding one key, for the SFTP tests.

Usage: ssh_agent.py SOCKET KEY
Starts the agent listening on SOCKET, adds the private key file KEY to it and
prints "READY" (or "FAILED why"); ends the agent when its standard input
closes. Under Wine the launcher starts it, so that a Windows program reaches
the agent through the socket's file.
"""
import os
import subprocess
import sys
import time


def main():
    socket_path, key = sys.argv[1], sys.argv[2]
    agent = subprocess.Popen(["ssh-agent", "-D", "-a", socket_path], stdout=subprocess.DEVNULL)
    try:
        deadline = time.time() + 10
        while not os.path.exists(socket_path) and time.time() < deadline:
            time.sleep(0.02)
        added = subprocess.run(["ssh-add", key], env=dict(os.environ, SSH_AUTH_SOCK=socket_path),
                               stdin=subprocess.DEVNULL, capture_output=True)
        if added.returncode != 0:
            print("FAILED", added.stderr.decode(errors="replace").strip(), flush=True)
        else:
            print("READY", flush=True)
        sys.stdin.read()
    finally:
        agent.terminate()
        agent.wait(5)


if __name__ == "__main__":
    main()
