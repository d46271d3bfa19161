#!/usr/bin/env bash
# Demos in the real programs: a run recorded with --record plays back with --timedemo and --play
# to the end it had, without touching History.ini, and Esc or closing the window ends a
# playback; the other program plays it too, on a desktop of another size; the demos of
# tests/demos (a defeat of the first monster, a death on red, the tallest monster climbed at two
# sizes) end as they were recorded, and Tab held fast-forwards one to the same end; and a demo
# that cannot be played is refused before the first frame with a message and status 2.
source "$(dirname "$0")/lib.sh"
here=$(realpath "$(dirname "$0")")
program=$(realpath "$1")
fullscreen=$(realpath "$2")
demos=$(realpath "$3")

# The closing line a playback prints, and its status; a playback must not take longer than this.
play() { # mode, demo, program; sets OUT, ERR, STATUS
  local mode=$1 demo=$2 which=${3:-$PROGRAM}
  ALSOFT_DRIVERS=null "$which" "--$mode" "$demo" >out.txt 2>err.txt &
  GAME_PID=$!
  wait_for_exit "$GAME_PID" 120
  STATUS=$?
  OUT=$(cat out.txt)
  ERR=$(cat err.txt)
}

start_xvfb 1024x768
make_program_folder "$program"
cd "$WORK" || fail "no work folder"
cp "$fullscreen" "$WORK/"
# All red, 256 cells to the right of the swordsman.
convert -size 40x30 "xc:rgb(255,0,0)" "Monsters/01 Ember 0.gif"
convert -size 80x1 xc:white "Monsters/02 Target 0.gif"

# A run of about four seconds: a walk, a jump and a few keys of no use, then Esc.
start_game env ALSOFT_DRIVERS=null "$PROGRAM" --record run.dem
# The sleeps of the run are its play, in the game's real time.
xdotool keydown Right
sleep 1
press_key space
xdotool keydown x
sleep 1
xdotool keyup x
press_key a
xdotool keyup Right
sleep 0.5
press_key Escape
wait_for_exit "$GAME_PID" 3
status=$?
[ "$status" -eq 0 ] || fail "recording: exit status $status"
[ -f run.dem ] || fail "--record wrote no demo"
head -n 3 run.dem | tr '\n' '|' | grep -q "^brontide-demo 1|program brontide_1024x768|screen 1024 768|$" ||
  fail "the demo's header: $(head -n 3 run.dem)"
grep -q "^monster [0-9a-f]\{16\} 01 Ember 0.gif$" run.dem || fail "no monster line: $(cat run.dem)"
grep -q "^[0-9]* Space Right$" run.dem || fail "the jump is not recorded: $(cat run.dem)"
frames=$(awk '/^try / {print $3}' run.dem)
echo "recorded $frames frames in $(wc -c <run.dem) bytes"

rm -f History.ini
play timedemo run.dem
[ "$STATUS" -eq 0 ] || fail "timedemo: exit status $STATUS: $ERR"
grep -q "^Demo played: $frames of $frames frames, 1 of 1 try; monsters left: 2; defeats: 0$" <<<"$OUT" ||
  fail "timedemo: $OUT"
grep -q "^Timedemo: $frames frames, [0-9.]* seconds, [0-9.]* frames per second, [0-9.]* ms per frame$" <<<"$OUT" ||
  fail "timedemo figures: $OUT"
[ -f History.ini ] && fail "the timedemo wrote History.ini"
echo "timedemo: $(tail -n 1 <<<"$OUT")"

start=$(date +%s.%N)
play play run.dem
[ "$STATUS" -eq 0 ] || fail "play: exit status $STATUS: $ERR"
grep -q "^Demo played: $frames of $frames frames, 1 of 1 try; monsters left: 2; defeats: 0$" <<<"$OUT" ||
  fail "play: $OUT"
took=$(echo "$(date +%s.%N) - $start" | bc)
# At the normal pace: 20 ms a frame.
[ "$(echo "$took >= $frames * 0.02 * 0.9" | bc)" = 1 ] || fail "play took $took s for $frames frames"
[ -f History.ini ] && fail "the playback wrote History.ini"

# Starts a playback of run.dem in the background (GAME_PID), up to its first frame.
start_playback() {
  start_game --out out.txt --err err.txt env ALSOFT_DRIVERS=null "$PROGRAM" --play run.dem
}
# The playback ends as the viewer ended it: status 0 and ", stopped by HOW" in its closing line.
expect_stopped() { # what, how
  wait_for_exit "$GAME_PID" 3
  local status=$?
  [ "$status" -eq 0 ] || fail "$1: exit status $status: $(cat err.txt)"
  grep -q "^Demo played: [0-9]* of $frames frames, 1 of 1 try, stopped by $2;" out.txt ||
    fail "$1: $(cat out.txt)"
  echo "$1 ends a playback"
}

# Esc ends a playback, and other keys do nothing to it.
start_playback
press_key Left
press_key Escape
expect_stopped "Esc" "Esc"

# So does closing its window, as a window manager's close button asks.
start_playback
python3 "$here/close_window.py" "$WIN_ID" || fail "cannot ask the window to close"
expect_stopped "closing the window" "closing the game"

