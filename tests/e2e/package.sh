#!/usr/bin/env bash
# The release a player unpacks: scripts/package packs the build this test runs in; the archive
# holds one folder brontide-VERSION/ with the programs, their pictures, the icon, README.txt and
# install-desktop-entry, and nothing for developers. Unpacked into a fresh folder, the fixed-size
# program runs from there, started from elsewhere, and keeps History.ini there; the menu entry
# the package writes is valid, points into that folder, and goes again with --remove.
source "$(dirname "$0")/lib.sh"
package=$1
build=$2

start_xvfb 1024x768
WORK=$(mktemp -d)
source_dir=$(cd "$(dirname "$0")/../.." && pwd -P)

# 1. The archive: its name, its one top folder, and exactly what a player needs.
log=$("$package" --build-dir "$build" --output "$WORK/dist") || fail "scripts/package failed"
archive=$(tail -n 1 <<<"$log")
[[ $(basename "$archive") =~ ^brontide-(.+)-linux-x86_64\.tar\.gz$ ]] ||
  fail "archive name: $archive"
version=${BASH_REMATCH[1]}
want_version=$(git -C "$source_dir" describe --tags --always --dirty)
[ "$version" = "${want_version//\//-}" ] || fail "version $version, git says $want_version"
top=brontide-$version
listing=$(tar -tzf "$archive") || fail "cannot list $archive"
outside=$(grep -v "^$top/" <<<"$listing")
[ -z "$outside" ] || fail "entries outside $top/: $outside"
entries=$(sed -n "s|^$top/\([^/]\{1,\}\).*|\1|p" <<<"$listing" | sort -u | tr '\n' ' ')
[ "$entries" = "Monsters README.txt Sounds alsoft.conf brontide.png brontide_1024x768 brontide_fullscreen fonts images install-desktop-entry lib " ] ||
  fail "top folder holds: $entries"
echo "archive: $(basename "$archive"), $(du -k "$archive" | cut -f1) KiB, one folder $top/"

unpacked="$WORK/My Games"
mkdir -p "$unpacked"
tar -xzf "$archive" -C "$unpacked" || fail "cannot unpack $archive"
game="$unpacked/$top"
diff -r "$build/game/Monsters" "$game/Monsters" >/dev/null || fail "Monsters/ differs from the build's"
diff -r "$build/game/images" "$game/images" >/dev/null || fail "images/ differs from the build's"
diff -r "$build/game/Sounds" "$game/Sounds" >/dev/null || fail "Sounds/ differs from the build's"
cmp -s "$source_dir/content/brontide.png" "$game/brontide.png" || fail "the icon is not content/brontide.png"
[ "$(identify -format '%m' "$game/brontide.png")" = PNG ] || fail "the icon is not a PNG"
for program in brontide_fullscreen brontide_1024x768 install-desktop-entry; do
  [ -x "$game/$program" ] || fail "$program is not executable"
done

# The libraries: every one the programs load, as the dynamic loader resolves it, comes from lib/
# unless a desktop provides it (packaging/system-libraries); none is missing; lib/ holds nothing
# unused.
set -f
system_libraries=$(grep -v '^#' "$source_dir/packaging/system-libraries" | tr '\n' ' ')
system_library() {
  local pattern
  for pattern in $system_libraries; do [[ $1 == $pattern ]] && return 0; done
  return 1
}
set +f
loaded=$(ldd "$game/brontide_fullscreen" "$game/brontide_1024x768") || fail "ldd failed"
! grep -q "not found" <<<"$loaded" || fail "libraries not found: $(grep "not found" <<<"$loaded")"
while read -r soname path; do
  if [ -e "$game/lib/$soname" ]; then
    [ "$path" = "$game/lib/$soname" ] || fail "$soname loads from $path, not from lib/"
  else
    system_library "$soname" || fail "$soname is neither in lib/ nor a desktop's own ($path)"
  fi
