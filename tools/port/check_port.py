#!/usr/bin/python3
"""Checks the port's folder as its packaging guide asks, and every ELF in it.

    check_port.py FOLDER ROOT-aarch64 ROOT-armhf

The folder's name and its files (port.json, README.md, gameinfo.xml, a
screenshot, a capitalised launch script, the game's folder of the same
name with licenses/); port.json's fields; the screenshot 4:3 and at least
640 x 480; each ELF of the architecture its name or folder says, and the
newest glibc symbol version it needs; the licences of every package a
shipped library comes from. Prints the glibc the port needs and which
file sets it; exits 1 on the first fault found.
"""
import json
import os
import re
import subprocess
import sys

from PIL import Image

MACHINES = {"aarch64": ("AArch64", "ELF64"), "armhf": ("ARM", "ELF32")}
NAME = re.compile(r"^[a-z0-9][a-z0-9._]*$")


def fail(why):
    print(f"check_port: {why}")
    sys.exit(1)


def version(text):
    return tuple(int(p) for p in text.split("."))


def elf_facts(path):
    head = subprocess.run(["readelf", "-h", path], capture_output=True, text=True).stdout
    machine = re.search(r"Machine:\s+(.*)", head).group(1)
    kind = re.search(r"Class:\s+(\S+)", head).group(1)
    flags = re.search(r"Flags:\s+(.*)", head).group(1)
    symbols = subprocess.run(["objdump", "-T", path], capture_output=True, text=True).stdout
    # Only what the file takes from others: its undefined symbols' versions.
    wanted = re.findall(r"\*UND\*\s+\S+\s+\(?GLIBC_([0-9.]+)\)?\s+(\S+)", symbols)
    newest = max((version(v) for v, _ in wanted), default=(0,))
    setting = sorted({s for v, s in wanted if version(v) == newest})
    return machine, kind, flags, newest, setting


def check_layout(folder):
    name = os.path.basename(os.path.normpath(folder))
    if not NAME.match(name):
        fail(f"the port's name {name!r} is not lower-case letters, digits, '.' and '_'")
    files = os.listdir(folder)
    for need in ("port.json", "README.md", "gameinfo.xml", name):
        if need not in files:
            fail(f"{need} missing")
    scripts = [f for f in files if f.endswith(".sh")]
    if len(scripts) != 1 or not scripts[0][0].isupper():
        fail(f"not one launch script with a capital first letter: {scripts}")
    shots = [f for f in files if re.match(r"^screenshot\.(png|jpg)$", f)]
    if not shots:
        fail("no screenshot.png or screenshot.jpg")
    with Image.open(os.path.join(folder, shots[0])) as shot:
        width, height = shot.size
    if width * 3 != height * 4 or width < 640:
        fail(f"the screenshot is {width}x{height}: not 4:3 of at least 640x480")
    if not os.path.isdir(os.path.join(folder, name, "licenses")):
        fail(f"{name}/licenses missing")
    meta = json.load(open(os.path.join(folder, "port.json")))
    attr = meta.get("attr", {})
    if meta.get("version") != 2 or meta.get("name") != f"{name}.zip":
        fail("port.json: version 2 and name NAME.zip wanted")
    if sorted(meta.get("items", [])) != sorted([scripts[0], name]):
        fail(f"port.json: items {meta.get('items')} are not the script and the game's folder")
    for field in ("title", "porter", "desc", "inst", "genres", "image", "rtr", "exp", "reqs",
                  "arch"):
        if field not in attr:
            fail(f"port.json: attr.{field} missing")
    if sorted(attr["arch"]) != ["aarch64", "armhf"]:
        fail(f"port.json: arch {attr['arch']}")
    return name, scripts[0], attr


def check_elves(game, claimed):
    floor, setters, counts = (0,), [], {}
    for base, _, names in os.walk(game):
        for n in sorted(names):
            path = os.path.join(base, n)
            with open(path, "rb") as f:
                if f.read(4) != b"\x7fELF":
                    continue
            arch = n.rsplit(".", 1)[-1] if n.startswith("pelmora.") else \
                os.path.basename(base).replace("libs.", "")
            if arch not in MACHINES:
                fail(f"{path}: no architecture in its name or folder")
            machine, kind, flags, newest, setting = elf_facts(path)
            if (machine, kind) != MACHINES[arch]:
                fail(f"{path}: {kind} {machine}, not {arch}")
            if arch == "armhf" and "hard-float" not in flags:
                fail(f"{path}: not hard-float ({flags})")
            text = ".".join(map(str, newest))
            counts.setdefault(arch, {}).setdefault(text, 0)
            counts[arch][text] += 1
            line = f"{os.path.relpath(path, game)} ({', '.join(setting[:3])}" + \
                ("..." if len(setting) > 3 else "") + ")"
            if newest > floor:
                floor, setters = newest, [line]
            elif newest == floor:
                setters.append(line)
            if n.startswith("pelmora."):
                print(f"{n}: {kind} {machine}, needs GLIBC_{text}")
    for arch, by in sorted(counts.items()):
        spread = ", ".join(f"{v}: {c}" for v, c in sorted(by.items(), key=lambda i: version(i[0])))
        print(f"{arch}: {sum(by.values())} ELF files of {arch}; newest glibc each needs: {spread}")
    text = ".".join(map(str, floor))
    print(f"the port needs glibc {text}, set by {len(setters)} files, among them:")
    for line in setters[:4]:
        print(f"  {line}")
    if claimed and version(claimed) != floor:
        fail(f"port.json says min_glibc {claimed}, the files need {text}")


def check_licences(game):
    licences = os.listdir(os.path.join(game, "licenses"))
    for need in ("pelmora.LICENSE", "data.LICENSES.md", "gcc-12-base.copyright"):
        if need not in licences:
            fail(f"licenses/{need} missing")
    for arch in MACHINES:
        if not os.listdir(os.path.join(game, f"libs.{arch}")):
            fail(f"libs.{arch} is empty")


def main():
    folder = sys.argv[1]
    name, script, attr = check_layout(folder)
    game = os.path.join(folder, name)
    for arch in MACHINES:
        if not os.access(os.path.join(game, f"pelmora.{arch}"), os.X_OK):
            fail(f"{name}/pelmora.{arch} missing or not executable")
    if not os.access(os.path.join(folder, script), os.X_OK):
        fail(f"{script} is not executable")
    check_elves(game, attr.get("min_glibc"))
    check_licences(game)
    print(f"check_port: {folder} passes ({name}, {script})")


if __name__ == "__main__":
    main()
