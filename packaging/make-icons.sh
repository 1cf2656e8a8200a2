#!/usr/bin/env bash
# Renders the hicolor PNG icons from the one drawing; run again after editing
# icons/stempra.svg and commit what it writes. Needs rsvg-convert (librsvg2-bin).
set -euo pipefail
cd "$(dirname "$0")/icons"
for size in 16 22 24 32 48 64 128 256 512; do
  rsvg-convert --width "$size" --height "$size" --keep-aspect-ratio \
               --output "stempra-$size.png" stempra.svg
done
