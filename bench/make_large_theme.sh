#!/usr/bin/env bash
# Makes a large icon theme for the benchmarks: NAME with 10,000 icon names
# spread over 30 folders (six sizes of five contexts), each name in three of
# them, and hicolor-like inheritance. The first 30 names are real 16 × 16
# PNGs (copied from ICON_PNG), the others empty files. With --cache the
# theme gets its icon-theme.cache from gtk-update-icon-cache.
# Usage: make_large_theme.sh ICONS_FOLDER NAME ICON_PNG [--cache]
set -euo pipefail
icons=$1 name=$2 png=$3 cache=${4:-}
root="$icons/$name"
sizes=(16 22 24 32 48 64)
contexts=(apps actions devices places mimetypes)
folders=()
for size in "${sizes[@]}"; do
  for context in "${contexts[@]}"; do folders+=("${size}x${size}/$context"); done
done
mkdir -p "$root"
{
  echo "[Icon Theme]"
  echo "Name=$name"
  echo "Inherits=hicolor"
  (IFS=,; echo "Directories=${folders[*]}")
  for folder in "${folders[@]}"; do
    size=${folder%%x*}
    echo
    echo "[$folder]"
    echo "Size=$size"
    echo "Context=${folder#*/}"
    echo "Type=Threshold"
  done
} >"$root/index.theme"
for folder in "${folders[@]}"; do mkdir -p "$root/$folder"; done
# Name i lies in folders i, i + 7 and i + 19 (mod 30): the 16 × 16 apps
# folder holds every tenth name or so, as a real theme's small sizes do.
for ((i = 0; i < 10000; i++)); do
  for step in 0 7 19; do
    echo "$root/${folders[$(((i + step) % 30))]}/qx-large-$i.png"
  done
done | xargs touch
for ((i = 0; i < 30; i++)); do
  for step in 0 7 19; do cp "$png" "$root/${folders[$(((i + step) % 30))]}/qx-large-$i.png"; done
done
if [ "$cache" = --cache ]; then
  gtk-update-icon-cache --force --quiet "$root"
fi
