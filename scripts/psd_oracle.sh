#!/usr/bin/env bash
# psd.oracle: our PSD writer and the board export checked by psd-tools, a
# reader we did not write. The psd test program writes the documents with a
# manifest of every record (fields, group markers, masks and their default
# colour, expected pixels as PNG) and the expected composites; psd-tools
# must read each the same. Installs python3-psd-tools when missing.
#   scripts/psd_oracle.sh <psd_tests binary>
set -euo pipefail
binary="${1:?usage: psd_oracle.sh <psd_tests binary>}"
python=/usr/bin/python3  # Debian's, where python3-psd-tools lives
if ! "$python" -c 'import psd_tools' 2>/dev/null; then
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo=sudo
  $sudo apt-get update -q
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q --no-install-recommends python3-psd-tools
fi
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
QT_QPA_PLATFORM=offscreen QUILLORA_PSD_ORACLE_DIR="$work" "$binary" \
  --gtest_filter='PSDOracleDocuments.*' >"$work/test.log" 2>&1 || { cat "$work/test.log"; exit 1; }
"$python" - "$work" <<'PY'
import glob, os, sys
from PIL import Image
from psd_tools import PSDImage

work = sys.argv[1]
failures = []

def check(condition, what):
    if not condition:
        failures.append(what)

def same(a, b):
    return a.size == b.size and a.tobytes() == b.tobytes()

for manifest in sorted(glob.glob(os.path.join(work, "*.txt"))):
    if manifest.endswith("test.log"):
        continue
    lines = [l.rstrip("\n").split("\t") for l in open(manifest, encoding="utf-8") if l.strip()]
    doc = next(l for l in lines if l[0] == "doc")
    name = doc[1]
    psd = PSDImage.open(os.path.join(work, name))
    mode = int(doc[2])
    check(psd.channels == (1 if mode == 1 else 3), name + ": channels")
    composite = psd.topil()
    expected = Image.open(os.path.join(work, doc[3]))
    if mode == 1:
        check(same(composite.convert("L"), expected.convert("L")), name + ": composite")
    else:
        check(same(composite.convert("RGB"), expected.convert("RGB")), name + ": composite")
    info = psd._record.layer_and_mask_information.layer_info
    records = info.layer_records if info else []
    layers = {id(l._record): l for l in psd.descendants()}
    # Every record decodes.
    for l in psd.descendants():
        if not l.is_group() and l.width and l.height:
            check(l.topil() is not None, name + ": layer " + l.name + " decodes")
    for row in (l for l in lines if l[0] == "record"):
        (_, i, opacity, clipping, flags, key, top, left, bottom, right, divider, png, grey,
         mask, mtop, mleft, mdefault, lname) = row
        i = int(i)
        r = records[i]
        where = "%s record %d (%s)" % (name, i, lname)
        # psd-tools decodes the counted name as Mac Roman; ours is Latin-1.
        check(r.name.encode("macroman").decode("latin-1") == lname, where + ": name " + repr(r.name))
        check(r.opacity == int(opacity), where + ": opacity")
        check(int(r.clipping.value) == int(clipping), where + ": clipping")
        f = int(flags)
        check(bool(r.flags.transparency_protected) == bool(f & 1), where + ": locked")
        check(bool(r.flags.visible) == (not f & 2), where + ": hidden")
        check(bool(r.flags.pixel_data_irrelevant) == bool(f & 16), where + ": group flags")
        check(r.blend_mode.value.decode("latin-1") == key, where + ": blend key")
        check((r.top, r.left, r.bottom, r.right) == (int(top), int(left), int(bottom), int(right)),
              where + ": rectangle")
        blocks = r.tagged_blocks
        kind = 0
        if blocks is not None:
            for k in blocks.keys():
                if getattr(k, "value", k) in (b"lsct",):
                    kind = int(blocks.get_data(k).kind.value)
        check(kind == int(divider), where + ": section divider %d" % kind)
        if png != "-":
            layer = layers.get(id(r))
            check(layer is not None, where + ": a pixel layer")
            if layer is not None:
                want = Image.open(os.path.join(work, png))
                got = layer.topil()
                if mode == 1:
                    # Greyscale layers: the grey channel is constant, the
                    # transparency carries the shape.
                    check(got.mode == "LA", where + ": LA")
                    g, a = got.split()
                    check(set(g.getdata()) == {int(grey)}, where + ": grey")
                    check(same(a, want.convert("L")), where + ": coverage")
                else:
                    check(same(got.convert("RGBA"), want.convert("RGBA")), where + ": pixels")
                if mask != "-":
                    m = layer.mask
                    check(m is not None, where + ": mask")
                    if m is not None:
                        check((m.top, m.left) == (int(mtop), int(mleft)), where + ": mask place")
                        check(m.background_color == int(mdefault), where + ": mask default")
                        check(same(m.topil().convert("L"), Image.open(os.path.join(work, mask)).convert("L")),
                              where + ": mask pixels")
    print("checked", name, len(records), "records")

if failures:
    print("\n".join(failures))
    sys.exit(1)
PY
