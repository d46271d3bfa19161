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
  # No reset when the last client leaves: a game started again at that moment would find no
  # server to open and run unseen.
  Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp -noreset "$@" 3>"$fifo" >/dev/null 2>&1 &
  XVFB_PID=$!
  local number
  read -r -t 10 number <"$fifo" || fail "Xvfb did not start"
  rm -f "$fifo"
  export DISPLAY=":$number"
  # E2E_WINDOW_MANAGER=openbox (say) tries every test under a window manager too.
  if [ -n "${E2E_WINDOW_MANAGER:-}" ]; then
    start_window_manager "$E2E_WINDOW_MANAGER"
  fi
  trap 'kill ${GAME_PID:-} ${XVFB_PID:-} 2>/dev/null; rm -rf "${WORK:-}"' EXIT
}

# Starts a window manager on the display as MANAGER_PID and waits until it has taken the screen
# (it names its check window on the root, as managers of the freedesktop rules do).
start_window_manager() {
  "$1" >/dev/null 2>&1 &
  MANAGER_PID=$!
  for _ in $(seq 100); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && return 0
    kill -0 "$MANAGER_PID" 2>/dev/null || fail "the window manager $1 did not start"
    sleep 0.1
  done
  fail "the window manager $1 did not take the screen within 10 seconds"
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

# The id of the game's window on the screen now (its caption is the game's name), if any.
window_now() {
  xdotool search --onlyvisible --name '^Quillfern$' 2>/dev/null | tail -1
}

# The colour of one pixel of a window, from its own picture, as "r,g,b"; nothing when the
# window is not on the screen.
window_pixel() {
  import -window "$1" -crop "1x1+$2+$3" -depth 8 rgb:- 2>/dev/null | od -An -tu1 |
    awk '{print $1 "," $2 "," $3}'
}

# The game's window: id, and its place and size on the screen
# as WIN_X, WIN_Y, WIN_W, WIN_H (the inside of the window, whatever frame a window manager
# adds).
game_window() {
  local until=$((SECONDS + 10))
  while :; do
    WIN_ID=$(window_now)
    [ -n "$WIN_ID" ] && read_window "$WIN_ID" && return 0
    [ "$SECONDS" -lt "$until" ] || fail "no game window within 10 seconds"
    sleep 0.1
  done
}

# The place and size of a window, as game_window gives them; fails quietly when it is gone, or
# when there is none (a switch between the full screen and a window unmaps it for a moment):
# xwininfo without a window would wait for a click to choose one.
read_window() {
  local info
  [ -n "$1" ] || return 1
  info=$(xwininfo -id "$1" 2>/dev/null) || return 1
  WIN_X=$(awk '/Absolute upper-left X/ {print $NF}' <<<"$info")
  WIN_Y=$(awk '/Absolute upper-left Y/ {print $NF}' <<<"$info")
  WIN_W=$(awk '/Width:/ {print $NF}' <<<"$info")
  WIN_H=$(awk '/Height:/ {print $NF}' <<<"$info")
}

# Starts the game in the background as GAME_PID and waits for its first frame (wait_for_frame).
# The arguments are the command, with `env NAME=value ...` or another wrapper before it if need
# be; --out FILE and --err FILE first send its standard output and error there.
start_game() {
  local out= err=
  while [ $# -gt 0 ]; do
    case $1 in
    --out) out=$2 && shift 2 ;;
    --err) err=$2 && shift 2 ;;
    *) break ;;
    esac
  done
  if [ -n "$out" ] && [ -n "$err" ]; then
    "$@" >"$out" 2>"$err" &
  elif [ -n "$out" ]; then
    "$@" >"$out" &
  elif [ -n "$err" ]; then
    "$@" 2>"$err" &
  else
    "$@" &
  fi
  GAME_PID=$!
  wait_for_frame "$err"
}

