"""Runs one of Debian's tools the tests need beside their servers (openssl,
ssh-keygen, exiftool), as the launcher's servers run.

Usage: run_tool.py TOOL ARGUMENT...
Prints what the tool wrote to its standard error, then what it wrote to its
standard output, then "EXIT n" with its exit status, each part ending its line
(the launcher passes both streams on as one).
"""
import subprocess
import sys

TOOLS = {"openssl", "ssh-keygen", "exiftool"}


def main():
    if len(sys.argv) < 2 or sys.argv[1] not in TOOLS:
        sys.exit("run_tool.py: not a tool of the tests")
    done = subprocess.run(sys.argv[1:], stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                          stderr=subprocess.PIPE)
    for stream, text in ((sys.stderr, done.stderr), (sys.stdout, done.stdout)):
        stream.buffer.write(text)
        if text and not text.endswith(b"\n"):
            stream.buffer.write(b"\n")
        stream.flush()
    print("EXIT", done.returncode, flush=True)


if __name__ == "__main__":
    main()
