#!/usr/bin/env bash
# The message box is the same on every X server, with the server's core fonts and without: when
# History.ini cannot be written (a read-only program folder, deep in a long path, and a player's
# data folder that cannot be made either) the player
# sees, after the play form has closed, a box captioned "Quillfern" that fits within an
# 800 x 600 screen, centred, in the light face colour with dark text; it has the keyboard with
# or without a window manager, and Enter, Space, Esc and a click on OK each close it. The program
# then ends with status 1, History.ini untouched, and stderr names the file that failed and the
# program folder.
source "$(dirname "$0")/lib.sh"
program=$1
unset E2E_WINDOW_MANAGER # this test tries the servers with and without one itself
width=800
height=600

# The core fonts come with the X font path (xfonts-base); "built-ins" alone holds none of them.
# Each server is tried bare, and once more under a window manager where one is installed.
core_fonts=/usr/share/fonts/X11/misc
setups=("bare built-ins")
if [ -f "$core_fonts/fonts.dir" ]; then
  setups=("bare $core_fonts,built-ins" "bare built-ins")
else
  echo "note: no X core fonts on this machine ($core_fonts); tried without them only"
fi
if command -v openbox >/dev/null; then
  setups+=("openbox built-ins")
else
  echo "note: no window manager (openbox) on this machine; tried without one only"
fi

make_program_folder "$program"
# A folder path over a thousand characters long: the box must still fit and name the file.
deep="$WORK"
for i in $(seq 18); do deep="$deep/a-folder-with-a-rather-long-name-of-its-own-number-$i-$RANDOM$RANDOM"; done
mkdir -p "$deep/Monsters"
cp "$PROGRAM" "$deep/"
cp -r "$WORK/images" "$deep/images"
convert -size 80x1 xc:white "$deep/Monsters/01 Target 0.gif"
printf '01 Target 0.gif,2\r\n' >"$deep/History.ini"
cp "$deep/History.ini" "$WORK/History.before"
PROGRAM="$deep/$(basename "$PROGRAM")"
# Where the player's data folder would be made, nobody may write either.
data_home="$WORK/read-only-data"
mkdir -p "$data_home"
chmod -R a+rX "$WORK"
chmod a-w "$deep" "$data_home"
# Root writes anywhere, so as root the game runs as nobody.
run_as=()
if [ "$(id -u)" -eq 0 ]; then
  run_as=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
fi

# The id of the box: a window named Quillfern smaller than the screen (the play form covers it).
find_box() {
  local id
  for _ in $(seq 100); do
    for id in $(xdotool search --name '^Quillfern$' 2>/dev/null); do
      eval "$(xdotool getwindowgeometry --shell "$id" 2>/dev/null)" || continue
      if [ "${WIDTH:-$width}" -lt "$width" ]; then
        echo "$id"
        return 0
      fi
    done
    sleep 0.1
  done
  return 1
}

for setup in "${setups[@]}"; do
  read -r manager font_path <<<"$setup"
  start_xvfb "${width}x$height" -fp "$font_path"
  manager_pid=
  if [ "$manager" != bare ]; then
    start_window_manager "$manager"
    manager_pid=$MANAGER_PID
  fi
  # A window manager frames the box and places it itself: the frame must fit too.
  slack=2 frame_x=0 frame_top=0 frame_bottom=0
  [ -n "$manager_pid" ] && slack=100 frame_x=4 frame_top=20 frame_bottom=8
  for closer in Return space Escape click; do
    what="$manager server, fonts $font_path, closed with $closer"
    errors="$WORK/errors"
    echo "$what"
    start_game --err "$errors" env ALSOFT_DRIVERS=null XDG_DATA_HOME="$data_home" "${run_as[@]}" \
      "$PROGRAM"
    pid=$GAME_PID
    press_key Escape
    box=$(find_box) || fail "$what: no message box: $(cat "$errors")"
    eval "$(xdotool getwindowgeometry --shell "$box")"
    # Until the box has drawn its face.
    for _ in $(seq 50); do
      [ "$(window_pixel "$box" 4 4)" = "240,240,240" ] && break
      sleep 0.1
    done
    kill -0 "$pid" 2>/dev/null || fail "$what: the program ended without waiting for the box"
    [ $((X - frame_x)) -ge 0 ] && [ $((Y - frame_top)) -ge 0 ] &&
      [ $((X + WIDTH + frame_x)) -le $width ] && [ $((Y + HEIGHT + frame_bottom)) -le $height ] || fail "$what: the box runs off the screen: ${WIDTH}x$HEIGHT at $X,$Y"
    [ $((2 * X + WIDTH - width)) -ge -$slack ] && [ $((2 * X + WIDTH - width)) -le $slack ] &&
      [ $((2 * Y + HEIGHT - height)) -ge -$slack ] && [ $((2 * Y + HEIGHT - height)) -le $slack ] ||
      fail "$what: the box is not centred: ${WIDTH}x$HEIGHT at $X,$Y"
    shot="$WORK/shot.png"
    screenshot "$shot"
    expect_pixel "$shot" $((X + 4)) $((Y + 4)) "240,240,240" "$what: message box face"
    ink=$(convert "$shot" -crop "${WIDTH}x$((HEIGHT / 2))+$X+$Y" -colorspace gray \
      -format '%[fx:int(255*minima)]' info:)
    [ "$ink" -lt 80 ] || fail "$what: no text in the box (darkest grey $ink)"
    # Keys go wherever the keyboard is: to the box only if it took it. Without a window manager
    # the keyboard may follow the pointer, so the pointer goes to a corner, off the box, first.
    xdotool mousemove 0 0
    sleep 0.1
    focus=$(xdotool getwindowfocus -f 2>/dev/null)
    [ "$focus" = "$box" ] || fail "$what: the box does not have the keyboard (window $focus has)"
    if [ "$closer" = click ]; then
      # Relative to the box: a window manager's frame shifts what the geometry says.
      xdotool mousemove --window "$box" $((WIDTH / 2)) $((HEIGHT - 30)) click 1
    else
      xdotool key "$closer"
    fi
    wait_for_exit "$pid" 5
    status=$?
    [ "$status" -eq 1 ] || fail "$what: exit status $status"
    grep -qF "$data_home/brontide/History.ini" "$errors" ||
      fail "$what: stderr does not name the file: $(cat "$errors")"
    grep -qF "own folder, $deep," "$errors" ||
      fail "$what: stderr does not name the program folder: $(cat "$errors")"
    cmp -s "$deep/History.ini" "$WORK/History.before" || fail "$what: History.ini changed"
    echo "$what: ${WIDTH}x$HEIGHT at $X,$Y, ended with status 1, History.ini untouched"
  done
  [ -n "$manager_pid" ] && kill "$manager_pid" 2>/dev/null
  stop_xvfb
done
chmod u+w "$deep"
echo "PASS"
