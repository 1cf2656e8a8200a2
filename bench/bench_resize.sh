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

for tool in convert vipsthumbnail python3; do
    command -v "$tool" >/dev/null || { echo "missing: $tool" >&2; exit 2; }
done
[ -x "$STEMPRA" ] || { echo "missing: $STEMPRA (build the stempra target)" >&2; exit 2; }

if [ -z "${TMPDIR:-}" ] && [ -d /dev/shm ] && [ -w /dev/shm ]; then TMPDIR=/dev/shm; fi
WORK=$(mktemp -d "${TMPDIR:-/tmp}/bench_resize.XXXXXX")
trap 'rm -rf "$WORK"' EXIT
SRC=$WORK/photos
mkdir -p "$SRC"

echo "making $COUNT pictures of ${WIDTH}x${HEIGHT}..." >&2
convert -size ${WIDTH}x${HEIGHT} -seed 7 plasma:green-blue -blur 0x3 \
    -attenuate 0.25 +noise Gaussian "$WORK/base.ppm"
i=1
while [ $i -le $COUNT ]; do
    convert "$WORK/base.ppm" -roll +$((i * 331))+$((i * 197)) \
        -modulate 100,$((80 + i * 3)),$((70 + i * 5)) \
        -quality 92 -sampling-factor 2x2 "$SRC/photo_$i.jpg"
    i=$((i + 1))
done
rm -f "$WORK/base.ppm"

SIGN="--text Stempra-bench --anchor se --size-pct 4 --color '#FF2020'"

# Wall seconds of one shell command, from a monotonic clock.
timed() {
    python3 - "$1" <<'PY'
import subprocess, sys, time
start = time.monotonic()
done = subprocess.run(sys.argv[1], shell=True, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
wall = time.monotonic() - start
if done.returncode != 0:
    sys.stderr.write(done.stderr.decode(errors="replace"))
    sys.exit(1)
print("%.3f" % wall)
PY
}

: >"$WORK/ours"
: >"$WORK/vips"
r=1
while [ $r -le "$REPS" ]; do
    rm -rf "$WORK/out"
    mkdir -p "$WORK/out"
    timed "\"$STEMPRA\" --sign-folder \"$SRC\" --out-dir \"$WORK/out\" --resize 2048 $SIGN" \
        >>"$WORK/ours"
    rm -rf "$WORK/out"
    mkdir -p "$WORK/out"
    timed "ls \"$SRC\"/*.jpg | xargs -P $CORES -n 1 vipsthumbnail --size 2048 -o \"$WORK/out/%s.jpg\"" \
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
