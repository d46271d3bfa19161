#!/usr/bin/env bash
# The Debian package, built by packaging/deb/build-deb from the build this test runs in: it
# holds the installed layout and nothing else (no progress or screenshots of a test play), all
# root's, and desktop-file-validate, appstreamcli, man and lintian find no errors in it.
# scripts/package --deb makes it; unpacked into a root of the test's own, the fixed-size program runs from there: it finds its
# pictures and monsters in <root>/usr/share/games/brontide, keeps History.ini in the player's
# data folder and writes nothing into the root; a monster the player adds to that folder joins
# the shipped ones in name order.
source "$(dirname "$0")/lib.sh"
builder=$1
build=$2

start_xvfb 1024x768
WORK=$(mktemp -d)
source_dir=$(cd "$(dirname "$0")/../.." && pwd -P)
app_id=org.example.brontide
home_page=$(head -n 1 "$source_dir/packaging/deb/project-address")
home_page=${home_page%/}

# The program folder as a test play leaves it: the package takes only the programs, images/,
# Monsters/ and Sounds/ from it.
game=$WORK/game
mkdir "$game"
cp -R "$build/game/brontide_fullscreen" "$build/game/brontide_1024x768" "$build/game/images" \
  "$build/game/Monsters" "$build/game/Sounds" "$game/"
printf '01 Mossback 0-0-1.gif,3\r\n' >"$game/History.ini"
mkdir "$game/Screenshots"
cp "$source_dir/content/brontide.png" "$game/Screenshots/brontide-20260101-120000.png"
printf 'Jump=Up\n' >"$game/Controls.ini"

version=$("$builder" --debian-version "$(git -C "$source_dir" describe --tags --always --dirty)") ||
  fail "no Debian version for this tree"

# 0. What the builder refuses: it says why and leaves no package behind.
no_monsters=$WORK/no-monsters
cp -R "$game" "$no_monsters"
rm -r "$no_monsters/Monsters"
run_path=$WORK/run-path
cp -R "$game" "$run_path"
# shellcheck disable=SC2016 # the loader's own $ORIGIN, as the archive's programs carry it
patchelf --set-rpath '$ORIGIN/lib' "$run_path/brontide_1024x768" || fail "patchelf failed"
# game folder | version | what the complaint says
while IFS='|' read -r folder wanted_version complaint; do
  message=$("$builder" "$folder" "$source_dir" "$wanted_version" "$WORK/refused" 2>&1 >/dev/null) &&
    fail "build-deb made a package of $folder, version $wanted_version"
  [[ $message == *"$complaint"* ]] || fail "build-deb's complaint is '$message', want '$complaint'"
  [ -z "$(ls -A "$WORK/refused" 2>/dev/null)" ] || fail "a refused build left $(ls -A "$WORK/refused")"
done <<EOF
$no_monsters|$version|has no Monsters
$run_path|$version|brontide_1024x768' carries a run path
$game|$version-1|'$version-1' is not a version of this package
EOF
echo "refusals: a folder without Monsters/, a program with a run path, a version with a revision"

# 1. The package, as `scripts/package --deb` makes it of a build: this one's settings, with the
# program folder a test play left behind. Its name, and no half-written file beside it.
played=$WORK/played-build
mkdir "$played"
cp "$build/CMakeCache.txt" "$played/"
cp -R "$game" "$played/game"
log=$("$source_dir/scripts/package" --deb --build-dir "$played" --output "$WORK/out") ||
  fail "scripts/package --deb failed"
deb=$(tail -n 1 <<<"$log")
[ "$deb" = "$WORK/out/brontide_${version}_amd64.deb" ] || fail "package path: $deb"
[ "$(ls -A "$WORK/out")" = "$(basename "$deb")" ] || fail "the output folder holds: $(ls -A "$WORK/out")"