# The refusals, each before the first frame.
refuse() { # what, demo file, expected message (a grep pattern)
  play timedemo "$2"
  [ "$STATUS" -eq 2 ] || fail "$1: exit status $STATUS, want 2"
  grep -q "$3" <<<"$ERR" || fail "$1: $ERR"
  [ -z "$OUT" ] || fail "$1: a playback ran: $OUT"
  echo "refused, $1: $ERR"
}
refuse "no such file" none.dem "^Cannot play the demo none.dem: there is no such file$"
sed '1s/.*/brontide-demo 9/' run.dem >other.dem
refuse "another version" other.dem \
  "^Cannot play the demo other.dem: line 1: a demo of version 9; this program plays demos of version 1$"
head -n -3 run.dem >cut.dem
refuse "cut short" cut.dem "^Cannot play the demo cut.dem: line $(($(wc -l <run.dem) - 2)): the demo is cut short"
sed '9s/.*/banana split/' run.dem >nonsense.dem
refuse "a nonsense line" nonsense.dem "^Cannot play the demo nonsense.dem: line 9: "
mv "Monsters/02 Target 0.gif" target.gif
refuse "a monster missing" run.dem \
  "^Cannot play the demo run.dem: its monster 2, \"02 Target 0.gif\", is not in the Monsters folder$"
convert -size 80x2 xc:white "Monsters/02 Target 0.gif"
refuse "another picture" run.dem \
  "^Cannot play the demo run.dem: its monster 2, \"02 Target 0.gif\", is another picture"
mv target.gif "Monsters/02 Target 0.gif"

# A recording that could not be written is refused before the game starts, not after the run.
play record "$WORK/none/run.dem"
[ "$STATUS" -eq 2 ] || fail "--record into a missing folder: exit status $STATUS"
grep -q "^Cannot record the demo $WORK/none/run.dem: there is no folder $WORK/none$" <<<"$ERR" ||
  fail "--record into a missing folder: $ERR"
echo "refused, a recording into a missing folder: $ERR"

# The other program, on a larger desktop, plays the demo on the screen it was recorded on.
stop_xvfb
start_xvfb 1280x1024
play timedemo run.dem "$WORK/$(basename "$fullscreen")"
[ "$STATUS" -eq 0 ] || fail "the full-screen program: exit status $STATUS: $ERR"
grep -q "^Demo played: $frames of $frames frames" <<<"$OUT" || fail "the full-screen program: $OUT"
echo "the full-screen program on 1280 x 1024 plays it too"
stop_xvfb

# A demo of a larger screen than the desktop plays in a window with all of its field, shrunk.
start_xvfb 1024x768
rm -rf Monsters && cp -r "$demos/tallest_monster_1920x1080/Monsters" Monsters
start_game --out out.txt --err err.txt env ALSOFT_DRIVERS=null "$WORK/$(basename "$fullscreen")" \
  --play "$demos/tallest_monster_1920x1080/demo.dem"
[ "$WIN_W" -le 1024 ] && [ "$WIN_H" -le 768 ] && [ "$WIN_W" -ge 1000 ] ||
  fail "a 1920 x 1080 demo on a 1024 x 768 desktop: a ${WIN_W}x$WIN_H window"
python3 "$here/close_window.py" "$WIN_ID" || fail "cannot ask the window to close"
wait_for_exit "$GAME_PID" 3 || fail "the larger demo's playback: $(cat err.txt)"
echo "a 1920 x 1080 demo on a 1024 x 768 desktop plays in a ${WIN_W}x$WIN_H window"

# The demos of real play in tests/demos: each ends in the state it was recorded in.
for demo in "$demos"/*/; do
  name=$(basename "$demo")
  rm -rf Monsters && cp -r "$demo/Monsters" Monsters
  which=$PROGRAM
  [ "$(sed -n 2p "$demo/demo.dem")" = "program brontide_fullscreen" ] &&
    which="$WORK/$(basename "$fullscreen")"
  play timedemo "$demo/demo.dem" "$which"
  [ "$STATUS" -eq 0 ] || fail "$name: exit status $STATUS: $ERR"
  [ "$(head -n 1 <<<"$OUT")" = "$(cat "$demo/ends")" ] ||
    fail "$name: $(head -n 1 <<<"$OUT"), want $(cat "$demo/ends")"
  echo "$name: $OUT"
done

# Tab held fast-forwards a playback to the same end: the first monster's fight, 148 seconds at
# the normal pace, ends well before (about 20 seconds on an idle machine; the limit leaves room
# for a busy one).
demo=$demos/first_monster_defeated
rm -rf Monsters && cp -r "$demo/Monsters" Monsters
start=$(date +%s.%N)
start_game --out out.txt --err err.txt env ALSOFT_DRIVERS=null "$PROGRAM" --play "$demo/demo.dem"
xdotool keydown Tab
wait_for_exit "$GAME_PID" 100
status=$?
xdotool keyup Tab
[ "$status" -eq 0 ] || fail "fast-forward: exit status $status: $(cat err.txt)"
[ "$(cat out.txt)" = "$(cat "$demo/ends")" ] ||
  fail "fast-forward: $(cat out.txt), want $(cat "$demo/ends")"
echo "fast-forwarded with Tab: $(cat out.txt) in $(echo "$(date +%s.%N) - $start" | bc) s"
echo "PASS"
