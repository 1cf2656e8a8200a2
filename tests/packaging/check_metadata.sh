#!/bin/sh
# Validates the desktop entry and the AppStream metadata as software centres
# read them, and that both Debian's changelog and the metadata name the
# version being built. Skipped (77) where the validators are not installed.
set -u
dir=$1 id=$2 version=$3
for tool in desktop-file-validate appstreamcli; do
  command -v "$tool" >/dev/null 2>&1 || { echo "$tool missing: skipped"; exit 77; }
done
status=0
desktop-file-validate "$dir/$id.desktop" || status=1
appstreamcli validate --no-net "$dir/$id.metainfo.xml" || status=1
changelog=$(sed -n '1s/^stempra (\([^)]*\)).*/\1/p' "$dir/changelog")
if [ "$changelog" != "$version" ]; then
  echo "packaging/changelog starts at version '$changelog', the project is $version"
  status=1
fi
newest=$(grep -o '<release version="[^"]*"' "$dir/$id.metainfo.xml" | head -n 1 | cut -d'"' -f2)
if [ "$newest" != "$version" ]; then
  echo "the metainfo's newest release is '$newest', the project is $version"
  status=1
fi
grep -q "^Icon=$id\$" "$dir/$id.desktop" || { echo "the desktop entry's icon is not $id"; status=1; }
exit $status
