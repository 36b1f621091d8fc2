#!/usr/bin/env bash
# A resource root for the start-up and memory benchmarks as it will be with every game's
# pictures: a copy of BUILT_ROOT in which the sheets no game fills yet (the tiny ones) are
# stood in by copies of the largest built sheets, in turn, until the sheets hold MB megabytes
# of pixels (default 300). Each stand-in keeps its own sheet name and one frame of its own
# ("standin_<sheet>.png"), so no frame name is defined twice.
#   bench/startup/standin_root.sh BUILT_ROOT OUT_ROOT [MB]
set -euo pipefail
built=${1:?built resource root}
out=${2:?output root}
target_mb=${3:-300}
[ -f "$built/sprite/num1.plist" ] || { echo "$built is no resource root" >&2; exit 1; }

# Width and height of a PNG from its header chunk.
png_size() { od -An -tu1 -j16 -N8 "$1" | awk '{print $1*16777216+$2*65536+$3*256+$4, $5*16777216+$6*65536+$7*256+$8}'; }

rm -rf "$out"
cp -al "$built" "$out"  # hard links: nothing in the copy is written in place

sheets=()
for n in $(seq 1 31); do [ "$n" != 10 ] && sheets+=("num$n"); done
sheets+=(num_pin num_sudoku num_win num_four line_items line_words)

total=0
empty=()
declare -A bytes
for s in "${sheets[@]}"; do
  read -r w h < <(png_size "$out/sprite/$s.png")
  bytes[$s]=$((w * h * 4))
  total=$((total + w * h * 4))
  [ $((w * h)) -le 4096 ] && empty+=("$s")
done
# The built sheets, largest first.
mapfile -t largest < <(for s in "${sheets[@]}"; do echo "${bytes[$s]} $s"; done | sort -rn | awk '$1 > 16384 {print $2}')
[ ${#largest[@]} -gt 0 ] || { echo "no built sheet to copy" >&2; exit 1; }

i=0
for s in "${empty[@]}"; do
  [ $((total / 1000000)) -ge "$target_mb" ] && break
  model=${largest[$((i % ${#largest[@]}))]}
  i=$((i + 1))
  read -r w h < <(png_size "$out/sprite/$model.png")
  for suffix in .png .png.rgba; do
    rm -f "$out/sprite/$s$suffix"
    [ -f "$out/sprite/$model$suffix" ] && cp "$out/sprite/$model$suffix" "$out/sprite/$s$suffix"
  done
  rm -f "$out/sprite/$s.plist"
  cat > "$out/sprite/$s.plist" <<PLIST
<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict><key>texture</key><string>$s.png</string><key>frames</key><dict>
<key>standin_$s.png</key><dict><key>x</key><integer>0</integer><key>y</key><integer>0</integer><key>w</key><integer>$w</integer><key>h</key><integer>$h</integer></dict>
</dict></dict></plist>
PLIST
  total=$((total - bytes[$s] + w * h * 4))
  echo "$s: a copy of $model (${w}x${h})"
done
echo "sheets in $out: $((total / 1000000)) MB of pixels"
