#!/usr/bin/env bash
# Writes the PSD import's test documents into tests/fixtures/psd/ (run by
# hand; the output is committed, each file at most 64 KiB):
#  - with GIMP in batch mode (Script-Fu, RLE): paper, a group holding a
#    multiply layer at 75 % with a mask, and a hidden screen layer with a
#    non-ASCII name reaching past the right edge;
#  - with ImageMagick: two layers in RLE, the same uncompressed, and the kinds
#    the import refuses (16 bits, CMYK, greyscale, PSB, ZIP);
#  - beside every readable document, what psd-tools decodes of it: each layer
#    and mask as PNG and a manifest of their places and settings.
# Installs gimp, imagemagick and python3-psd-tools (Debian packages) when
# they are missing.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
out="$root/tests/fixtures/psd"
mkdir -p "$out"

# Debian's own tools: another python3 or a convert of another origin may come
# first on PATH.
python=/usr/bin/python3
convert=/usr/bin/convert-im6.q16
gimp=/usr/bin/gimp-console-2.10

missing=()
[ -x "$gimp" ] || missing+=(gimp)
[ -x "$convert" ] || missing+=(imagemagick)
"$python" -c 'import psd_tools' 2>/dev/null || missing+=(python3-psd-tools)
if [ ${#missing[@]} -gt 0 ]; then
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo=sudo
  $sudo apt-get update
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends "${missing[@]}"
fi

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# ---- GIMP: a group, a mask, a hidden layer past the edge ----
"$gimp" -i -b - >"$work/gimp.log" 2>&1 <<EOF
(let* ((img (car (gimp-image-new 96 64 RGB)))
       (paper (car (gimp-layer-new img 96 64 RGBA-IMAGE "Paper" 100 LAYER-MODE-NORMAL)))
       (group (car (gimp-layer-group-new img)))
       (ink (car (gimp-layer-new img 40 30 RGBA-IMAGE "Ink" 75 LAYER-MODE-MULTIPLY)))
       (tone (car (gimp-layer-new img 40 20 RGBA-IMAGE "Écran à droite" 100 LAYER-MODE-SCREEN))))
  (gimp-image-insert-layer img paper 0 0)
  (gimp-context-set-foreground '(250 245 230))
  (gimp-drawable-fill paper FILL-FOREGROUND)
  (gimp-item-set-name group "Inks")
  (gimp-image-insert-layer img group 0 0)
  (gimp-image-insert-layer img ink group 0)
  (gimp-layer-set-offsets ink 10 12)
  (gimp-context-set-foreground '(200 40 40))
  (gimp-drawable-fill ink FILL-FOREGROUND)
  (gimp-image-select-ellipse img CHANNEL-OP-REPLACE 14 14 20 20)
  (gimp-context-set-foreground '(20 20 120))
  (gimp-drawable-edit-fill ink FILL-FOREGROUND)
  (gimp-selection-none img)
  (let* ((mask (car (gimp-layer-create-mask ink ADD-MASK-WHITE))))
    (gimp-layer-add-mask ink mask)
    (gimp-image-select-rectangle img CHANNEL-OP-REPLACE 30 12 20 10)
    (gimp-context-set-foreground '(0 0 0))
    (gimp-drawable-edit-fill mask FILL-FOREGROUND)
    (gimp-selection-none img))
  (gimp-image-insert-layer img tone 0 0)
  (gimp-layer-set-offsets tone 70 30)
  (gimp-context-set-foreground '(40 160 90))
  (gimp-drawable-fill tone FILL-FOREGROUND)
  (gimp-item-set-visible tone FALSE)
  (file-psd-save RUN-NONINTERACTIVE img paper "$out/gimp_layers.psd" "gimp_layers.psd" 1 0)
  (gimp-quit 0))
EOF

# ---- ImageMagick: layers from PNG files (it reverses the blend key of
# layers whose compose is set, as xc: images have) ----
"$convert" -size 48x32 xc:'#f4f0e8' "PNG32:$work/paper.png"
"$convert" -size 20x12 xc:'#3050a0' -alpha set -channel A -evaluate set 60% +channel \
  "PNG32:$work/wash.png"
"$convert" -size 48x32 xc:'#f4f0e8' -fill '#3050a0' -draw 'rectangle 8,6 27,17' "PNG32:$work/flat.png"
layers=("$work/flat.png" "$work/paper.png" -page +8+6 "$work/wash.png")
"$convert" "${layers[@]}" -compress RLE "$out/magick_rle.psd"
"$convert" "${layers[@]}" -compress none "$out/magick_raw.psd"
"$convert" "${layers[@]}" -depth 16 "$out/magick_16bit.psd"
"$convert" "${layers[@]}" -colorspace CMYK "$out/magick_cmyk.psd"
"$convert" "${layers[@]}" -colorspace Gray "$out/magick_gray.psd"
"$convert" "${layers[@]}" "$work/magick.psb"
mv "$work/magick.psb" "$out/magick_psb.psd"
"$convert" "${layers[@]}" -compress Zip "$out/magick_zip.psd"

# ---- psd-tools: every layer and mask of the readable documents ----
for psd in gimp_layers magick_rle magick_raw; do
  "$python" - "$out/$psd.psd" "$out/$psd" <<'PY'
import sys
from psd_tools import PSDImage

psd = PSDImage.open(sys.argv[1])
base = sys.argv[2]
lines = []
k = 0
for layer in psd.descendants():
    if layer.is_group():
        continue
    record = layer._record
    if layer.width == 0 or layer.height == 0:
        continue
    image = layer.topil()
    if image is None:
        continue
    image.convert("RGBA").save("%s.%d.png" % (base, k))
    key = record.blend_mode.value.decode("latin-1")
    lines.append("layer %d %d %d %d %d %d %s %d %d %s" % (
        k, layer.left, layer.top, record.opacity, record.clipping.value,
        int(record.flags.transparency_protected) + 2 * int(not layer.visible),
        key.replace(" ", "_"), layer.width, layer.height, layer.name))
    mask = layer.mask
    if mask is not None and mask.width > 0 and mask.height > 0:
        mask.topil().convert("L").save("%s.%d.mask.png" % (base, k))
        lines.append("mask %d %d %d %d" % (k, mask.left, mask.top, mask.background_color))
    k += 1
with open(base + ".txt", "w", encoding="utf-8") as f:
    f.write("\n".join(lines) + "\n")
PY
done

{
  echo "gimp $("$gimp" --version | head -1)"
  echo "imagemagick $("$convert" -version | head -1)"
  echo "psd-tools $(dpkg-query -W -f '${Version}' python3-psd-tools)"
} >"$out/versions.txt"
ls -l "$out"