# For a game that is alive but shows nothing: the windows on the screen, and where each of the
# game's threads stands (when gdb is there to say it).
describe_stuck_game() {
  echo "windows on the screen:"
  xwininfo -root -tree 2>&1 | sed -n '1,40p'
  if command -v gdb >/dev/null; then
    echo "the game's threads:"
    gdb -batch -p "$GAME_PID" -ex 'thread apply all bt 30' 2>&1 | grep -E '^(Thread|#)' | head -150
  fi
}

# Waits until the game's window is up and shows a frame: visible, and its middle no longer the
# black of a window not yet drawn (the field's middle is sky or a monster, never black). From
# then on the frame loop is running and sees the keys pressed. A program that ends first, or
# shows nothing within START_SECONDS (20), fails the test, with its error output if the file
# is given.
wait_for_frame() {
  local errors=${1:-} seconds=${START_SECONDS:-20} id= middle=
  local until=$((SECONDS + seconds))
  while :; do
    if ! kill -0 "$GAME_PID" 2>/dev/null; then
      fail "the program ended before its first frame${errors:+: $(cat "$errors" 2>/dev/null)}"
    fi
    id=$(window_now)
    if [ -n "$id" ] && read_window "$id"; then
      # The window's own picture, not the whole screen's: on a large desktop that is a fraction
      # of the work, and a window not yet on the screen gives none.
      middle=$(window_pixel "$id" $((WIN_W / 2)) $((WIN_H / 2)))
      if [ -n "$middle" ] && [ "$middle" != "0,0,0" ]; then
        WIN_ID=$id
        return 0
      fi
    fi
    if [ "$SECONDS" -ge "$until" ]; then
      # What was seen last, and what the game said, for a failure that shows nothing else.
      local seen="no window named Quillfern"
      [ -n "$id" ] && seen="window $id, ${WIN_W:-?}x${WIN_H:-?}, its middle ${middle:-unreadable}"
      describe_stuck_game >&2
      fail "no frame within $seconds seconds ($seen)${errors:+; its error output: $(cat "$errors" 2>/dev/null)}"
    fi
    sleep 0.1
  done
}

# Waits until the game's window is the given size (WxH) or, with "<WxH", smaller than it each way,
# after a switch between the full screen and a window or a resize, and has kept it for two looks
# in a row (a switch may go through more than one step); then for a frame drawn at it.
wait_for_window_size() {
  local want=$1 until=$((SECONDS + 10)) held=0 fits
  while :; do
    fits=
    if read_window "$(window_now)"; then
      if [ "${want#<}" != "$want" ]; then
        local most=${want#<}
        [ "$WIN_W" -lt "${most%x*}" ] && [ "$WIN_H" -lt "${most#*x}" ] && fits=yes
      else
        [ "${WIN_W}x$WIN_H" = "$want" ] && fits=yes
      fi
    fi
    if [ -n "$fits" ]; then
      held=$((held + 1))
      [ "$held" -ge 2 ] && break
    else
      held=0
    fi
    [ "$SECONDS" -lt "$until" ] ||
      fail "the window did not become $want within 10 seconds (${WIN_W:-?}x${WIN_H:-?})"
    sleep 0.1
  done
  wait_for_frame
}

# Waits up to the given seconds for a file to exist and be whole (a PNG up to its IEND chunk,
# any other file no longer growing between two looks).
wait_for_file() {
  local file=$1 seconds=$2 size= last=
  local until=$((SECONDS + seconds))
  while :; do
    if [ -f "$file" ]; then
      case $file in
      *.png) [ "$(tail -c 8 "$file" | od -An -tx1 | tr -d ' \n')" = 49454e44ae426082 ] && return 0 ;;
      *)
        size=$(stat -c %s "$file")
        [ "$size" = "$last" ] && return 0
        last=$size
        ;;
      esac
    fi
    [ "$SECONDS" -lt "$until" ] || fail "$file was not written within $seconds seconds"
    sleep 0.1
  done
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
