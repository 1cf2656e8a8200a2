#!/bin/sh
# "stempra --sign-folder --recursive" against the TurboJPEG limit: the same
# files decoded and encoded again (4:4:4, quality 90) on every core with no
# signature and no checks (bench_jpeg_limit). Two cases in one run: 1,000
# small pictures (640x480) in 10 sub-folders, where the per-file costs show
# (listing, checks, report, progress), and 12 pictures of 12 megapixels.
# Prints the median wall times and their ratios (targets 1.3 and 1.2). Given
# a second build, its stempra runs interleaved with ours on the same files,
# for a before-and-after ratio from one run.
#
# usage: bench/bench_recursive.sh [build dir] [repetitions] [baseline build dir]
# On a shared machine, run it in a session of its own (see bench_batch.sh).
set -eu

BUILD=${1:-build}
REPS=${2:-5}
STEMPRA=$BUILD/bin/stempra
BASELINE=${3:+$3/bin/stempra}
LIMIT=$BUILD/bench/bench_jpeg_limit
. "$(dirname "$0")/common.sh"
need_built "$STEMPRA" "$LIMIT" ${BASELINE:+"$BASELINE"}
need_tools python3
make_work_folder bench_recursive

echo "making 1000 pictures of 640x480 and 12 of 4000x3000..." >&2
QT_QPA_PLATFORM=offscreen "$LIMIT" make "$WORK/small" 1000 640 480 10
QT_QPA_PLATFORM=offscreen "$LIMIT" make "$WORK/large" 12 4000 3000 1

SIGN="--text Stempra-bench --size 60 --angle 30 --x 40 --y 400 --color #FF2020"


for case in small large; do
    : >"$WORK/$case.limit"
    : >"$WORK/$case.ours"
    : >"$WORK/$case.base"
    r=1
    while [ $r -le "$REPS" ]; do
        rm -rf "$WORK/out"
        "$LIMIT" run "$WORK/$case" "$WORK/out" >>"$WORK/$case.limit"
        rm -rf "$WORK/out"
        # shellcheck disable=SC2086
        wall_seconds "$STEMPRA" --sign-folder "$WORK/$case" --recursive --out-dir "$WORK/out" \
            --report "$WORK/report.jsonl" $SIGN >>"$WORK/$case.ours"
        if [ -n "$BASELINE" ]; then
            rm -rf "$WORK/out"
            # shellcheck disable=SC2086
            wall_seconds "$BASELINE" --sign-folder "$WORK/$case" --recursive --out-dir "$WORK/out" \
                --report "$WORK/report.jsonl" $SIGN >>"$WORK/$case.base"
        fi
        echo "  $case, repetition $r: limit $(tail -n1 "$WORK/$case.limit") s, ours $(tail -n1 "$WORK/$case.ours") s${BASELINE:+, baseline $(tail -n1 "$WORK/$case.base") s}" >&2
        r=$((r + 1))
    done
done

python3 - "$WORK" <<'PY'
import statistics, sys
work = sys.argv[1]
def median(name):
    return statistics.median(float(l) for l in open(f"{work}/{name}") if l.strip())
for case, label, target in (("small", "1000 x 640x480", 1.3), ("large", "12 x 12 MP", 1.2)):
    limit, ours = median(case + ".limit"), median(case + ".ours")
    print("%-15s limit %7.3f s  stempra --recursive %7.3f s  ratio %.2f (target <= %.1f)"
          % (label, limit, ours, ours / limit, target))
    base = [float(l) for l in open(f"{work}/{case}.base") if l.strip()]
    if base:
        print("%-15s baseline %7.3f s  ours / baseline %.3f"
              % (label, statistics.median(base), ours / statistics.median(base)))
PY
