#!/usr/bin/env bash
# Another try after death, in the real program: the swordsman walks into a red monster and
# dies; Enter on the death picture ends the run as Esc would (History.ini saved) and the same
# program starts a new one at once, in a new window, with the undefeated monster rising again.
# Enter before the death picture does nothing.
source "$(dirname "$0")/lib.sh"
program=$(realpath "$1")

start_xvfb 1024x768
make_program_folder "$program"
cd "$WORK" || fail "no work folder"
# All red: deadly wherever he touches it. It stands 256 cells to the right.
convert -size 40x30 "xc:rgb(255,0,0)" "Monsters/01 Ember 0.gif"
convert -size 600x175 "xc:rgb(200,30,200)" images/Text_Death.gif

start_game env ALSOFT_DRIVERS=null "$PROGRAM"
first_window=$WIN_ID

press_key Return
sleep 0.5
[ -f History.ini ] && fail "Enter while alive ended the run"
kill -0 "$GAME_PID" 2>/dev/null || fail "Enter while alive ended the program"

# Walking covers 0.4 cells a frame: about 13 seconds to the monster.
xdotool keydown Right
dead=
for _ in $(seq 40); do
  sleep 0.5
  screenshot shot.png
  if [ "$(pixel shot.png 300 100)" = "200,30,200" ]; then
    dead=yes
    break
  fi
done
xdotool keyup Right
[ -n "$dead" ] || fail "the swordsman did not die (no death picture)"
echo "the swordsman died; the death picture shows"

press_key Return
for _ in $(seq 30); do
  [ -f History.ini ] && break
  sleep 0.1
done
[ -f History.ini ] || fail "Enter on the death picture did not save the progress"
grep -q "^01 Ember 0.gif,0"$'\r'"$" History.ini || fail "History.ini: $(cat -A History.ini)"
# The new run's window, once its first frame shows.
for _ in $(seq 100); do
  kill -0 "$GAME_PID" 2>/dev/null || fail "the program ended instead of starting a new run"
  [ "$(window_now)" != "$first_window" ] && break
  sleep 0.1
done
wait_for_frame
[ "$WIN_ID" != "$first_window" ] || fail "the run did not start again (same window)"
screenshot shot.png
[ "$(pixel shot.png 300 100)" != "200,30,200" ] || fail "the death picture still shows"
echo "Enter: progress saved, and a new run started in a new window"

press_key Escape
wait_for_exit "$GAME_PID" 3
status=$?
[ "$status" -eq 0 ] || fail "exit status $status"
echo "PASS"
