#!/bin/bash
# End to end under Xvfb with real pointer and key events: two copies of the
# program run from the same folder, each with its tips bag open. The second
# copy saves a tip and leaves, then the first saves one; the tips file must
# hold the old tips, the second copy's tip and the first copy's, once each.
#
# Usage: two_copies.sh PROGRAM   (the sumbly executable in its program folder)
set -u

. "$(dirname "$0")/xsession.sh"
[ -x "${1:-}" ] || e2e_fail "usage: $0 PROGRAM"
for tool in Xvfb xdotool od cmp; do
    command -v "$tool" >/dev/null || e2e_fail "$tool is missing"
done
FIRST_PID=
stop_both() {
    [ -n "$FIRST_PID" ] && kill "$FIRST_PID" 2>/dev/null
    stop_all
}
trap stop_both EXIT

fail() {
    for log in first program; do
        if [ -s "$WORK_DIR/$log.log" ]; then
            echo "--- output of the $log copy:" >&2
            tail -n 20 "$WORK_DIR/$log.log" >&2
        fi
    done
    e2e_fail "$*"
}

# Opens the tips bag of the copy PROGRAM_PID from its main window $1; prints
# the tips window.
open_tips_bag() {
    click_at "$1" 376 452
    wait_window 792x573
}

# Adds the tip $2 in the tips window $1 and closes "保存完成！".
save_tip() {
    local tips="$1" text="$2" main="$3" box
    click_at "$tips" 576 520     # "技巧添加"
    click_at "$tips" 244 162     # into the input
    xdotool type --delay 30 "$text" || fail "cannot type"
    click_at "$tips" 380 384     # "保存技巧"
    box=$(wait_new_window "$main" "$tips") || fail "no message box after saving \"$text\""
    xdotool windowfocus "$box" 2>/dev/null
    xdotool key Return
    wait_closed "$box" || fail "the message box did not close"
}

# "返回查看", "谢谢，再见", then leave from the main menu.
leave_copy() {
    local tips="$1" main="$2"
    click_at "$tips" 604 384
    click_at "$tips" 704 520
    wait_closed "$tips" || fail "the tips window did not close"
    leave_program "$main" || fail "$LEAVE_PROBLEM"
}

copy_program_folder "$1"
TIPS="$WORK_DIR/sumbly/database/yd.qorv"
[ -f "$TIPS" ] || fail "the program folder holds no database/yd.qorv"
cp "$TIPS" "$WORK_DIR/yd.before"
start_x

# Both copies read the tips file before either saves.
start_program
FIRST_PID=$PROGRAM_PID
mv "$WORK_DIR/program.log" "$WORK_DIR/first.log"
FIRST_MAIN=$(wait_window 792x545) || fail "the first copy's main window did not show"
FIRST_TIPS=$(open_tips_bag "$FIRST_MAIN") || fail "the first copy's tips window did not open"

start_program
SECOND_MAIN=$(wait_window 792x545) || fail "the second copy's main window did not show"
SECOND_TIPS=$(open_tips_bag "$SECOND_MAIN") || fail "the second copy's tips window did not open"

SECOND_TEXT="Second copy: 9+6=9+1+5=15"
save_tip "$SECOND_TIPS" "$SECOND_TEXT" "$SECOND_MAIN"
leave_copy "$SECOND_TIPS" "$SECOND_MAIN"
echo "the second copy saved its tip and left"

PROGRAM_PID=$FIRST_PID
FIRST_PID=
FIRST_TEXT="First copy: 8+5=8+2+3=13"
save_tip "$FIRST_TIPS" "$FIRST_TEXT" "$FIRST_MAIN"

# The file: the old bytes, then each tip as A1 EF, the text and CR LF.
{
    cat "$WORK_DIR/yd.before"
    # An old last line without its end gets one on the rewrite.
    last=$(tail -c 1 "$WORK_DIR/yd.before" | od -An -tx1 | tr -d ' ')
    if [ -s "$WORK_DIR/yd.before" ] && [ "$last" != 0a ] && [ "$last" != 0d ]; then
        printf '\r\n'
    fi
    printf '\241\357%s\r\n' "$SECOND_TEXT" "$FIRST_TEXT"
} >"$WORK_DIR/yd.expected"
if ! cmp -s "$WORK_DIR/yd.expected" "$TIPS"; then
    echo "expected end: $(tail -c 80 "$WORK_DIR/yd.expected" | od -An -c)" >&2
    echo "file end:     $(tail -c 80 "$TIPS" | od -An -c)" >&2
    fail "the tips file does not hold both copies' tips after the old ones"
fi
echo "the tips file holds both copies' tips"

leave_copy "$FIRST_TIPS" "$FIRST_MAIN"
echo "PASS"
