#!/usr/bin/env bash
# A whole fight in the real 1024 x 768 program: the swordsman walks to the only monster (a long
# low slab of white, all weak spot), climbs onto it, takes its damage with F, strikes down into
# it with a charged sword, and the monster sinks: the success picture shows, and History.ini
# counts the defeat after Esc.
source "$(dirname "$0")/lib.sh"
program=$1

start_xvfb 1024x768
make_program_folder "$program"
cd "$WORK" || fail "no work folder"
convert -size 80x1 xc:white "Monsters/01 Target 0.gif"
convert -size 600x175 "xc:rgb(10,200,200)" images/Text_Success.gif

start_game env ALSOFT_DRIVERS=null "$PROGRAM"
pid=$GAME_PID

# The monster stands 256 cells to the right; walking covers 0.4 cells a frame. The sleeps from
# here on are the fight's own timing in the game's real time, not waits for the program.
xdotool keydown Right
sleep 15
xdotool keyup Right
sleep 0.5
for _ in 1 2 3; do
  press_key f
  sleep 0.1
done
xdotool keydown z
sleep 1.6
xdotool keydown Down
sleep 0.1
xdotool keyup z
sleep 0.1
xdotool keyup Down
# One unit a frame, it sinks out of sight in about two seconds and the success picture follows;
# on a busy machine the frames come later, so it is looked for over ten seconds.
until=$((SECONDS + 10))
while :; do
  screenshot shot.png
  [ "$(pixel shot.png 300 100)" = "10,200,200" ] || [ "$SECONDS" -ge "$until" ] && break
  sleep 0.2
done
expect_pixel shot.png 300 100 "10,200,200" "success picture in the message panel"
press_key Escape
wait_for_exit "$pid" 2
status=$?
[ "$status" -eq 0 ] || fail "exit status $status"
grep -q "^01 Target 0.gif,1"$'\r'"$" History.ini || fail "History.ini: $(cat -A History.ini)"
echo "PASS"
