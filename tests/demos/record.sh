#!/usr/bin/env bash
# Records the demos of this folder anew:
#   first_monster_defeated     the first shipped monster fought from the game's start until it is
#                              defeated and the next one rises (12 charged strokes, no F)
#   tallest_monster            the tallest shipped monster climbed from the ground to its highest
#                              weak spot, 555 cells up, resting on its shelves, and that spot struck
#                              until it gives way
#   tallest_monster_1920x1080  the same climb on a 1920 x 1080 screen, for brontide_fullscreen
#   death_on_red               brontide_1024x768 under Xvfb, played by xdotool: straight into a
#                              red monster
# The fights and climbs are played by the code player of the route tests (route-demo, through the
# game's own recorder: a person cannot hold a nine-minute climb frame-true twice); the death is
# played by hand through the real program. Each folder gets the demo (demo.dem), the monsters it
# was made with (Monsters/) and the closing line its playback must print (ends), made from the
# recording run (its frames and the defeats it counted), not from a playback. tests/e2e/demos.sh
# plays them in the real programs; bench/ times the tallest monster's two. Run it after a change
# that alters what the game does:
#   tests/demos/record.sh build
source "$(dirname "$0")/../e2e/lib.sh"
here=$(realpath "$(dirname "$0")")
build=$(realpath "${1:-build}")
game=$build/game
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
convert -size 40x30 "xc:rgb(255,0,0)" "/tmp/01 Ember 0.gif"
start_recording death_on_red brontide_1024x768 "/tmp/01 Ember 0.gif"
xdotool keydown Right
sleep 16
xdotool keyup Right
sleep 2
finish_recording
rm -f "/tmp/01 Ember 0.gif"
stop_xvfb

# The code player's fights, in the headless game: route-demo prints the closing line last.
route_demo() { # name, monster files, then route-demo's options
  local name=$1 folder
  folder=$(mktemp -d)
  shift
  while [ "$1" != "--" ]; do
    cp "$1" "$folder/"
    shift
  done
  shift
  "$build/tools/route-demo" --images "$game/images" "$@" "$folder" "$folder/demo.dem" \
    >"$folder/out.txt" || fail "$name: $(cat "$folder/out.txt")"
  rm -rf "${here:?}/$name"
  mkdir -p "$here/$name/Monsters"
  cp "$folder/demo.dem" "$here/$name/"
  cp "$folder"/*.gif "$here/$name/Monsters/"
  tail -n 1 "$folder/out.txt" >"$here/$name/ends"
  echo "$name: $(head -n 1 "$folder/out.txt"); $(cat "$here/$name/ends"); $(wc -c <"$folder/demo.dem") bytes"
  rm -rf "$folder"
}

first=$(ls "$content"/Monsters/01\ *.gif)
second=$(ls "$content"/Monsters/02\ *.gif)
tallest=$(ls "$content"/Monsters/*Old_Colossus*.gif)
route_demo first_monster_defeated "$first" "$second" --
route_demo tallest_monster "$tallest" -- --highest --weak-spots 1
route_demo tallest_monster_1920x1080 "$tallest" -- --highest --weak-spots 1 --screen 1920x1080 \
  --program brontide_fullscreen
echo "done"
