"""Makes empty files named 0, 1, … COUNT-1 in a folder, for the tests of long
listings. Under Wine the launcher runs it on the Linux side: Wine makes each
new file in a folder of many files in time that grows with the folder.

Usage: empty_files.py FOLDER COUNT
Prints "MADE COUNT" when they are there.
"""
import os
import sys


def main():
    folder, count = sys.argv[1], int(sys.argv[2])
    os.makedirs(folder, exist_ok=True)
    for i in range(count):
        open(os.path.join(folder, str(i)), "w").close()
    print("MADE", count, flush=True)
    sys.stdin.read()


if __name__ == "__main__":
    main()