# Every entry, exactly: directories, the programs, the data, the desktop files, the icon sizes,
# the manual page and the documents.
expected() {
  local path
  printf '%s\n' ./ ./usr/ ./usr/games/ ./usr/games/brontide ./usr/games/brontide_fullscreen \
    ./usr/games/brontide_1024x768 ./usr/share/ ./usr/share/games/ ./usr/share/games/brontide/ \
    ./usr/share/games/brontide/images/ ./usr/share/games/brontide/Monsters/ \
    ./usr/share/applications/ "./usr/share/applications/$app_id.desktop" ./usr/share/metainfo/ \
    "./usr/share/metainfo/$app_id.metainfo.xml" ./usr/share/icons/ ./usr/share/icons/hicolor/ \
    ./usr/share/man/ ./usr/share/man/man6/ ./usr/share/man/man6/brontide.6.gz \
    ./usr/share/man/man6/brontide_fullscreen.6.gz ./usr/share/man/man6/brontide_1024x768.6.gz \
    ./usr/share/doc/ ./usr/share/doc/brontide/ ./usr/share/doc/brontide/copyright \
    ./usr/share/doc/brontide/changelog.gz
  for size in 16 24 32 48 64 128 256 512; do
    path=./usr/share/icons/hicolor/${size}x$size
    printf '%s\n' "$path/" "$path/apps/" "$path/apps/brontide.png"
  done
  for path in "$build"/game/images/* "$build"/game/Monsters/*; do
    printf './usr/share/games/brontide/%s\n' "${path#"$build"/game/}"
  done
  # The sounds: a folder per event, its files inside.
  (cd "$build/game" && find Sounds -mindepth 1 \( -type d -printf './usr/share/games/brontide/%p/\n' \) -o \
    \( -type f -printf './usr/share/games/brontide/%p\n' \))
  printf '%s\n' ./usr/share/games/brontide/Sounds/
}
names=$(dpkg-deb --fsys-tarfile "$deb" | tar -t) || fail "cannot list $deb"
difference=$(diff <(expected | LC_ALL=C sort) <(LC_ALL=C sort <<<"$names")) ||
  fail "the package's entries differ from the layout (< missing, > unexpected): $difference"

# Owners and modes: root's; programs 0755, other files 0644, folders 0755; the links as named.
listing=$(dpkg-deb -c "$deb")
owners=$(awk '{print $2}' <<<"$listing" | sort -u)
[ "$owners" = root/root ] || fail "owners: $owners"
while read -r mode _ _ _ _ path rest; do
  case $mode:$path in
  d*) want=drwxr-xr-x ;;
  l*) want=lrwxrwxrwx ;;
  -*:./usr/games/*) want=-rwxr-xr-x ;;
  *) want=-rw-r--r-- ;;
  esac
  [ "$mode" = "$want" ] || fail "$path has mode $mode, want $want"
done < <(grep -v ' ./usr/share/games/brontide/Monsters/.' <<<"$listing") # names with spaces
! grep ' ./usr/share/games/brontide/Monsters/.' <<<"$listing" | grep -qv '^-rw-r--r-- ' ||
  fail "a monster file is not -rw-r--r--"
for link in "./usr/games/brontide -> brontide_fullscreen" \
  "./usr/share/man/man6/brontide_fullscreen.6.gz -> brontide.6.gz" \
  "./usr/share/man/man6/brontide_1024x768.6.gz -> brontide.6.gz"; do
  grep -qF " $link" <<<"$listing" || fail "no link $link"
done
echo "package: $(basename "$deb"), $(du -k "$deb" | cut -f1) KiB, $(wc -l <<<"$names") entries, all root's"

# The control file: the fields, a dependency on the package of every library the programs load,
# and md5sums that match the files.
field() { dpkg-deb -f "$deb" "$1"; }
for pair in "Package=brontide" "Version=$version" "Architecture=amd64" "Section=games" \
  "Priority=optional" "Homepage=$home_page"; do
  [ "$(field "${pair%%=*}")" = "${pair#*=}" ] || fail "${pair%%=*}: $(field "${pair%%=*}"), want ${pair#*=}"
done
[[ $(field Maintainer) =~ ^[^\<]+\ \<[^@\>]+@[^\>]+\>$ ]] || fail "Maintainer: $(field Maintainer)"
[[ $(field Description) == *Quillfern* ]] || fail "the description does not name the game"
depends=$(field Depends)
dependency() { tr ',' '\n' <<<"$depends" | sed 's/^ *//; s/ .*//' | grep -qxF "$1"; }
dependency fonts-liberation2 || fail "Depends has no fonts-liberation2: $depends"
root=$WORK/root
dpkg-deb -x "$deb" "$root" || fail "cannot unpack $deb"
# The package that holds a library file, by the path the loader found it at or the file behind
# it, under /lib or /usr/lib alike (Debian 12 has merged them, its packages still name either).
library_package() {
  local file candidate
  for file in "$1" "$(readlink -f "$1")"; do
    for candidate in "$file" "${file#/usr}" "/usr$file"; do
      dpkg -S "$candidate" 2>/dev/null | head -n 1 | cut -d: -f1 | grep . && return 0
    done
  done
  return 1
}
for program in brontide_fullscreen brontide_1024x768; do
  loaded=$(ldd "$root/usr/games/$program") || fail "ldd $program failed"
  while read -r soname; do
    path=$(awk -v soname="$soname" '$1 == soname && $2 == "=>" { print $3 }' <<<"$loaded")
    [[ $path == /* ]] || fail "$program needs $soname, which the loader does not find"
    owner=$(library_package "$path") || fail "no package owns $path ($soname)"
    dependency "$owner" || fail "$program loads $soname of $owner, which Depends lacks: $depends"
  done < <(readelf -d "$root/usr/games/$program" | sed -n 's/.*(NEEDED).*\[\(.*\)\]$/\1/p')
  readelf -d "$root/usr/games/$program" | grep -qE '\((RPATH|RUNPATH)\)' && fail "$program has a run path"
  readelf -S "$root/usr/games/$program" | grep -q '\.symtab' && fail "$program is not stripped"
done
file_kib=$(find "$root" -type f -printf '%s\n' | awk '{ n += $1 } END { print int(n / 1024) }')
[ "$(field Installed-Size)" -ge "$file_kib" ] ||
  fail "Installed-Size $(field Installed-Size) KiB is less than the files' $file_kib KiB"
dpkg-deb -e "$deb" "$WORK/control" || fail "cannot unpack the control part"
checked=$(cd "$root" && md5sum -c --quiet "$WORK/control/md5sums" 2>&1) || fail "md5sums: $checked"
[ "$(wc -l <"$WORK/control/md5sums")" -eq "$(find "$root" -type f | wc -l)" ] ||
  fail "md5sums does not list every file"
echo "control: Depends: $depends"

# The contents: the build's pictures and monsters, the icon at each size (sharp when enlarged),
# the menu entry, the metainfo, the manual page and the changelog.
data=$root/usr/share/games/brontide
diff -r "$build/game/images" "$data/images" >/dev/null || fail "images/ differs from the build's"
diff -r "$build/game/Monsters" "$data/Monsters" >/dev/null || fail "Monsters/ differs from the build's"
diff -r "$build/game/Sounds" "$data/Sounds" >/dev/null || fail "Sounds/ differs from the build's"
icons=$root/usr/share/icons/hicolor
cmp -s "$source_dir/content/brontide.png" "$icons/64x64/apps/brontide.png" ||
  fail "the 64-pixel icon is not content/brontide.png"
for size in 16 24 32 48 128 256 512; do
  icon=$icons/${size}x$size/apps/brontide.png
  [ "$(identify -format '%m %w %h' "$icon")" = "PNG $size $size" ] ||
    fail "the $size-pixel icon is $(identify -format '%m %w %h' "$icon")"
  [[ $(identify -format '%[channels]' "$icon") == *a ]] || fail "the $size-pixel icon has no alpha"
  if [ "$size" -gt 64 ]; then
    # One pixel of each block is the original's pixel: no block was blurred into its neighbours.
    differ=$(convert "$icon" -sample 64x64 png:- | compare -metric AE - "$source_dir/content/brontide.png" null: 2>&1)
    [ "$differ" = 0 ] || fail "the $size-pixel icon is not the original enlarged by blocks ($differ pixels)"
  fi
done
desktop=$root/usr/share/applications/$app_id.desktop
complaints=$(desktop-file-validate "$desktop" 2>&1) || fail "invalid menu entry: $complaints"
[ -z "$complaints" ] || echo "desktop-file-validate: $complaints"
grep -qxF "Name=Quillfern" "$desktop" || fail "Name: $(grep -m1 '^Name=' "$desktop")"
grep -qxF "Icon=brontide" "$desktop" || fail "Icon: $(grep '^Icon=' "$desktop")"
while read -r program; do
  [ -x "$root/usr/games/$program" ] || fail "the menu entry starts $program, which the package lacks"
done < <(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$desktop")
metainfo=$root/usr/share/metainfo/$app_id.metainfo.xml
validation=$(appstreamcli validate --no-net "$metainfo" 2>&1) || fail "appstreamcli: $validation"
echo "appstreamcli: $(tail -n 1 <<<"$validation")"
for line in "<id>$app_id</id>" "<launchable type=\"desktop-id\">$app_id.desktop</launchable>" \
  "<url type=\"homepage\">$home_page</url>" "<image>$home_page/docs/images/fight.png</image>" \
  "<release version=\"$version\" "; do
  grep -qF "$line" "$metainfo" || fail "the metainfo has no $line"
done
! grep -q '@[A-Z]*@' "$metainfo" || fail "the metainfo keeps a placeholder: $(grep '@[A-Z]*@' "$metainfo")"
for page in brontide brontide_fullscreen brontide_1024x768; do
  warnings=$(LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z \
    "$root/usr/share/man/man6/$page.6.gz" 2>&1 >/dev/null) || fail "man cannot show $page.6: $warnings"
  [ -z "$warnings" ] || fail "man warns about $page.6: $warnings"
done
man_text=$(MANWIDTH=200 man -l "$root/usr/share/man/man6/brontide.6.gz" 2>/dev/null)
for word in --window History.ini /usr/share/games/brontide Controls.ini XDG_DATA_HOME; do
  grep -qF -- "$word" <<<"$man_text" || fail "the manual page does not mention $word"
done
[ "$(zcat "$root/usr/share/doc/brontide/changelog.gz" | head -n 1)" = \
  "brontide ($version) unstable; urgency=medium" ] || fail "changelog: $(zcat "$root/usr/share/doc/brontide/changelog.gz" | head -n 1)"

lint=$(lintian --fail-on error "$deb" 2>&1) || fail "lintian: $lint"
lint=$(grep -v 'running with root privileges' <<<"$lint")
echo "lintian: ${lint:-no errors, warnings or notes}"

# 2. Installed: started from the unpacked root, with a home of the test's own.
export HOME=$WORK/home XDG_DATA_HOME=$WORK/home/.local/share XDG_CONFIG_HOME=$WORK/home/.config
mkdir -p "$XDG_DATA_HOME" "$XDG_CONFIG_HOME"
history=$XDG_DATA_HOME/brontide/History.ini
state() { (cd "$root" && find . -printf '%p %y %m %s %T@\n' | LC_ALL=C sort); }
before=$(state)
elsewhere=$WORK/elsewhere
mkdir "$elsewhere"

# Starts the fixed-size program from another folder, ends it with Esc; the arguments name the
# monster files History.ini must then list, in that order.
play_and_quit() {
  local pid status monster
  pushd "$elsewhere" >/dev/null || fail "no folder $elsewhere"
  start_game env ALSOFT_DRIVERS=null "$root/usr/games/brontide_1024x768"
  pid=$GAME_PID
  popd >/dev/null || fail "cannot go back"
  press_key Escape
  wait_for_exit "$pid" 5
  status=$?
  [ "$status" -eq 0 ] || fail "the installed program: exit status $status"
  [ -f "$history" ] || fail "no History.ini in $XDG_DATA_HOME/brontide"
  local want=""
  for monster in "$@"; do want+="$monster,0"$'\r\n'; done
  [ "$(cat "$history")"$'\n' = "$want" ] ||
    fail "History.ini: $(cat -A "$history"), want $(printf '%s' "$want" | cat -A)"
  [ "$(state)" = "$before" ] || fail "the program changed the unpacked root: $(diff <(echo "$before") <(state))"
  [ -z "$(ls -A "$elsewhere")" ] || fail "the program wrote into the folder it was started from: $(ls -A "$elsewhere")"
}

mapfile -t shipped < <(cd "$data/Monsters" && ls -A | LC_ALL=C sort -f)
[ "${#shipped[@]}" -ge 2 ] || fail "the package ships fewer than two monsters"
play_and_quit "${shipped[@]}"
echo "installed program: History.ini in \$XDG_DATA_HOME/brontide with the ${#shipped[@]} shipped monsters, the root untouched"

# A player's monster, a copy of the first shipped one under a name that sorts between two of
# them: it joins them in name order (compared upper-cased, as the game lists folders).
first=${shipped[0]}
own="${first%% *} Zz_Player_Copy ${first##* }"
mkdir -p "$XDG_DATA_HOME/brontide/Monsters"
cp "$data/Monsters/$first" "$XDG_DATA_HOME/brontide/Monsters/$own"
mapfile -t joined < <(printf '%s\n' "${shipped[@]}" "$own" | LC_ALL=C sort -f)
[ "${joined[0]}" != "$own" ] && [ "${joined[-1]}" != "$own" ] ||
  fail "the player's monster '$own' does not sort between shipped ones; pick another name"
play_and_quit "${joined[@]}"
echo "player's monster: '$own' listed in name order among the shipped ones"
echo "PASS"
