#!/bin/sh
# Folder signing against a plain decode and re-encode of the same files.
#
# Makes twelve 12-megapixel photo-like JPEGs, then times, several times each
# and interleaved, "stempra --sign-folder" with a rotated text and its shadow
# and libjpeg-turbo's "djpeg | cjpeg" at quality 90 with the same chroma
# subsampling as our writer's output. Prints medians, their ratios and our
# peak memory against (workers + 1) x the decoded picture + 100 MiB.
# Each photo carries a camera's metadata (about 40 KB of EXIF with GPS, a
# thumbnail, XMP and IPTC); the same folder signed with --strip-metadata gives what keeping
# that metadata costs.
#
# usage: bench/bench_batch.sh [build dir] [repetitions]
# On a busy machine with scheduler autogroups, each session gets an equal
# share of the processors whatever the threads in it, so wall times mostly
# measure the neighbours; as root, a session of its own with a raised share
# comes closer to an idle machine:
#   setsid sh -c 'echo -10 > /proc/self/autogroup; bench/bench_batch.sh'
# needs: ImageMagick's convert, djpeg and cjpeg (libjpeg-turbo-progs), GNU time, exiv2.
set -eu

BUILD=${1:-build}
REPS=${2:-5}
STEMPRA=$BUILD/bin/stempra
COUNT=12
WIDTH=4000
HEIGHT=3000

. "$(dirname "$0")/common.sh"
need_tools convert djpeg cjpeg /usr/bin/time python3 exiv2
need_built "$STEMPRA"
make_work_folder bench_batch
SRC=$WORK/photos
OUT=$WORK/plain
mkdir -p "$OUT"
make_photos "$SRC" $COUNT $WIDTH $HEIGHT

# What a camera writes: a maker note of its own format makes up most of it.
python3 - "$WORK/metadata.txt" <<'EOF'
import sys
maker = ' '.join(str((i * 37) % 256) for i in range(40000))
open(sys.argv[1], 'w').write('\n'.join([
    'set Exif.Image.Make BenchCam',
    'set Exif.Image.Model BC-1',
    'set Exif.Image.Orientation Short 1',
    'set Exif.Photo.DateTimeOriginal 2026:06:01 10:20:30',
    'set Exif.Photo.MakerNote Undefined ' + maker,
    'set Exif.GPSInfo.GPSLatitudeRef N',
    'set Exif.GPSInfo.GPSLatitude 45/1 27/1 0/1',
    'set Xmp.dc.creator Bench',
    'set Iptc.Application2.City Verona',
]) + '\n')
EOF
exiv2 -m "$WORK/metadata.txt" "$SRC"/*.jpg
# And the thumbnail every camera adds, which each copy has to cut out.
set -- "$SRC"/*.jpg
for f in "$@"; do
    convert "$f" -strip -resize 160x120 -quality 80 "${f%.jpg}-thumb.jpg"
done
exiv2 -it "$@"
rm -f "$SRC"/*-thumb.jpg
echo "each picture carries $(exiv2 -pS "$SRC/photo_1.jpg" | awk '/APP1/ {print $6; exit}') bytes of EXIF" >&2

SIGN="--text Stempra-bench --size 120 --angle 30 --x 600 --y 2000 --color #FF2020"

# Our writer's chroma subsampling, read from a file it wrote, for cjpeg.
"$STEMPRA" --sign "$SRC/photo_1.jpg" --out "$WORK/probe.jpg" $SIGN >/dev/null
SAMPLE=$(python3 - "$WORK/probe.jpg" <<'EOF'
import struct, sys
data = open(sys.argv[1], 'rb').read()
i = 2
while i < len(data):
    marker, length = data[i + 1], struct.unpack('>H', data[i + 2:i + 4])[0]
    if marker in (0xC0, 0xC1, 0xC2):
        hv = data[i + 11]  # first component's sampling factors
        print('%dx%d' % (hv >> 4, hv & 15))
        break
    i += 2 + length
EOF
)
echo "our writer samples chroma as $SAMPLE; cjpeg -quality 90 -sample $SAMPLE" >&2

# One timed run: prints "wall user sys maxrss_kb".
timed() {
    /usr/bin/time -f "%e %U %S %M" -o "$WORK/time.txt" "$@" >/dev/null 2>"$WORK/err.txt" ||
        { cat "$WORK/err.txt" >&2; exit 1; }
    cat "$WORK/time.txt"
}

export SRC OUT SAMPLE
: >"$WORK/ours.txt"
: >"$WORK/plain.txt"
: >"$WORK/stripped.txt"
r=1
while [ $r -le "$REPS" ]; do
    timed sh -c 'for f in "$SRC"/*.jpg; do djpeg "$f" | cjpeg -quality 90 -sample "$SAMPLE" -outfile "$OUT/$(basename "$f")"; done' >>"$WORK/plain.txt"
    # Kept and stripped take turns at going first, so that neither always
    # follows the plain run.
    for run in $( [ $((r % 2)) -eq 1 ] && echo "ours stripped" || echo "stripped ours"); do
        rm -rf "$SRC/sign"
        if [ "$run" = ours ]; then
            # shellcheck disable=SC2086
            timed "$STEMPRA" --sign-folder "$SRC" $SIGN >>"$WORK/ours.txt"
        else
            # shellcheck disable=SC2086
            timed "$STEMPRA" --sign-folder "$SRC" $SIGN --strip-metadata >>"$WORK/stripped.txt"
        fi
    done
    echo "  repetition $r: plain $(tail -n1 "$WORK/plain.txt")  ours $(tail -n1 "$WORK/ours.txt")  stripped $(tail -n1 "$WORK/stripped.txt")" >&2
    r=$((r + 1))
done

[ "$(ls "$SRC/sign" | wc -l)" -eq $COUNT ] || { echo "not every picture was signed" >&2; exit 1; }

WORKERS=$(nproc)
python3 - "$WORK/plain.txt" "$WORK/ours.txt" "$WORKERS" $WIDTH $HEIGHT "$WORK/stripped.txt" <<'EOF'
import statistics, sys
def load(path):
    rows = [list(map(float, line.split())) for line in open(path) if line.strip()]
    wall = statistics.median(r[0] for r in rows)
    cpu = statistics.median(r[1] + r[2] for r in rows)
    rss = max(r[3] for r in rows) / 1024.0
    return wall, cpu, rss
pw, pc, _ = load(sys.argv[1])
ow, oc, orss = load(sys.argv[2])
workers, w, h = int(sys.argv[3]), int(sys.argv[4]), int(sys.argv[5])
budget = (workers + 1) * w * h * 4 / 2**20 + 100
print("djpeg|cjpeg       median wall %6.2f s  cpu %6.2f s" % (pw, pc))
print("stempra --sign-folder median wall %6.2f s  cpu %6.2f s  peak %6.0f MiB" % (ow, oc, orss))
print("ratio wall %.2f (target <= 0.55)  cpu %.2f (target <= 1.00)" % (ow / pw, oc / pc))
print("peak memory %.0f MiB, budget %.0f MiB for %d workers" % (orss, budget, workers))
sw, sc, _ = load(sys.argv[6])
print("--strip-metadata  median wall %6.2f s  cpu %6.2f s" % (sw, sc))
print("metadata kept against stripped: wall %.3f  cpu %.3f (target <= 1.03)" % (ow / sw, oc / sc))
EOF
