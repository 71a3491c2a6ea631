#!/bin/bash
# End to end under Xvfb with real pointer and key events: two copies of the
# program run from the same folder, each with its tips bag open. The second
# copy saves a tip and leaves, then the first saves one; the tips file must
# hold the old tips, the second copy's tip and the first copy's, once each.
#
# Usage: two_copies.sh PROGRAM   (the sumbly executable in its program folder)
set -u
. "$(dirname "$0")/xsession.sh"
[ -x "${1:-}" ] || fail "usage: $0 PROGRAM"
need_tools od cmp

# Adds the tip $2 in the tips window $1 of the copy with main window $3 and
# closes "保存完成！".
save_tip() {
    local tips="$1" text="$2" main="$3"
    tips_type "$tips" "$text"
    tips_save "$tips"
    close_message "$main" "$tips"
}

copy_program_folder "$1"
keep_tips_file
start_x

# Both copies read the tips file before either saves.
start_program
FIRST_PID=$PROGRAM_PID
mv "$WORK_DIR/program.log" "$WORK_DIR/first copy.log"
FIRST_MAIN=$(wait_window 792x545) || fail "the first copy's main window did not show"
FIRST_TIPS=$(open_tips_bag "$FIRST_MAIN") || fail "the first copy's tips window did not open"

start_program
SECOND_MAIN=$(wait_window 792x545) || fail "the second copy's main window did not show"
SECOND_TIPS=$(open_tips_bag "$SECOND_MAIN") || fail "the second copy's tips window did not open"

SECOND_TEXT="Second copy: 9+6=9+1+5=15"
save_tip "$SECOND_TIPS" "$SECOND_TEXT" "$SECOND_MAIN"
tips_leave "$SECOND_TIPS"
leave_program "$SECOND_MAIN"
echo "the second copy saved its tip and left"

PROGRAM_PID=$FIRST_PID
FIRST_TEXT="First copy: 8+5=8+2+3=13"
save_tip "$FIRST_TIPS" "$FIRST_TEXT" "$FIRST_MAIN"

tips_file_holds "$SECOND_TEXT" "$FIRST_TEXT" ||
    fail "the tips file does not hold both copies' tips after the old ones"
echo "the tips file holds both copies' tips"

tips_leave "$FIRST_TIPS"
leave_program "$FIRST_MAIN"
echo "PASS"
