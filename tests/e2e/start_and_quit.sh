#!/usr/bin/env bash
# The real 1024 x 768 program in a real X server: it shows the play field with its white frame,
# sky and ground, and ends with status 0 on Esc and on SIGTERM, saving History.ini both times;
# when the display server itself goes away, it ends with status 1 and still saves; without one it
# says so and ends.
source "$(dirname "$0")/lib.sh"
program=$1

start_xvfb 1024x768
make_program_folder "$program"
cd "$WORK" || fail "no work folder"
# One monster, so that there is progress to save (an empty roster leaves History.ini alone).
convert -size 80x1 xc:white "Monsters/01 Target 0.gif"

for ending in escape sigterm; do
  rm -f History.ini
  start_game env ALSOFT_DRIVERS=null "$PROGRAM"
  pid=$GAME_PID
  if [ "$ending" = escape ]; then
    screenshot shot.png
    # The field is 1023 pixels wide at offset 0.5, shown at column 0.
    expect_pixel shot.png 1 300 "255,255,255" "left frame"
    expect_pixel shot.png 1021 300 "255,255,255" "right frame"
    expect_pixel shot.png 500 2 "255,255,255" "top frame"
    expect_pixel shot.png 500 765 "255,255,255" "bottom frame"
    expect_pixel shot.png 500 400 "213,210,190" "sky"
    expect_pixel shot.png 500 619 "213,210,190" "sky above the ground"
    expect_pixel shot.png 500 620 "192,218,117" "ground from row 620"
    press_key Escape
  else
    kill -TERM "$pid"
  fi
  wait_for_exit "$pid" 2
  status=$?
  [ "$status" -eq 0 ] || fail "$ending: exit status $status"
  [ -f History.ini ] || fail "$ending: History.ini was not saved"
  echo "$ending: ended with status 0, History.ini saved"
done

# Last, the display server goes away under the running game: the game must end (not hang in
# its teardown) and keep its progress.
rm -f History.ini
start_game env ALSOFT_DRIVERS=null "$PROGRAM"
pid=$GAME_PID
kill "$XVFB_PID"
wait_for_exit "$pid" 2
status=$?
[ "$status" -eq 1 ] || fail "display lost: exit status $status"
[ -f History.ini ] || fail "display lost: History.ini was not saved"
echo "display lost: ended with status 1, History.ini saved"

# And with no display server at all, the game says so and ends, rather than run unseen.
env -u WAYLAND_DISPLAY DISPLAY="$DISPLAY" ALSOFT_DRIVERS=null "$PROGRAM" 2>errors.txt &
pid=$!
wait_for_exit "$pid" 5
status=$?
[ "$status" -ne 0 ] || fail "no display: exit status 0"
grep -q "Cannot open the display" errors.txt || fail "no display: no message, only: $(cat errors.txt)"
echo "no display: ended with status $status, saying: $(grep -m1 "Cannot open" errors.txt)"
echo "PASS"
