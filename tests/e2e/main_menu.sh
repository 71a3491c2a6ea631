#!/usr/bin/env bash
# Starts the built program, finds its main window centred on the screen,
# clicks the leave button and sees the program end.
set -u
. "$(dirname "$0")/xsession.sh"
[ -x "${1:-}" ] || fail "usage: $0 PROGRAM"
need_tools

copy_program_folder "$1"
start_x
start_program

main=$(wait_window 792x545) || fail "no 792x545 main window"
position_is "$main" 116,111 || fail "main window at $(window_position "$main"), not centred"

# Drag by the middle of the white circle: the middle of the drag area
# (288 + 88, 192 + 88) comes under the pointer.
xdotool mousemove --window "$main" 298 202
sleep 0.15
xdotool mousedown 1
sleep 0.1
xdotool mousemove --window "$main" 299 202
sleep 0.3
xdotool mouseup 1
wait_until position_is "$main" 39,33 || fail "dragged window at $(window_position "$main"), not 39,33"

leave_program "$main"
echo "main menu: ok"
