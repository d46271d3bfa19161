#!/usr/bin/env bash
# Progress is never lost at exit: with the Monsters folder gone (renamed, unmounted, mistyped)
# History.ini is left exactly as it was; and when History.ini cannot be written (a read-only
# program folder) the player sees a message box naming the file after the play form has closed,
# and the program ends with status 1.
source "$(dirname "$0")/lib.sh"
program=$1

start_xvfb 1024x768
make_program_folder "$program"
cd "$WORK" || fail "no work folder"

# 1. No Monsters folder: the records stay as they are.
rm -rf Monsters
printf '01 Ogre 0.gif,3\r\n02 Ray 40.gif,1\r\n' >History.ini
cp History.ini History.before
ALSOFT_DRIVERS=null "$PROGRAM" &
pid=$!
GAME_PID=$pid
sleep 1.5
kill -0 "$pid" 2>/dev/null || fail "the program ended early (no Monsters folder)"
press_key Escape
wait_for_exit "$pid" 2
status=$?
[ "$status" -eq 0 ] || fail "no Monsters folder: exit status $status"
cmp -s History.ini History.before || fail "no Monsters folder: History.ini changed: $(cat -A History.ini)"
echo "no Monsters folder: ended with status 0, History.ini untouched"

# 2. A program folder the game may not write into. Root writes anywhere, so as root the game
# runs as nobody.
mkdir Monsters
convert -size 80x1 xc:white "Monsters/01 Target 0.gif"
chmod -R a+rX "$WORK"
chmod a-w "$WORK"
run_as=()
if [ "$(id -u)" -eq 0 ]; then
  run_as=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
fi
errors=$(mktemp)
ALSOFT_DRIVERS=null "${run_as[@]}" "$PROGRAM" 2>"$errors" &
pid=$!
GAME_PID=$pid
sleep 1.5
kill -0 "$pid" 2>/dev/null || fail "the program ended early (read-only folder): $(cat "$errors")"
press_key Escape
# The play form closes; the message box stands in its place and waits for OK.
box=
for _ in $(seq 50); do
  box=$(xdotool search --name '^Quillfern$' 2>/dev/null | tail -n 1)
  [ -n "$box" ] && break
  sleep 0.1
done
sleep 0.5
kill -0 "$pid" 2>/dev/null || fail "read-only folder: the program ended without waiting for the box"
[ -n "$box" ] || fail "read-only folder: no message box"
# The box is centred on the screen, in the light face colour, where the play field was.
shot="$errors.png" # the program folder is read-only
screenshot "$shot"
# The face is read just inside the box's top left corner: the text, as long as the folder's name
# makes it, wraps over the middle of the box.
eval "$(xdotool getwindowgeometry --shell "$box")"
[ $((X + WIDTH / 2 - 512)) -ge -1 ] && [ $((X + WIDTH / 2 - 512)) -le 1 ] &&
  [ $((Y + HEIGHT / 2 - 384)) -ge -1 ] && [ $((Y + HEIGHT / 2 - 384)) -le 1 ] ||
  fail "the box is not centred: ${WIDTH}x$HEIGHT at $X,$Y"
expect_pixel "$shot" $((X + 4)) $((Y + 4)) "240,240,240" "message box face"
expect_pixel "$shot" 5 5 "0,0,0" "screen beside the box"
# The key's release may find the box already gone: that is the box closing, not a failure.
xdotool key --window "$box" Return 2>/dev/null
wait_for_exit "$pid" 5
status=$?
chmod u+w "$WORK"
[ "$status" -eq 1 ] || fail "read-only folder: exit status $status"
grep -q "$WORK/History.ini" "$errors" || fail "read-only folder: stderr does not name the file: $(cat "$errors")"
cmp -s History.ini History.before || fail "read-only folder: History.ini changed"
rm -f "$errors" "$shot" "$shot.rgb"
echo "read-only folder: message box shown, ended with status 1, History.ini untouched"
echo "PASS"
