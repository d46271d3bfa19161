# Shared pieces of the end-to-end tests: a private X server, a program folder of the test's own,
# screenshots and pixel reads.
set -uo pipefail

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# Starts Xvfb on a free display of the given size and exports DISPLAY; further arguments go to
# the server (a font path, say).
start_xvfb() {
  local size=$1
  shift
  local fifo
  fifo=$(mktemp -u)
  mkfifo "$fifo"
  Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp "$@" 3>"$fifo" >/dev/null 2>&1 &
  XVFB_PID=$!
  local number
  read -r -t 10 number <"$fifo" || fail "Xvfb did not start"
  rm -f "$fifo"
  export DISPLAY=":$number"
  # E2E_WINDOW_MANAGER=openbox (say) tries every test under a window manager too.
  if [ -n "${E2E_WINDOW_MANAGER:-}" ]; then
    "$E2E_WINDOW_MANAGER" >/dev/null 2>&1 &
    sleep 0.5
  fi
  trap 'kill ${GAME_PID:-} ${XVFB_PID:-} 2>/dev/null; rm -rf "${WORK:-}"' EXIT
}

# Ends the X server that start_xvfb started, for a test that tries several.
stop_xvfb() {
  kill "$XVFB_PID" 2>/dev/null
  wait "$XVFB_PID" 2>/dev/null
  XVFB_PID=
}

# A temporary program folder with the program, the game's pictures and the given monsters.
make_program_folder() {
  local program=$1
  WORK=$(mktemp -d)
  cp "$program" "$WORK/"
  cp -r "$(dirname "$program")/images" "$WORK/images"
  mkdir -p "$WORK/Monsters"
  # Scenery that is all see-through (one black pixel), so that the sky and the ground can be
  # checked anywhere.
  for scenery in Background_Cloud1 Background_Cloud2 Background_Cloud3 Background_Mountain_Range \
    Background_Bridge; do
    printf 'GIF89a\x01\x00\x01\x00\x80\x00\x00\x00\x00\x00\xff\xff\xff,\x00\x00\x00\x00\x01\x00\x01\x00\x00\x02\x02D\x01\x00;' \
      >"$WORK/images/$scenery.gif"
  done
  PROGRAM="$WORK/$(basename "$program")"
}

# A screenshot of the whole screen, kept as a PNG and as raw RGB bytes for reading pixels.
screenshot() {
  import -window root "$1" || fail "screenshot failed"
  convert "$1" -depth 8 "rgb:$1.rgb" || fail "cannot read the screenshot"
  SHOT_WIDTH=$(identify -format '%w' "$1")
}

# The colour of one pixel of a screenshot as "r,g,b".
pixel() {
  od -An -tu1 -j $((($3 * SHOT_WIDTH + $2) * 3)) -N3 "$1.rgb" | awk '{print $1 "," $2 "," $3}'
}

expect_pixel() {
  local shot=$1 x=$2 y=$3 want=$4 what=$5
  local got
  got=$(pixel "$shot" "$x" "$y")
  [ "$got" = "$want" ] || fail "$what at ($x, $y): got $got, want $want"
}

# Waits up to the given seconds for a process to end; prints its exit status.
wait_for_exit() {
  local pid=$1 seconds=$2
  local waited=0
  while kill -0 "$pid" 2>/dev/null; do
    sleep 0.1
    waited=$((waited + 1))
    if [ "$waited" -ge $((seconds * 10)) ]; then
      kill -9 "$pid" 2>/dev/null
      fail "the program did not end within $seconds seconds"
    fi
  done
  wait "$pid"
}

# Presses a key for a tenth of a second. The game looks at the keys once a frame (20 ms); a
# press and release between two looks is no press at all, as with a real keyboard's bounce.
press_key() {
  xdotool keydown "$1"
  sleep 0.1
  xdotool keyup "$1"
}

# The game's window (its caption is the game's name): id, and its place and size on the screen
# as WIN_X, WIN_Y, WIN_W, WIN_H (the inside of the window, whatever frame a window manager
# adds).
game_window() {
  WIN_ID=$(xdotool search --sync --onlyvisible --name '^Quillfern$' 2>/dev/null | tail -1)
  [ -n "$WIN_ID" ] || fail "no game window"
  local info
  info=$(xwininfo -id "$WIN_ID") || fail "cannot read the game window"
  WIN_X=$(awk '/Absolute upper-left X/ {print $NF}' <<<"$info")
  WIN_Y=$(awk '/Absolute upper-left Y/ {print $NF}' <<<"$info")
  WIN_W=$(awk '/Width:/ {print $NF}' <<<"$info")
  WIN_H=$(awk '/Height:/ {print $NF}' <<<"$info")
}

# Whether a part of a screenshot is the field picture enlarged by a whole factor: every
# factor x factor block one colour, and that colour the field's pixel. Arguments: screenshot,
# field PNG, left, top, factor.
expect_enlarged_field() {
  local shot=$1 field=$2 left=$3 top=$4 k=$5
  local w h
  w=$(identify -format '%w' "$field")
  h=$(identify -format '%h' "$field")
  convert "$shot" -crop "$((w * k))x$((h * k))+$left+$top" +repage crop.png ||
    fail "cannot cut the field out of $shot"
  # Sampling takes one pixel of each block, scaling averages the block: equal only when every
  # block is one colour.
  convert crop.png -sample "${w}x${h}!" sampled.png
  convert crop.png -scale "${w}x${h}!" averaged.png
  local differ
  differ=$(compare -metric AE sampled.png averaged.png null: 2>&1)
  [ "$differ" = 0 ] || fail "$differ blocks of the enlarged field are not one colour (factor $k)"
  differ=$(compare -metric AE sampled.png "$field" null: 2>&1)
  [ "$differ" = 0 ] || fail "$differ pixels of the enlarged field differ from the field's own"
}
