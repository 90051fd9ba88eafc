#!/usr/bin/python3
"""Writes a folder as a gzip'd newc cpio archive owned by root, with
/dev/console, without needing root: usage cpio.py FOLDER OUT.cpio.gz"""
import gzip
import os
import stat
import sys


def entry(out, name, mode, data=b"", rdev=(0, 0), ino=[0]):
    ino[0] += 1
    name_bytes = name.encode() + b"\0"
    fields = [ino[0], mode, 0, 0, 1, 0, len(data), 0, 0, rdev[0], rdev[1], len(name_bytes), 0]
    out.write(b"070701" + b"".join(b"%08X" % f for f in fields) + name_bytes)
    out.write(b"\0" * (-(110 + len(name_bytes)) % 4))
    out.write(data + b"\0" * (-len(data) % 4))


def main():
    folder, target = sys.argv[1:]
    with gzip.open(target, "wb", compresslevel=6) as out:
        for top, dirs, files in os.walk(folder):
            dirs.sort()
            rel = os.path.relpath(top, folder)
            if rel != ".":
                entry(out, rel, stat.S_IFDIR | 0o755)
            for name in sorted(files):
                path = os.path.join(top, name)
                mode = os.lstat(path).st_mode
                if not stat.S_ISREG(mode):
                    continue  # device nodes are made here, never read
                with open(path, "rb") as f:
                    data = f.read()
                perm = 0o755 if mode & 0o111 else 0o644
                entry(out, os.path.normpath(os.path.join(rel, name)), stat.S_IFREG | perm, data)
        entry(out, "dev/console", stat.S_IFCHR | 0o600, rdev=(5, 1))
        entry(out, "TRAILER!!!", 0)


if __name__ == "__main__":
    main()
