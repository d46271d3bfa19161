#!/usr/bin/env bash
# The Windows release under Wine, in a Wine prefix of the test's own, as a player takes it:
# - the zip, unpacked: its 1024 x 768 program draws the first frame as the Linux program draws it
#   for the same folder, keys reach it, Esc ends it with status 0 and History.ini written beside
#   it, in CR LF lines; Controls.ini beside it is read (Quit moved to Q); a History.ini in the
#   original's Windows-1252 keeps its counts and is written back so (a name outside the code page
#   in UTF-8);
# - the installer, run silently: the installed program starts, keeps its progress in
#   %APPDATA%\brontide and none under Program Files, and the uninstaller removes the program and
#   keeps the progress.
# Arguments: the Windows Release build folder (packed here with scripts/package --windows), the
# Linux build's brontide_1024x768.
source "$(dirname "$0")/lib.sh"
windows_build=$(realpath "$1")
linux_program=$(realpath "$2")
repo=$(cd "$(dirname "$0")/../.." && pwd)

start_xvfb 1024x768
make_program_folder "$linux_program"
cd "$WORK" || fail "no work folder"
mapfile -t release < <("$repo/scripts/package" --windows --build-dir "$windows_build" --output "$WORK/dist")
[ ${#release[@]} -ge 2 ] || fail "scripts/package --windows made no release"
zip=${release[-2]}
setup=${release[-1]}
[ -f "$zip" ] && [ -f "$setup" ] || fail "scripts/package --windows made no zip and installer"
echo "packed: $(basename "$zip") ($(du -h "$zip" | cut -f1)), $(basename "$setup") ($(du -h "$setup" | cut -f1))"
# Under Wine there is no sound device (its sound drivers are left out): the game plays silently,
# as on a Linux machine without one.
export WINEPREFIX=$WORK/prefix WINEDEBUG=-all WINEDLLOVERRIDES="winealsa.drv,winepulse.drv,wineoss.drv=d"
wineboot --init >/dev/null 2>&1 || fail "wineboot could not make the Wine prefix"
wineserver --wait

# The same monster and scenery on both systems: one monster, the see-through scenery of
# make_program_folder.
convert -size 80x1 xc:white "Monsters/01 Target 0.gif"
unzip -q "$zip" -d unpacked || fail "cannot unpack $zip"
release=$(find unpacked -mindepth 1 -maxdepth 1 -type d)
rm -rf "$release/Monsters"/* "$release/images"
cp -r images "$release/images"
cp Monsters/* "$release/Monsters/"
cp -r "$release/fonts" fonts # the Linux program draws with the same faces

# Starts a Windows program of the release (a path inside the prefix's view) as GAME_PID and waits
# for its first frame. Without a window manager nobody gives a window the keyboard, and the Linux
# program that ran before left the focus on no window: it is given to the game's, as a window
# manager would.
start_windows_game() { # [--err FILE] folder program
  local err=()
  [ "$1" = --err ] && err=(--err "$2") && shift 2
  start_game "${err[@]}" env -C "$1" wine "./$2"
  xdotool windowfocus --sync "$WIN_ID" 2>/dev/null || fail "cannot give the game's window the keyboard"
}

# The Linux program's first frame, the reference.
start_game env ALSOFT_DRIVERS=null "$PROGRAM"
screenshot linux.png
press_key Escape
wait_for_exit "$GAME_PID" 5 || fail "the Linux program did not end on Esc"
rm -f History.ini

echo "zip: first frame, keys, Esc"
start_windows_game --err windows-errors.txt "$release" brontide_1024x768.exe
screenshot windows.png
differ=$(compare -metric AE linux.png windows.png null: 2>&1)
[ "$differ" = 0 ] || {
  compare linux.png windows.png difference.png 2>/dev/null
  fail "the first frame differs from the Linux program's in $differ pixels"
}
press_key Escape
wait_for_exit "$GAME_PID" 10
status=$?
[ "$status" -eq 0 ] || fail "zip: exit status $status: $(cat windows-errors.txt)"
[ -f "$release/History.ini" ] || fail "zip: History.ini was not written beside the program"
grep -q "^01 Target 0.gif,0"$'\r'"$" "$release/History.ini" ||
  fail "zip: History.ini is not as on Linux: $(cat -A "$release/History.ini")"
echo "zip: the first frame as on Linux; Esc ended it with status 0, History.ini written"

echo "zip: Controls.ini, and History.ini as the original wrote it"
printf 'Quit=Q\r\n' >"$release/Controls.ini"
# Names as the disk holds them (UTF-16 on Windows, UTF-8 here under Wine): one in Windows-1252,
# which the original wrote in that code page, and one outside it.
convert -size 80x1 xc:white "$release/Monsters/02 Dr"$'\xC3\xA4'"che 0.gif"
convert -size 80x1 xc:white "$release/Monsters/03 "$'\xCE\xA9'"mega 0.gif"
printf '01 Target 0.gif,2\r\n02 Dr\xE4che 0.gif,4\r\n' >"$release/History.ini"
start_windows_game "$release" brontide_1024x768.exe
press_key Escape # no longer Quit
sleep 0.5
kill -0 "$GAME_PID" 2>/dev/null || fail "Esc ended the game although Controls.ini moved Quit to Q"
press_key q
wait_for_exit "$GAME_PID" 10 || fail "Q did not end the game"
expected=$(printf '01 Target 0.gif,2\r\n02 Dr\xE4che 0.gif,4\r\n03 \xCE\xA9mega 0.gif,0\r\n')
[ "$(cat "$release/History.ini")" = "$expected" ] ||
  fail "History.ini did not keep the original's counts and code page: $(od -c "$release/History.ini" | head)"
echo "zip: Controls.ini read, Q quit; History.ini's Windows-1252 name kept its count and code page"

echo "installer"
wine "$setup" /S || fail "the installer failed"
wineserver --wait
installed=$(winepath -u 'C:\Program Files\Quillfern')
[ -f "$installed/brontide_1024x768.exe" ] || fail "the installer put no program in $installed"
appdata=$(winepath -u "$(wine cmd /c echo %APPDATA% 2>/dev/null | tr -d '\r')")
start_windows_game "$installed" brontide_1024x768.exe
press_key Escape
wait_for_exit "$GAME_PID" 10 || fail "the installed program did not end on Esc"
[ -f "$appdata/brontide/History.ini" ] || fail "the installed program kept no progress in $appdata/brontide"
[ ! -e "$installed/History.ini" ] || fail "the installed program wrote History.ini under Program Files"
echo "installer: the installed program keeps its progress in %APPDATA%\\brontide"

# In place (_?=), so that it has finished when wine returns.
wine "$installed/Uninstall.exe" /S '_?=C:\Program Files\Quillfern' || fail "the uninstaller failed"
wineserver --wait
[ ! -e "$installed/brontide_1024x768.exe" ] || fail "the uninstaller left the program"
[ ! -e "$installed/images" ] || fail "the uninstaller left images"
[ -f "$appdata/brontide/History.ini" ] || fail "the uninstaller removed the player's progress"
echo "installer: the uninstaller removed the program and kept the progress"
echo "PASS"
