#!/usr/bin/env bash
# Starts the built program, finds its main window centred on the screen,
# clicks the leave button and sees the program end.
set -u
. "$(dirname "$0")/xsession.sh"
trap stop_all EXIT

[ -x "${1:-}" ] || e2e_fail "usage: $0 PROGRAM"
copy_program_folder "$1"
start_x
start_program

main=$(wait_window 792x545) || e2e_fail "no 792x545 main window"
[ "$(window_position "$main")" = "116,111" ] || e2e_fail "main window at $(window_position "$main"), not centred"

# Drag by the middle of the white circle: the middle of the drag area
# (288 + 88, 192 + 88) comes under the pointer.
xdotool mousemove --window "$main" 298 202
sleep 0.15
xdotool mousedown 1
sleep 0.1
xdotool mousemove --window "$main" 299 202
sleep 0.3
xdotool mouseup 1
sleep 0.2
[ "$(window_position "$main")" = "39,33" ] || e2e_fail "dragged window at $(window_position "$main"), not 39,33"

leave_program "$main" || e2e_fail "$LEAVE_PROBLEM"
echo "main menu: ok"
