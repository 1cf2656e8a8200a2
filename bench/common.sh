# What the bench scripts share; sourced by them, not run on its own.

# Stops with exit 2 at the first of the named tools not on the PATH.
need_tools() {
    for tool in "$@"; do
        command -v "$tool" >/dev/null || { echo "missing: $tool" >&2; exit 2; }
    done
}

# Stops with exit 2 unless each named program is built.
need_built() {
    for program in "$@"; do
        [ -x "$program" ] || { echo "missing: $program (build it first)" >&2; exit 2; }
    done
}

# Sets WORK to a fresh folder named after $1, removed on exit. In memory
# when the machine has it: a disk's write-back would drown the codec work
# being compared (and our writer flushes each file to disk).
make_work_folder() {
    if [ -z "${TMPDIR:-}" ] && [ -d /dev/shm ] && [ -w /dev/shm ]; then TMPDIR=/dev/shm; fi
    WORK=$(mktemp -d "${TMPDIR:-/tmp}/$1.XXXXXX")
    trap 'rm -rf "$WORK"' EXIT
}

# Writes $2 photo-like JPEGs of $3 x $4 into folder $1: one smooth fractal
# landscape with a little grain, then cheap variants of it (shifted,
# recoloured), so that no two files are alike. Needs ImageMagick's convert.
make_photos() {
    mkdir -p "$1"
    echo "making $2 pictures of $3x$4..." >&2
    convert -size "$3x$4" -seed 7 plasma:green-blue -blur 0x3 \
        -attenuate 0.25 +noise Gaussian "$1/base.ppm"
    i=1
    while [ $i -le "$2" ]; do
        convert "$1/base.ppm" -roll +$((i * 331))+$((i * 197)) \
            -modulate 100,$((80 + i * 3)),$((70 + i * 5)) \
            -quality 92 -sampling-factor 2x2 "$1/photo_$i.jpg"
        i=$((i + 1))
    done
    rm -f "$1/base.ppm"
}

# Prints the wall seconds of one command, from a monotonic clock; stops the
# script with the command's errors when it fails. Needs python3.
wall_seconds() {
    python3 - "$@" <<'PY'
import subprocess, sys, time
start = time.monotonic()
done = subprocess.run(sys.argv[1:], stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
wall = time.monotonic() - start
if done.returncode != 0:
    sys.stderr.write(done.stderr.decode(errors="replace"))
    sys.exit(1)
print("%.3f" % wall)
PY
}
