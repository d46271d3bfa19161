#!/usr/bin/env bash
# Records the demos of this folder anew with the real programs under Xvfb, played by xdotool:
#   first_monster_defeated   brontide_1024x768: up to a slab of weak spot, three F, a stroke down
#   death_on_red             brontide_1024x768: straight into a red monster
#   tallest_monster          brontide_1024x768: up to the tallest shipped monster and onto it,
#                            clinging (timed blind: at 1920 x 1080 he gets 25 cells up it)
#   tallest_monster_1920x1080  the same in brontide_fullscreen on a 1920 x 1080 desktop
# Each folder gets the demo (demo.dem), the monsters it was made with (Monsters/) and the closing
# line its playback must print (ends), made from the frames of the demo and from the History.ini
# the recording run saved, not from a playback. tests/e2e/demos.sh plays them; bench/ times the
# tallest monster's two. Run it after a change that alters what the game does:
#   tests/demos/record.sh build/game
source "$(dirname "$0")/../e2e/lib.sh"
here=$(realpath "$(dirname "$0")")
game=$(realpath "${1:-build/game}")
content=$(realpath "$here/../../content")

# Starts a recording in a fresh program folder with the given monsters (files to copy);
# the program's keys follow, then finish_recording.
start_recording() { # name, program, monster files...
  NAME=$1
  local program=$2
  shift 2
  make_program_folder "$game/$program"
  for monster in "$@"; do cp "$monster" "$WORK/Monsters/"; done
  cd "$WORK" || fail "no work folder"
  ALSOFT_DRIVERS=null "$PROGRAM" --record demo.dem &
  GAME_PID=$!
  sleep 1.5
  kill -0 "$GAME_PID" 2>/dev/null || fail "$NAME: the program ended early"
}

finish_recording() {
  press_key Escape
  wait_for_exit "$GAME_PID" 3 || fail "$NAME: the program failed"
  local frames left defeats
  frames=$(awk '/^try / {n += $3} END {print n}' demo.dem)
  left=$(grep -c ',0'$'\r''$' History.ini)
  defeats=$(awk -F, '{n += $2} END {print n}' History.ini)
  rm -rf "${here:?}/$NAME"
  mkdir -p "$here/$NAME"
  cp -r demo.dem Monsters "$here/$NAME/"
  echo "Demo played: $frames of $frames frames, 1 of 1 try; monsters left: $left; defeats: $defeats" \
    >"$here/$NAME/ends"
  echo "$NAME: $(cat "$here/$NAME/ends"); $(wc -c <demo.dem) bytes"
  cd "$here" || exit 1
  rm -rf "$WORK"
}

start_xvfb 1024x768
convert -size 80x1 xc:white /tmp/demos-target.gif
convert -size 40x30 "xc:rgb(255,0,0)" /tmp/demos-ember.gif

# The slab stands 256 cells to the right; walking covers 0.4 cells a frame.
cp /tmp/demos-target.gif "/tmp/01 Target 0.gif"
cp /tmp/demos-ember.gif "/tmp/02 Ember 0.gif"
start_recording first_monster_defeated brontide_1024x768 "/tmp/01 Target 0.gif" "/tmp/02 Ember 0.gif"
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
sleep 6
finish_recording

cp /tmp/demos-ember.gif "/tmp/01 Ember 0.gif"
start_recording death_on_red brontide_1024x768 "/tmp/01 Ember 0.gif"
xdotool keydown Right
sleep 16
xdotool keyup Right
sleep 2
finish_recording
rm -f /tmp/demos-target.gif /tmp/demos-ember.gif "/tmp/01 Target 0.gif" "/tmp/02 Ember 0.gif" \
  "/tmp/01 Ember 0.gif"

# The tallest monster drops in and stands; he walks up to it and climbs its grip, clinging.
climb() {
  xdotool keydown Right
  sleep "$1"
  xdotool keydown x keydown Up
  sleep 25
  xdotool keyup Right keyup Up keyup x
  sleep 1
}
tallest=$(ls "$content"/Monsters/*Old_Colossus*.gif)
start_recording tallest_monster brontide_1024x768 "$tallest"
climb 8
finish_recording
stop_xvfb

start_xvfb 1920x1080
start_recording tallest_monster_1920x1080 brontide_fullscreen "$tallest"
climb 8
finish_recording
echo "done"
