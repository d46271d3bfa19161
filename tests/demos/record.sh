#!/usr/bin/env bash
# Records the demos of this folder anew:
#   first_monster_defeated     the first shipped monster fought from the game's start until it is
#                              defeated and the next one rises (12 charged strokes, no F)
#   tallest_monster            the tallest shipped monster climbed from the ground to its highest
#                              weak spot, 555 cells up, resting on its shelves, and that spot struck
#                              until it gives way
#   tallest_monster_1920x1080  the same climb on a 1920 x 1080 screen, for brontide_fullscreen
#   death_on_red               the Bog Troll's picture held still (movement codes 0-0-0: the code
#                              player climbs a body at rest) climbed and struck, until crossing the
#                              vent in its back he lets go and falls into the embers at its foot
# They are played by the code player of the route tests (route-demo, through the game's own
# recorder: a person cannot hold a nine-minute climb frame-true twice). Each folder gets the demo
# (demo.dem), the monsters it was made with (Monsters/) and the closing line its playback must
# print (ends), the one route-demo prints from the recording run. tests/e2e/demos.sh
# plays them in the real programs; bench/ times the tallest monster's two. Run it after a change
# that alters what the game does:
#   tests/demos/record.sh build
source "$(dirname "$0")/../e2e/lib.sh"
here=$(realpath "$(dirname "$0")")
build=$(realpath "${1:-build}")
game=$build/game
content=$(realpath "$here/../../content")

# The code player's fights, in the headless game: route-demo prints the closing line last.
route_demo() { # name, monster files (FILE or FILE=NAME to copy it under another name), then --
  # and route-demo's options
  local name=$1 folder
  folder=$(mktemp -d)
  shift
  while [ "$1" != "--" ]; do
    case $1 in
    *=*) cp "${1%%=*}" "$folder/${1#*=}" ;;
    *) cp "$1" "$folder/" ;;
    esac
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
troll=$(ls "$content"/Monsters/*Bog_Troll*.gif)
route_demo first_monster_defeated "$first" "$second" --
route_demo tallest_monster "$tallest" -- --highest --weak-spots 1
route_demo tallest_monster_1920x1080 "$tallest" -- --highest --weak-spots 1 --screen 1920x1080 \
  --program brontide_fullscreen
route_demo death_on_red "$troll=05 Bog_Troll 0-0-0.gif" -- --into-red
echo "done"
