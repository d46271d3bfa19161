#!/usr/bin/env bash
# The committed pictures and sounds must be exactly what the descriptions make: runs the content
# maker into a fresh folder and compares every file, byte for byte, with content/.
set -euo pipefail
maker=$1
source_dir=$2
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
"$maker" "$source_dir/content/src" "$out" >/dev/null
status=0
while IFS= read -r -d '' drawn; do
  name=${drawn#"$out"/}
  if ! cmp -s "$drawn" "$source_dir/content/$name"; then
    echo "differs from its description: content/$name" >&2
    status=1
  fi
done < <(find "$out" -type f -print0)
# And nothing in content/ that no description draws.
while IFS= read -r -d '' kept; do
  name=${kept#"$source_dir/content/"}
  [ -e "$out/$name" ] || { echo "no description makes content/$name" >&2; status=1; }
done < <(find "$source_dir/content" -path "$source_dir/content/src" -prune -o -type f -print0)
[ $status -eq 0 ] && echo "every picture and sound in content/ matches its description"
exit $status
