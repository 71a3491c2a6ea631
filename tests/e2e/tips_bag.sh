#!/bin/bash
# End to end under Xvfb with real pointer and key events: opens the tips bag
# from the main menu, adds a tip of ASCII text, saves it, closes the message
# with the keyboard, checks the bytes of the tips file, then leaves.
#
# Usage: tips_bag.sh PROGRAM   (the sumbly executable in its program folder)
# SUMBLY_SCREENSHOTS=DIR keeps screenshots of the steps in DIR.
set -u

. "$(dirname "$0")/xsession.sh"
[ -x "${1:-}" ] || e2e_fail "usage: $0 PROGRAM"
for tool in Xvfb xdotool od cmp; do
    command -v "$tool" >/dev/null || e2e_fail "$tool is missing"
done
trap stop_all EXIT

fail() {
    shot failure
    if [ -s "$WORK_DIR/program.log" ]; then
        echo "--- program output:" >&2
        tail -n 20 "$WORK_DIR/program.log" >&2
    fi
    e2e_fail "$*"
}

shot() {
    if [ -n "${SUMBLY_SCREENSHOTS:-}" ] && command -v import >/dev/null; then
        mkdir -p "$SUMBLY_SCREENSHOTS"
        import -display "$DISPLAY" -window root "$SUMBLY_SCREENSHOTS/$1.png" 2>/dev/null
    fi
}

# A copy of the program folder, so the real tips file stays untouched.
copy_program_folder "$1"
TIPS="$WORK_DIR/sumbly/database/yd.qorv"
[ -f "$TIPS" ] || fail "the program folder holds no database/yd.qorv"
cp "$TIPS" "$WORK_DIR/yd.before"
start_x

start_program
MAIN=$(wait_window 792x545) || fail "the main window did not show"
echo "main window $MAIN at $(window_position "$MAIN")"

# The tips bag crown.
click_at "$MAIN" 376 452
TIPSWIN=$(wait_window 792x573) || fail "the tips window did not open"
echo "tips window $TIPSWIN at $(window_position "$TIPSWIN")"
[ "$(window_position "$TIPSWIN")" = "$(((1024 - 792) / 2)),$(((768 - 573) / 2))" ] ||
    fail "the tips window is not centred"
sleep 0.5
shot tips-window

# "技巧添加", then into the input.
click_at "$TIPSWIN" 576 520
click_at "$TIPSWIN" 244 162
TEXT="Make ten: 8+5=8+2+3=13"
xdotool type --delay 30 "$TEXT" || fail "cannot type"
xdotool key Return   # Enter types nothing in the tip
sleep 0.3
shot add-panel

# "保存技巧" opens "保存完成！"; a message box is a third window.
click_at "$TIPSWIN" 380 384
BOX=$(wait_new_window "$MAIN" "$TIPSWIN") || fail "no message box after saving"
sleep 0.3
shot saved-message
xdotool windowfocus "$BOX" 2>/dev/null
xdotool key Return
wait_closed "$BOX" || fail "the message box did not close"

# The file: the old bytes, then A1 EF, the text and CR LF.
{
    cat "$WORK_DIR/yd.before"
    # An old last line without its end gets one on the rewrite.
    if [ -s "$WORK_DIR/yd.before" ] && [ "$(tail -c 1 "$WORK_DIR/yd.before" | od -An -tx1 | tr -d ' ')" != 0a ] &&
        [ "$(tail -c 1 "$WORK_DIR/yd.before" | od -An -tx1 | tr -d ' ')" != 0d ]; then
        printf '\r\n'
    fi
    printf '\241\357%s\r\n' "$TEXT"
} >"$WORK_DIR/yd.expected"
if ! cmp -s "$WORK_DIR/yd.expected" "$TIPS"; then
    echo "expected end: $(tail -c $((${#TEXT} + 4)) "$WORK_DIR/yd.expected" | od -An -tx1)" >&2
    echo "file end:     $(tail -c $((${#TEXT} + 4)) "$TIPS" | od -An -tx1)" >&2
    fail "the tips file is not the old tips followed by the new one"
fi
echo "tips file ends with the new tip"

# "返回查看", "谢谢，再见", then leave from the main menu.
click_at "$TIPSWIN" 604 384
click_at "$TIPSWIN" 704 520
wait_closed "$TIPSWIN" || fail "the tips window did not close"
leave_program "$MAIN" || fail "$LEAVE_PROBLEM"
echo "PASS"
