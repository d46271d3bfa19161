#!/usr/bin/env bash
# Message boxes closed one after another, quickly, each with Enter or a click as the last one
# goes: every box comes, the program lives through all of them (the windowing library's wait
# could end it with an X "BadWindow" error at the next box), and the keyboard is back with the
# play form after the last, with a window manager and without, on a server without the X core
# fonts (the box draws its own text).
source "$(dirname "$0")/lib.sh"
program=$1
unset E2E_WINDOW_MANAGER # tried with and without one here
boxes=8
managers=(bare)
if command -v openbox >/dev/null; then
  managers+=(openbox)
else
  echo "note: no window manager (openbox) on this machine; tried without one only"
fi
WORK=$(mktemp -d)

# The id of the box on the screen now, if any.
box_now() {
  xdotool search --onlyvisible --name '^Quillfern$' 2>/dev/null | head -n 1
}

for manager in "${managers[@]}"; do
  for closer in Return click; do
    what="$manager server, closed with $closer"
    start_xvfb 800x600 -fp built-ins
    manager_pid=
    if [ "$manager" != bare ]; then
      start_window_manager "$manager"
      manager_pid=$MANAGER_PID
    fi
    texts=()
    for i in $(seq $boxes); do texts+=("Box $i of $boxes"); done
    "$program" "${texts[@]}" >"$WORK/out" 2>"$WORK/err" &
    GAME_PID=$!
    for i in $(seq $boxes); do
      box=
      for _ in $(seq 100); do
        box=$(box_now)
        [ -n "$box" ] && break
        kill -0 "$GAME_PID" 2>/dev/null || fail "$what: the program ended at box $i: $(cat "$WORK/err")"
        sleep 0.05
      done
      [ -n "$box" ] || fail "$what: box $i never came"
      # The box goes before the next one comes. A press that came before the box could take
      # it is made again; aimed at this box, it cannot reach the next.
      for try in $(seq 50); do
        if [ $((try % 10)) -eq 1 ]; then
          if [ "$closer" = click ]; then
            eval "$(xdotool getwindowgeometry --shell "$box" 2>/dev/null)"
            xdotool mousemove --window "$box" $((WIDTH / 2)) $((HEIGHT - 30)) click 1 2>/dev/null
          else
            xdotool key --window "$box" Return 2>/dev/null
          fi
        fi
        grep -qx "closed $i" "$WORK/out" && break
        kill -0 "$GAME_PID" 2>/dev/null || fail "$what: the program ended at box $i: $(cat "$WORK/err")"
        sleep 0.1
      done
      grep -qx "closed $i" "$WORK/out" || fail "$what: box $i did not close"
    done
    # The keyboard is the form's again: Q held down reaches it. (The form takes the keyboard back
    # a moment after the last box has gone; that moment is the game's, not a window to wait for.)
    sleep 0.3
    xdotool keydown q
    for _ in $(seq 50); do
      kill -0 "$GAME_PID" 2>/dev/null || break
      sleep 0.1
    done
    xdotool keyup q
    kill -0 "$GAME_PID" 2>/dev/null && fail "$what: Q held down never reached the form"
    wait "$GAME_PID"
    status=$?
    grep -q "X Error" "$WORK/err" && fail "$what: $(grep -A2 'X Error' "$WORK/err")"
    [ "$status" -eq 0 ] || fail "$what: status $status"
    echo "$what: $boxes boxes closed in a row, the keyboard back with the form"
    [ -n "$manager_pid" ] && kill "$manager_pid" 2>/dev/null
    stop_xvfb
  done
done
echo "PASS"
