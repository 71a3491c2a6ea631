#!/usr/bin/env bash
# Under a window manager (openbox on Xvfb), windows of the program destroyed
# from outside, as a tool that kills windows destroys them: the exam window
# before an exam closes and the menu goes on; the exam window during an exam
# says so, comes back in its place and still works; a message box ends as its
# OK button would; the drill window closes; the main window ends the program
# well. The program's words are read as a screen reader reads them (AT-SPI).
#
# Usage: window_destroyed.sh PROGRAM   (the sumbly executable in its program folder)
set -u
. "$(dirname "$0")/xsession.sh"
private_bus "$@"
[ -x "${1:-}" ] || fail "usage: $0 PROGRAM"
need_tools openbox xprop xwininfo dbus-send /usr/libexec/at-spi-bus-launcher pyatspi

modal() { xprop -id "$1" _NET_WM_STATE 2>/dev/null | grep -q _NET_WM_STATE_MODAL; }

# Destroys a window of the program as a tool that kills windows does.
DESTROYED=()
destroy_window() {
    xdotool windowclose "$1" 2>/dev/null || fail "could not destroy window $1"
    DESTROYED+=("$1")
}

# The tips bag opens from the menu and closes: the menu takes clicks.
menu_still_works() {
    local tips
    tips=$(open_tips_bag "$MAIN") || fail "the menu did not open the tips bag $1"
    tips_close "$tips"
}

exam_started() { read_window 考场 | grep -qE $'\t[0-9]+ [-+×÷] [0-9]+=$'; }
countdown() { read_window 考场 | awk -F'\t' '$2 ~ /^[0-9]+ 分[0-9]+ 秒$/ { print $2; exit }'; }
count_down_read() {
    COUNTDOWN=$(countdown)
    [ -n "$COUNTDOWN" ]
}
countdown_moved() { [ "$(countdown)" != "$COUNTDOWN" ]; }

copy_program_folder "$1"
start_x
start_accessibility_bus
start_openbox

# The X errors that the program meets are logged.
export QT_LOGGING_RULES="qt.qpa.xcb.debug=true"
start_program
MAIN=$(wait_window 792x545) || fail "the main window did not show"

# ---- the exam window before an exam: it closes, the menu goes on ----------
click_at "$MAIN" 552 260 # the exam hall's crown
EXAM=$(wait_new_window "$MAIN") || fail "the exam window did not open"
wait_until transient_for "$EXAM" "$MAIN" || fail "the desktop did not take the exam window"
destroy_window "$EXAM"
wait_closed "$EXAM" || fail "the destroyed exam window still shows"
menu_still_works "after the exam window was destroyed"
echo "ok: the exam window destroyed before an exam closes"

# ---- the exam window during an exam: refused, back, and still working ----
click_at "$MAIN" 552 260
EXAM=$(wait_new_window "$MAIN") || fail "the exam window did not open again"
wait_settled "$EXAM" || fail "the exam window did not settle in the middle of the screen"
click_at "$EXAM" 534 380 # 设置: ten questions, ten minutes
click_at "$EXAM" 749 352 # 考试
wait_until exam_started || fail "the exam did not start"
wait_until active_is "$EXAM" || fail "the exam window is not active"
PLACE=$(placement "$EXAM")
destroy_window "$EXAM"
expect_message "考试进行中，请先交卷！" "$MAIN"
BACK=$(wait_new_window "$MAIN") || fail "the exam window did not come back"
wait_until placed_at "$BACK" "$PLACE" || fail "the exam window came back at $(placement "$BACK"), not $PLACE"
wait_until transient_for "$BACK" "$MAIN" || fail "the exam window came back without its owner"
wait_until modal "$BACK" || fail "the exam window came back not modal"
wait_until is_above "$BACK" "$MAIN" || fail "the exam window came back below the main window"
wait_until active_is "$BACK" || fail "the exam window came back inactive"
wait_until count_down_read || fail "no count-down in the exam window that came back"
wait_until countdown_moved || fail "the exam's clock stands still after it came back"
echo "ok: the exam window destroyed during an exam says so and comes back"
click_at "$BACK" 180 517 # the name box of page 1
xdotool type --delay 30 "Ming"
xdotool key Tab
click_at "$BACK" 749 288 # 交卷
expect_message "请单击{判卷}" "$MAIN" "$BACK"
click_at "$BACK" 749 540 # 退出
wait_closed "$BACK" || fail "the exam window did not leave after the hand-in"
menu_still_works "after the exam window came back"
echo "ok: the exam window that came back hands in and leaves"

# ---- a message box: it ends as its OK button would ------------------------
click_at "$MAIN" 200 260 # the competition's crown
wait_message_reading "你有十分钟时间竞赛！" "$MAIN"
destroy_window "$BOX"
DRILL=$(wait_window 792x573) || fail "the competition did not go on after its message box was destroyed"
echo "ok: a destroyed message box ends as its OK button would"

# ---- the drill window: it closes, the menu goes on ------------------------
destroy_window "$DRILL"
wait_closed "$DRILL" || fail "the destroyed drill window still shows"
menu_still_works "after the drill window was destroyed"
echo "ok: the drill window destroyed closes"

# ---- the main window: the program ends well -------------------------------
destroy_window "$MAIN"
wait_program_end || fail "the program did not end after its main window was destroyed"
wait "$PROGRAM_PID"
STATUS=$?
PROGRAM_PID=
[ "$STATUS" = 0 ] || fail "the program ended with status $STATUS"
for id in "${DESTROYED[@]}"; do
    ! grep -q "XCB error: .*resource id: $id," "$WORK_DIR/program.log" || fail "X errors about the destroyed window $id"
done
echo "window destroyed: ok"
