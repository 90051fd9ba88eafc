#!/bin/sh
# The Debian package's own files: the menu entry and the metadata validate,
# the manual page formats without warnings, and the committed icons (the
# desktop's and the browser page's) are what the generator draws from the
# blocks as they are now; so is the page's text font, cut from the game's.
# Usage: package_files.sh BUILD_PACKAGING_DIR   (from the project root)
set -u
built=$1
status=0
desktop-file-validate packaging/*.desktop || status=1
appstreamcli validate --no-net "$built"/*.metainfo.xml > "$built/appstream.log" 2>&1 ||
    { cat "$built/appstream.log"; status=1; }
warnings=$(LC_ALL=C.UTF-8 groff -man -ww -z "$built/pelmora.6" 2>&1)
[ -z "$warnings" ] || { echo "pelmora.6: $warnings"; status=1; }
/usr/bin/python3 - <<'PY' || status=1
import pathlib, subprocess, sys, tempfile
from PIL import Image
# The desktop's hicolor icons; the browser page's home-screen icons and font.
KEPT = {"hicolor": pathlib.Path("packaging/icons"), "web": pathlib.Path("packaging/web")}
with tempfile.TemporaryDirectory() as tmp:
    out = {name: pathlib.Path(tmp) / name for name in KEPT}
    subprocess.run(["/usr/bin/python3", "tools/assets/gen_assets.py", "--only-icons",
                    "--icons", out["hicolor"], "--web-icons", out["web"]],
                   check=True, stdout=subprocess.DEVNULL)
    for name, kept_dir in KEPT.items():
        drawn = sorted(p.relative_to(out[name]) for p in out[name].rglob("*") if p.is_file())
        kept = sorted(p.relative_to(kept_dir) for p in kept_dir.rglob("*") if p.is_file())
        if drawn != kept:
            sys.exit("icons: committed %s, drawn %s" % (kept, drawn))
        for rel in drawn:
            if rel.suffix != ".png":  # the page's font: made byte for byte again
                same = (out[name] / rel).read_bytes() == (kept_dir / rel).read_bytes()
            else:
                a = Image.open(out[name] / rel)
                b = Image.open(kept_dir / rel)
                same = a.size == b.size and a.mode == b.mode and a.tobytes() == b.tobytes()
            if not same:
                sys.exit("icons: %s/%s is not what tools/assets/gen_assets.py makes; "
                         "run /usr/bin/python3 tools/assets/gen_assets.py --only-icons"
                         % (kept_dir, rel))
PY
[ $status -ne 0 ] || echo ok
exit $status
