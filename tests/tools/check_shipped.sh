#!/usr/bin/env bash
# Runs monster-check on every monster the game ships: check_shipped.sh <monster-check> <folder>.
# Fails, with monster-check's own lines, when any of them breaks the rules for monsters.
set -uo pipefail
check=$1
folder=$2
shopt -s nullglob
files=("$folder"/*)
if [ ${#files[@]} -eq 0 ]; then
  echo "no monsters in $folder" >&2
  exit 1
fi
exec "$check" "${files[@]}"
