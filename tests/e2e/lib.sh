# Shared pieces of the end-to-end tests: a private X server, a program folder of the test's own,
# screenshots and pixel reads.
set -uo pipefail

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# Starts Xvfb on a free display of the given size and exports DISPLAY.
start_xvfb() {
  local size=$1
  local fifo
  fifo=$(mktemp -u)
  mkfifo "$fifo"
  Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp 3>"$fifo" >/dev/null 2>&1 &
  XVFB_PID=$!
  local number
  read -r -t 10 number <"$fifo" || fail "Xvfb did not start"
  rm -f "$fifo"
  export DISPLAY=":$number"
  trap 'kill $XVFB_PID 2>/dev/null; rm -rf "$WORK"' EXIT
}

# A temporary program folder with the program, the game's pictures and the given monsters.
make_program_folder() {
  local program=$1
  WORK=$(mktemp -d)
  cp "$program" "$WORK/"
  cp -r "$(dirname "$program")/images" "$WORK/images"
  mkdir -p "$WORK/Monsters"
  PROGRAM="$WORK/$(basename "$program")"
}

screenshot() {
  import -window root "$1" || fail "screenshot failed"
}

# The colour of one pixel of a picture as "r,g,b".
pixel() {
  convert "$1" -format "%[fx:int(255*p{$2,$3}.r)],%[fx:int(255*p{$2,$3}.g)],%[fx:int(255*p{$2,$3}.b)]" info:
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
