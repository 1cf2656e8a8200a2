#!/bin/sh
# What the signature's design costs in folder signing: a logo with an outline,
# and the repeated pattern, against the plain text.
#
# Makes twelve 12-megapixel photo-like JPEGs and a soft-edged PNG logo, then
# signs the folder with "stempra --sign-folder" three ways, interleaved in
# each round so that a busy neighbour weighs on all of them alike:
#   plain    the text anchored at the bottom right, with its shadow
#   logo     the same with --logo (10% of the short side) and --outline 2
#   tile     the same text with --tile 10
# Prints the median wall and CPU time of each and the ratios to the plain one.
#
# usage: bench/bench_design.sh [build dir] [repetitions]
# needs: ImageMagick's convert, GNU time, python3.
set -eu

BUILD=${1:-build}
REPS=${2:-5}
STEMPRA=$BUILD/bin/stempra
COUNT=12
WIDTH=4000
HEIGHT=3000

. "$(dirname "$0")/common.sh"
need_tools convert /usr/bin/time python3
need_built "$STEMPRA"
make_work_folder bench_design
SRC=$WORK/photos
make_photos "$SRC" $COUNT $WIDTH $HEIGHT
convert -size 600x400 xc:none -fill 'rgba(200,40,40,0.9)' -draw 'ellipse 300,200 260,160 0,360' \
    -blur 0x8 "$WORK/logo.png"

TEXT="© Studio Stempra"

# One timed run into a fresh output folder: prints "wall user sys".
timed() {
    rm -rf "$WORK/out"
    /usr/bin/time -f "%e %U %S" -o "$WORK/time.txt" "$STEMPRA" --sign-folder "$SRC" \
        --out-dir "$WORK/out" --text "$TEXT" --anchor se --size-pct 4 "$@" \
        >/dev/null 2>"$WORK/err.txt" || { cat "$WORK/err.txt" >&2; exit 1; }
    cat "$WORK/time.txt"
}

: >"$WORK/plain.txt"; : >"$WORK/logo.txt"; : >"$WORK/tile.txt"
timed >/dev/null # warm the page cache and the fonts
r=1
while [ $r -le "$REPS" ]; do
    # The order turns each round, so that none always runs first.
    case $((r % 3)) in
        1) order="plain logo tile" ;;
        2) order="logo tile plain" ;;
        *) order="tile plain logo" ;;
    esac
    for run in $order; do
        case $run in
            plain) timed >>"$WORK/plain.txt" ;;
            logo) timed --logo "$WORK/logo.png" --logo-pct 10 --outline 2 >>"$WORK/logo.txt" ;;
            tile) timed --tile 10 >>"$WORK/tile.txt" ;;
        esac
    done
    echo "round $r of $REPS done" >&2
    r=$((r + 1))
done

python3 - "$WORK" <<'PY'
import statistics, sys
work = sys.argv[1]
def medians(name):
    rows = [list(map(float, l.split())) for l in open(f"{work}/{name}.txt") if l.strip()]
    return statistics.median(r[0] for r in rows), statistics.median(r[1] + r[2] for r in rows)
pw, pc = medians("plain")
for name, limit in (("plain", None), ("logo", 1.05), ("tile", 1.40)):
    w, c = medians(name)
    line = "%-6s median wall %6.2f s  cpu %6.2f s  wall ratio %.3f  cpu ratio %.3f" % (
        name, w, c, w / pw, c / pc)
    if limit:
        line += "  (limit %.2f)" % limit
    print(line)
PY
