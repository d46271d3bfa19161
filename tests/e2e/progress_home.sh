#!/usr/bin/env bash
# A copy installed where the player may not write: a read-only program folder, the game run by
# an ordinary user. Progress is read from the program folder's own History.ini on the first run
# and written to the player's data folder, which is made; later runs read it from there; F12's
# screenshots go there too; the program folder is never touched. Controls.ini in the player's
# configuration folder moves Quit to Q, and its faulty line is reported naming file and line.
source "$(dirname "$0")/lib.sh"
program=$(realpath "$1")

start_xvfb 1024x768
make_program_folder "$program"
cd "$WORK" || fail "no work folder"
convert -size 80x1 xc:white "Monsters/01 Target 0.gif"
convert -size 80x1 xc:white "Monsters/02 Slab 0.gif"
printf '01 Target 0.gif,1\r\n02 Slab 0.gif,0\r\n' >History.ini
home=$(mktemp -d)
mkdir -p "$home/config/brontide"
printf 'Quit=Q\nFly=Space\n' >"$home/config/brontide/Controls.ini"

# Root may write anywhere: the game runs as the user nobody when the test is root.
run_as=()
if [ "$(id -u)" -eq 0 ]; then
  run_as=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
  chown -R nobody "$home"
fi
chmod -R a+rX "$WORK"
chmod -R a-w "$WORK"

play() { # runs the game until Q ends it; stderr goes to the given file
  echo "$1"
  start_game --err "$home/stderr.txt" "${run_as[@]}" env HOME="$home" XDG_DATA_HOME="$home/data" \
    XDG_CONFIG_HOME="$home/config" ALSOFT_DRIVERS=null "$PROGRAM"
}

play "first run"
press_key F12
press_key Escape # no longer Quit: the game goes on
sleep 0.5
kill -0 "$GAME_PID" 2>/dev/null || fail "Esc ended the game although Controls.ini moved Quit to Q"
press_key q
wait_for_exit "$GAME_PID" 3
status=$?
[ "$status" -eq 0 ] || fail "first run: exit status $status: $(cat "$home/stderr.txt")"
grep -q "Controls.ini:2: unknown action \"Fly\"" "$home/stderr.txt" ||
  fail "the faulty line was not reported: $(cat "$home/stderr.txt")"
saved="$home/data/brontide/History.ini"
[ -f "$saved" ] || fail "no History.ini in the data folder"
grep -q "^01 Target 0.gif,1"$'\r'"$" "$saved" || fail "the shipped progress was not carried: $(cat -A "$saved")"
ls "$home/data/brontide/Screenshots/"brontide-*.png >/dev/null 2>&1 ||
  fail "F12 wrote no screenshot into the data folder"
echo "first run: shipped progress read, saved in the data folder with the screenshot; Q quit"

# The data folder's progress wins from now on.
printf '01 Target 0.gif,1\r\n02 Slab 0.gif,7\r\n' >"$saved"
[ "$(id -u)" -eq 0 ] && chown nobody "$saved"
play "second run"
press_key q
wait_for_exit "$GAME_PID" 3
status=$?
[ "$status" -eq 0 ] || fail "second run: exit status $status"
grep -q "^02 Slab 0.gif,7"$'\r'"$" "$saved" || fail "the data folder's progress was not read: $(cat -A "$saved")"
echo "second run: progress read from the data folder"

chmod -R u+w "$WORK"
grep -q "^02 Slab 0.gif,0"$'\r'"$" History.ini || fail "the program folder's History.ini changed"
[ ! -e Screenshots ] || fail "a screenshot went into the program folder"
rm -rf "$home"
echo "PASS"
