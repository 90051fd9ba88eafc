#!/usr/bin/env python3
"""Copies the libraries a port's program needs from a root of Debian's
packages into libs.ARCH/, and each one's package's licence into licenses/.

    port_libs.py ROOT TRIPLET PROGRAM LIBS LICENSES DEBS

What the firmware itself brings is left out: glibc, the GCC runtime and the
device's SDL2, which sdl12-compat opens by name. Everything else the
program needs, and what that needs in turn, is shipped. DEBS is the folder
of the root's .deb files, read to say which package a library came from.
"""
import os
import re
import shutil
import subprocess
import sys

FIRMWARE = re.compile(r"^(libc|libm|libdl|libpthread|librt|libresolv|libutil|ld-linux[-\w]*|"
                      r"libgcc_s|libstdc\+\+|libSDL2-2\.0)\.so(\.\d+)*$")


def needed(path):
    out = subprocess.run(["readelf", "-d", path], capture_output=True, text=True,
                         check=True).stdout
    return re.findall(r"\(NEEDED\)[^\[]*\[([^\]]+)\]", out)


def owners(debs):
    """Library file name -> package, from the .debs' contents."""
    found = {}
    for deb in sorted(os.listdir(debs)):
        if not deb.endswith(".deb"):
            continue
        package = deb.split("_")[0]
        listing = subprocess.run(["dpkg-deb", "-c", os.path.join(debs, deb)],
                                 capture_output=True, text=True, check=True).stdout
        for line in listing.splitlines():
            name = os.path.basename(line.split()[5])
            if ".so" in name:
                found.setdefault(name, package)
    return found


def main():
    root, triplet, program, libs, licenses, debs = sys.argv[1:7]
    folders = [f"{root}/lib/{triplet}", f"{root}/usr/lib/{triplet}",
               f"{root}/usr/lib/{triplet}/pulseaudio"]
    shipped, todo = {}, needed(program)
    while todo:
        name = todo.pop()
        if name in shipped or FIRMWARE.match(name):
            continue
        where = next((os.path.join(f, name) for f in folders
                      if os.path.exists(os.path.join(f, name))), None)
        if where is None:
            sys.exit(f"port_libs: {name} is in no folder of {root}")
        shipped[name] = os.path.realpath(where)
        todo += needed(where)

    os.makedirs(libs, exist_ok=True)
    os.makedirs(licenses, exist_ok=True)
    package_of = owners(debs)
    packages = set()
    for name, real in sorted(shipped.items()):
        shutil.copyfile(real, os.path.join(libs, name))
        package = package_of.get(os.path.basename(real)) or package_of.get(name)
        if package is None:
            sys.exit(f"port_libs: no package ships {real}")
        packages.add(package)
    # The GCC runtime that the program carries (static libstdc++).
    packages.add("gcc-12-base")
    for package in sorted(packages):
        text = os.path.realpath(f"{root}/usr/share/doc/{package}/copyright")
        if not text.startswith(os.path.realpath(root)) or not os.path.exists(text):
            sys.exit(f"port_libs: no copyright for {package}")
        shutil.copyfile(text, os.path.join(licenses, f"{package}.copyright"))
    for name in sorted(shipped):
        print(name)


if __name__ == "__main__":
    main()
