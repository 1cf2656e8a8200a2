#!/bin/sh
# The README's recipe for spreading a tree over machines, tried on this one:
# GNU parallel hands out blocks of a file list to two job slots of the local
# "machine", a rerun with --skip-existing rewrites nothing, each picture is
# in the reports once, and the copies are byte for byte those of one
# --recursive run.
#
# usage: tests/parallel_recipe.sh path/to/stempra
set -eu

STEMPRA=$1
for tool in parallel convert python3; do
    command -v "$tool" >/dev/null || { echo "skipped: $tool is missing" >&2; exit 77; }
done

WORK=$(mktemp -d "${TMPDIR:-/tmp}/parallel_recipe.XXXXXX")
trap 'rm -rf "$WORK"' EXIT
i=0
for dir in . a a/b c "d e"; do
    mkdir -p "$WORK/foto/$dir"
    for n in 1 2 3 4 5 6 7 8; do
        convert -size 200x150 -seed $i plasma: -quality 90 "$WORK/foto/$dir/p$n.jpg"
        i=$((i + 1))
    done
done

SIGN="--text Prova --x 10 --y 80 --angle 20"
# shellcheck disable=SC2086
"$STEMPRA" --sign-folder "$WORK/foto" --recursive --out-dir "$WORK/one" $SIGN >/dev/null

# ":" is this machine; the recipe lists ssh logins there.
echo ":" >"$WORK/machines"
recipe() {
    (cd "$WORK/foto" &&
        find . -type f -iname '*.jpg' -not -path '*/.*' | sort |
        parallel -j2 --pipe -N 7 --sshloginfile "$WORK/machines" \
            "cd '$WORK/foto' && '$STEMPRA' --files-from - --out-dir '$WORK/many' --skip-existing --report '$WORK/reports/{#}.jsonl' $SIGN" >/dev/null)
}
mkdir -p "$WORK/reports"
recipe
diff -r "$WORK/one" "$WORK/many"

python3 - "$WORK/reports" signed <<'PY'
import glob, json, sys
lines = [json.loads(l) for f in glob.glob(sys.argv[1] + "/*.jsonl") for l in open(f) if l.strip()]
paths = [l["path"] for l in lines]
assert len(paths) == 40 and len(set(paths)) == 40, (len(paths), len(set(paths)))
assert all(l["status"] == sys.argv[2] for l in lines), [l for l in lines if l["status"] != sys.argv[2]]
PY

# A rerun finds every copy there and leaves it alone.
touch -d '2001-01-01' "$WORK/many"/p1.jpg
rm -f "$WORK/reports"/*.jsonl
recipe
python3 - "$WORK/reports" skipped <<'PY'
import glob, json, sys
lines = [json.loads(l) for f in glob.glob(sys.argv[1] + "/*.jsonl") for l in open(f) if l.strip()]
assert len(lines) == 40 and all(l["status"] == sys.argv[2] for l in lines)
PY
[ "$(date -r "$WORK/many/p1.jpg" +%Y)" = 2001 ]
diff -r "$WORK/one" "$WORK/many"
echo "parallel recipe: 40 pictures, same bytes as one --recursive run"
