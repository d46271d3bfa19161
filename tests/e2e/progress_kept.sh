#!/usr/bin/env bash
# Progress is never lost at exit: with the Monsters folder gone (renamed, unmounted, mistyped)
# History.ini is left exactly as it was. (A History.ini that cannot be written is message_box.sh's.)
source "$(dirname "$0")/lib.sh"
program=$1

start_xvfb 1024x768
make_program_folder "$program"
cd "$WORK" || fail "no work folder"

# No Monsters folder: the records stay as they are.
rm -rf Monsters
printf '01 Ogre 0.gif,3\r\n02 Ray 40.gif,1\r\n' >History.ini
cp History.ini History.before
start_game env ALSOFT_DRIVERS=null "$PROGRAM"
pid=$GAME_PID
press_key Escape
wait_for_exit "$pid" 2
status=$?
[ "$status" -eq 0 ] || fail "no Monsters folder: exit status $status"
cmp -s History.ini History.before || fail "no Monsters folder: History.ini changed: $(cat -A History.ini)"
echo "no Monsters folder: ended with status 0, History.ini untouched"

echo "PASS"