done < <(sed -n 's/^[[:space:]]*\([^ ]*\) => \(.*\) (0x[0-9a-f]*)$/\1 \2/p' <<<"$loaded" | sort -u)
for bundled in "$game"/lib/*; do
  grep -q "^$(basename "$bundled") " < <(sed -n 's/^[[:space:]]*\([^ ]*\) => \(.*\) (0x[0-9a-f]*)$/\1 \2/p' <<<"$loaded") ||
    fail "lib/ carries $(basename "$bundled"), which nothing loads"
done
echo "libraries: $(ls "$game/lib" | wc -l) in lib/ ($(du -sk "$game/lib" | cut -f1) KiB), all loaded from there"

# The fonts the texts are drawn with travel along, with the aliases that name them.
for face in LiberationSans-Regular LiberationSans-Bold LiberationMono-Regular; do
  cmp -s "/usr/share/fonts/truetype/liberation2/$face.ttf" "$game/fonts/$face.ttf" ||
    fail "fonts/ has no $face.ttf"
done
cmp -s "$source_dir/packaging/fonts/fonts.conf" "$game/fonts/fonts.conf" || fail "fonts/fonts.conf is not packaging's"
[ -s "$game/fonts/LICENSE-Liberation.txt" ] || fail "the fonts come without their licence"

# 2. The fixed-size program, started from another folder, keeps History.ini in its own. The
# machine's fontconfig is given no fonts at all: the play screen's texts (the monster's name,
# the counts) must come from the release's own fonts/, or the program stops with an error.
[ ! -e "$game/History.ini" ] || fail "the package carries a History.ini"
elsewhere="$WORK/elsewhere"
mkdir "$elsewhere"
printf '<?xml version="1.0"?>\n<fontconfig></fontconfig>\n' >"$WORK/no-fonts.conf"
pushd "$elsewhere" >/dev/null || fail "no folder $elsewhere"
start_game --err "$WORK/stderr" env FONTCONFIG_FILE="$WORK/no-fonts.conf" HOME="$WORK/home" \
  XDG_CACHE_HOME="$WORK/cache" ALSOFT_DRIVERS=null "$game/brontide_1024x768"
pid=$GAME_PID
popd >/dev/null || fail "cannot go back"
press_key Escape
wait_for_exit "$pid" 2
status=$?
[ "$status" -eq 0 ] || fail "the unpacked program: exit status $status"
[ -f "$game/History.ini" ] || fail "no History.ini in $game"
[ -z "$(ls -A "$elsewhere")" ] || fail "the program wrote into the folder it was started from: $(ls -A "$elsewhere")"
! grep -qi "font" "$WORK/stderr" || fail "the program complained of fonts: $(cat "$WORK/stderr")"
for monster in "$game"/Monsters/*; do
  grep -qxF "$(basename "$monster"),0"$'\r' "$game/History.ini" ||
    fail "History.ini has no line for $(basename "$monster"): $(cat -A "$game/History.ini")"
done
echo "unpacked program: ended with status 0, History.ini written in $game"

# 3. The menu entry, in a home folder of the test's own.
home="$WORK/home"
entry="$home/.local/share/applications/brontide.desktop"
menu() { env -u XDG_DATA_HOME HOME="$home" "$@"; }
menu "$game/install-desktop-entry" >/dev/null || fail "install-desktop-entry failed"
[ -f "$entry" ] || fail "no menu entry at $entry"
complaints=$(desktop-file-validate "$entry" 2>&1) || fail "invalid menu entry: $complaints"
[ -z "$complaints" ] || fail "desktop-file-validate: $complaints"
grep -qxF "Exec=\"$game/brontide_fullscreen\"" "$entry" || fail "Exec: $(grep Exec= "$entry")"
grep -qxF "Icon=$game/brontide.png" "$entry" || fail "Icon: $(grep Icon= "$entry")"
# The menu shows the name the title picture and the window caption show.
grep -qxF "Name=Quillfern" "$entry" || fail "Name: $(grep -m1 Name= "$entry")"

# A folder whose name a launcher would otherwise split or expand: Exec quotes and escapes it.
odd="$WORK/a \"b\" \$c \`d\` \\e"
mv "$unpacked" "$odd"
menu "$odd/$top/install-desktop-entry" >/dev/null || fail "install-desktop-entry failed in $odd"
complaints=$(desktop-file-validate "$entry" 2>&1) || fail "invalid menu entry for $odd: $complaints"
[ -z "$complaints" ] || fail "desktop-file-validate for $odd: $complaints"
grep -qxF "Exec=\"$WORK/a \\\\\"b\\\\\" \\\\\$c \\\\\`d\\\\\` \\\\\\\\e/$top/brontide_fullscreen\"" "$entry" ||
  fail "Exec for $odd: $(grep Exec= "$entry")"
grep -qxF "Icon=$WORK/a \"b\" \$c \`d\` \\\\e/$top/brontide.png" "$entry" ||
  fail "Icon for $odd: $(grep Icon= "$entry")"

# --remove from another copy of the game leaves this folder's entry; from this one it goes.
cp -R "$odd/$top" "$WORK/other"
menu "$WORK/other/install-desktop-entry" --remove >/dev/null 2>&1 && fail "another folder's --remove succeeded"
[ -f "$entry" ] || fail "another folder's --remove took the entry"
menu "$odd/$top/install-desktop-entry" --remove >/dev/null || fail "--remove failed"
[ ! -e "$entry" ] || fail "--remove left $entry"
menu "$odd/$top/install-desktop-entry" --remove >/dev/null || fail "a second --remove failed"
echo "menu entry: valid, points into the unpacked folder, removed again"
echo "PASS"
