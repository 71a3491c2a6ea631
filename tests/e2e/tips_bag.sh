#!/bin/bash
# End to end under Xvfb with real pointer and key events: opens the tips bag
# from the main menu, adds a tip of ASCII text, saves it, closes the message
# with the keyboard, checks the bytes of the tips file, then leaves.
#
# Usage: tips_bag.sh PROGRAM   (the sumbly executable in its program folder)
# SUMBLY_SCREENSHOTS=DIR keeps screenshots of the steps in DIR.
set -u
. "$(dirname "$0")/xsession.sh"
[ -x "${1:-}" ] || fail "usage: $0 PROGRAM"
need_tools od cmp

# A copy of the program folder, so the real tips file stays untouched.
copy_program_folder "$1"
keep_tips_file
start_x

start_program
MAIN=$(wait_window 792x545) || fail "the main window did not show"
echo "main window $MAIN at $(window_position "$MAIN")"

TIPSWIN=$(open_tips_bag "$MAIN") || fail "the tips window did not open"
echo "tips window $TIPSWIN at $(window_position "$TIPSWIN")"
position_is "$TIPSWIN" "$(((1024 - 792) / 2)),$(((768 - 573) / 2))" || fail "the tips window is not centred"
shot tips-window

TEXT="Make ten: 8+5=8+2+3=13"
tips_type "$TIPSWIN" "$TEXT"
xdotool key Return # Enter types nothing in the tip
shot add-panel

# "保存技巧" opens "保存完成！"; a message box is a third window.
tips_save "$TIPSWIN"
BOX=$(wait_message "$MAIN" "$TIPSWIN") || exit 1
shot saved-message
close_box "$BOX"

tips_file_holds "$TEXT" || fail "the tips file is not the old tips followed by the new one"
echo "tips file ends with the new tip"

tips_leave "$TIPSWIN"
leave_program "$MAIN"
echo "PASS"
