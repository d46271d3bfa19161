#!/usr/bin/env bash
# A machine without a single font the game can draw with (a bare system, a broken font
# configuration): the game cannot show its message box either, so it says so on standard error,
# after the message itself, and ends with status 1, not an abort.
source "$(dirname "$0")/lib.sh"
program=$(realpath "$1")

start_xvfb 1024x768
make_program_folder "$program"
cd "$WORK" || fail "no work folder"
convert -size 80x1 xc:white "Monsters/01 Target 0.gif"
# A font configuration whose only font folder does not exist.
cat >fonts.conf <<CONF
<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "fonts.dtd">
<fontconfig><dir>$WORK/no-fonts-here</dir><cachedir>$WORK/font-cache</cachedir></fontconfig>
CONF
FONTCONFIG_FILE="$WORK/fonts.conf" ALSOFT_DRIVERS=null "$PROGRAM" 2>stderr.txt &
GAME_PID=$!
wait_for_exit "$GAME_PID" 20
status=$?
[ "$status" -eq 1 ] || fail "exit status $status (134 is an abort): $(cat stderr.txt)"
grep -q "No scalable font is installed" stderr.txt || fail "stderr: $(cat stderr.txt)"
grep -q "no message box" stderr.txt || fail "stderr does not say why no box came: $(cat stderr.txt)"
echo "no fonts: the message on stderr, no box, status 1"
echo "PASS"
