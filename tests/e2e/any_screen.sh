#!/usr/bin/env bash
# The 1024 x 768 program on desktops of three sizes: on one at least twice its field the field
# is enlarged by the largest whole factor that fits, every big pixel sharp and equal to the
# field's own (the F12 screenshot), centred on black. Alt+Enter switches to an ordinary window
# and back with the game still running; --window starts in one; closing the window ends the
# game as Esc does. The full-screen program switches to a window and back as well.
source "$(dirname "$0")/lib.sh"
program=$(realpath "$1")
fullscreen_program=$(realpath "$2")
here=$(realpath "$(dirname "$0")")

# Waits for the newest screenshot the game wrote (F12) and copies it to the given name.
f12_shot() {
  local before
  before=$(ls Screenshots 2>/dev/null | wc -l)
  press_key F12
  for _ in $(seq 50); do
    [ "$(ls Screenshots 2>/dev/null | wc -l)" -gt "$before" ] && break
    sleep 0.1
  done
  local newest
  newest=$(ls -t Screenshots/*.png 2>/dev/null | head -1)
  [ -n "$newest" ] || fail "F12 wrote no screenshot"
  wait_for_file "$newest" 5
  cp "$newest" "$1"
}

# The game's window as an ordinary window: smaller than the desktop, and the field in it
# enlarged by the whole factor that fits (the factor as wk), or all of it shrunk.
check_window() {
  local what=$1
  game_window
  [ "$WIN_W" -lt "$desktop_w" ] || fail "$what: the window is as wide as the desktop"
  wk=$((WIN_W / field_w < WIN_H / field_h ? WIN_W / field_w : WIN_H / field_h))
  f12_shot field.png
  screenshot window.png
  if [ "$wk" -ge 1 ]; then
    expect_enlarged_field window.png field.png $((WIN_X + (WIN_W - wk * field_w) / 2)) \
      $((WIN_Y + (WIN_H - wk * field_h) / 2)) "$wk"
  else
    # Shrunk to fit: the whole field with its shape, the frame's white on its edge.
    [ $((WIN_W * field_h / field_w - WIN_H)) -le 1 ] ||
      [ $((WIN_H * field_w / field_h - WIN_W)) -le 1 ] ||
      fail "$what: a ${WIN_W}x$WIN_H window does not keep the field's shape"
    expect_pixel window.png $((WIN_X + WIN_W / 2)) $((WIN_Y + 1)) "255,255,255" \
      "$what: the frame at the top of the shrunk field"
  fi
}

# A still field: no monster (the read-me shows) and see-through scenery, so the F12 copy and
# the screen show the same picture whenever they are taken.
for size in 1024x768 2560x1600 3840x2160; do
  start_xvfb "$size"
  make_program_folder "$program"
  cd "$WORK" || fail "no work folder"
  desktop_w=${size%x*}
  desktop_h=${size#*x}
  echo "$size"
  start_game env ALSOFT_DRIVERS=null "$PROGRAM"
  f12_shot field.png
  field_w=$(identify -format '%w' field.png)
  field_h=$(identify -format '%h' field.png)
  [ "$field_w"x"$field_h" = 1023x768 ] || fail "$size: the screenshot is ${field_w}x$field_h"
  k=$((desktop_w / field_w < desktop_h / field_h ? desktop_w / field_w : desktop_h / field_h))
  left=$(((desktop_w - k * field_w) / 2))
  top=$(((desktop_h - k * field_h) / 2))
  screenshot full.png
  expect_enlarged_field full.png field.png "$left" "$top" "$k"
  if [ "$left" -gt 0 ]; then
    expect_pixel full.png $((left - 1)) $((desktop_h / 2)) "0,0,0" "$size: black left of the field"
    expect_pixel full.png $((left + k * field_w)) $((desktop_h / 2)) "0,0,0" \
      "$size: black right of the field"
  fi
  echo "$size: full screen shows the field at factor $k from ($left, $top)"

  # Alt+Enter: an ordinary window with the field in it, whole factors where they fit.
  xdotool keydown alt key Return keyup alt
  wait_for_window_size "<${size}"
  check_window "$size"
  echo "$size: Alt+Enter gives a ${WIN_W}x$WIN_H window at ($WIN_X, $WIN_Y), factor $wk"
  if [ "$size" = 2560x1600 ]; then
    # Resized, the window shows the field at the factor that fits its new size.
    xdotool windowsize "$WIN_ID" 1200 900
    wait_for_window_size 1200x900
    check_window "$size, resized"
    [ "$wk" -eq 1 ] || fail "resized to ${WIN_W}x$WIN_H, the field is at factor $wk"
    echo "$size: resized to ${WIN_W}x$WIN_H, the field is shown at factor $wk"
  fi

  # And back to the full screen.
  xdotool keydown alt key Return keyup alt
  wait_for_window_size "$size"
  f12_shot field.png
  screenshot full.png
  expect_enlarged_field full.png field.png "$left" "$top" "$k"
  echo "$size: the second Alt+Enter is back on the full screen"
  press_key Escape
  wait_for_exit "$GAME_PID" 3
  status=$?
  [ "$status" -eq 0 ] || fail "$size: exit status $status"
  cd / && rm -rf "$WORK"
  stop_xvfb
done

# --window starts in the window; closing it ends the game with status 0, as Esc does.
start_xvfb 2560x1600
make_program_folder "$program"
cd "$WORK" || fail "no work folder"
convert -size 80x1 xc:white "Monsters/01 Target 0.gif"
start_game env ALSOFT_DRIVERS=null "$PROGRAM" --window
[ "$WIN_W"x"$WIN_H" = 2046x1536 ] || fail "--window: a ${WIN_W}x$WIN_H window, not 2046x1536"
python3 "$here/close_window.py" "$WIN_ID" || fail "cannot ask the window to close"
wait_for_exit "$GAME_PID" 3
status=$?
[ "$status" -eq 0 ] || fail "closing the window: exit status $status"
[ -f History.ini ] || fail "closing the window: History.ini was not saved"
echo "--window: a 2046x1536 window; closing it ended the game with status 0, progress saved"
cd / && rm -rf "$WORK"
stop_xvfb

# brontide_fullscreen: its field fills the desktop, so its window shows it shrunk.
start_xvfb 1280x1024
make_program_folder "$fullscreen_program"
cd "$WORK" || fail "no work folder"
desktop_w=1280
start_game env ALSOFT_DRIVERS=null "$PROGRAM"
f12_shot field.png
field_w=$(identify -format '%w' field.png)
field_h=$(identify -format '%h' field.png)
xdotool keydown alt key Return keyup alt
wait_for_window_size "<1280x1024"
check_window "brontide_fullscreen"
echo "brontide_fullscreen: Alt+Enter gives a ${WIN_W}x$WIN_H window for its ${field_w}x$field_h field"
xdotool keydown alt key Return keyup alt
wait_for_window_size 1280x1024
press_key Escape
wait_for_exit "$GAME_PID" 3
status=$?
[ "$status" -eq 0 ] || fail "brontide_fullscreen: exit status $status"
echo "brontide_fullscreen: the second Alt+Enter is back on the full screen"

echo "PASS"
