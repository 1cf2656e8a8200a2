#!/bin/sh
# Copies resized to a 2048-pixel long edge: "stempra --sign-folder --resize
# 2048" (signed, metadata kept) against "vipsthumbnail --size 2048" (not
# signed) run one process per core over the same files. Makes twelve
# 12-megapixel photo-like JPEGs as bench_batch.sh does, times both several
# times, interleaved, and prints the medians and their ratio (target: ours
# at most 0.5 x vips' time).
#
# usage: bench/bench_resize.sh [build dir] [repetitions]
# On a shared machine, run it in a session of its own (see bench_batch.sh).
# needs: ImageMagick's convert, vipsthumbnail (libvips-tools), python3.
set -eu

BUILD=${1:-build}
REPS=${2:-5}
STEMPRA=$BUILD/bin/stempra
COUNT=12
WIDTH=4000
HEIGHT=3000
CORES=$(nproc)

. "$(dirname "$0")/common.sh"
need_tools convert vipsthumbnail python3
need_built "$STEMPRA"
make_work_folder bench_resize
SRC=$WORK/photos
make_photos "$SRC" $COUNT $WIDTH $HEIGHT

SIGN="--text Stempra-bench --anchor se --size-pct 4 --color #FF2020"

: >"$WORK/ours"
: >"$WORK/vips"
r=1
while [ $r -le "$REPS" ]; do
    rm -rf "$WORK/out"
    mkdir -p "$WORK/out"
    # shellcheck disable=SC2086
    wall_seconds "$STEMPRA" --sign-folder "$SRC" --out-dir "$WORK/out" --resize 2048 $SIGN \
        >>"$WORK/ours"
    rm -rf "$WORK/out"
    mkdir -p "$WORK/out"
    wall_seconds sh -c "ls \"$SRC\"/*.jpg | xargs -P $CORES -n 1 vipsthumbnail --size 2048 -o \"$WORK/out/%s.jpg\"" \
        >>"$WORK/vips"
    echo "  repetition $r: stempra $(tail -n1 "$WORK/ours") s, vipsthumbnail $(tail -n1 "$WORK/vips") s" >&2
    r=$((r + 1))
done

python3 - "$WORK" "$CORES" <<'PY'
import statistics, sys
work, cores = sys.argv[1], sys.argv[2]
med = lambda name: statistics.median(float(l) for l in open(f"{work}/{name}") if l.strip())
ours, vips = med("ours"), med("vips")
print("12 x 12 MP to 2048: stempra --resize %.3f s  vipsthumbnail x %s processes %.3f s  "
      "ratio %.2f (target <= 0.5)" % (ours, cores, vips, ours / vips))
PY
