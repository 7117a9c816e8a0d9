"""Runs one of Debian's tools the tests need beside their servers (openssl,
ssh-keygen), as the launcher's servers run.

Usage: run_tool.py TOOL ARGUMENT...
Prints what the tool wrote to its standard output, then "EXIT n" with its exit
status; its standard error goes to the launcher's.
"""
import subprocess
import sys

TOOLS = {"openssl", "ssh-keygen"}


def main():
    if len(sys.argv) < 2 or sys.argv[1] not in TOOLS:
        sys.exit("run_tool.py: not a tool of the tests")
    done = subprocess.run(sys.argv[1:], stdin=subprocess.DEVNULL, stdout=subprocess.PIPE)
    sys.stdout.buffer.write(done.stdout)
    if done.stdout and not done.stdout.endswith(b"\n"):
        sys.stdout.buffer.write(b"\n")
    print("EXIT", done.returncode, flush=True)


if __name__ == "__main__":
    main()
