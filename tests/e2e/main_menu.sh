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

click_at "$main" 712 468   # the leave button, over the bird
wait_program_end || e2e_fail "the program did not end after the leave button"
wait "$PROGRAM_PID"
status=$?
[ "$status" -eq 0 ] || e2e_fail "the program ended with status $status"
echo "main menu: ok"
