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
# A session bus of our own, with the accessibility bus on it.
if [ -z "${SUMBLY_E2E_BUS:-}" ]; then
    exec env SUMBLY_E2E_BUS=1 dbus-run-session -- "$0" "$@"
fi
. "$(dirname "$0")/xsession.sh"
[ -x "${1:-}" ] || e2e_fail "usage: $0 PROGRAM"
READER="$(dirname "$0")/screen_reader.py"
for tool in Xvfb openbox xdotool xprop xwininfo /usr/libexec/at-spi-bus-launcher; do
    command -v "$tool" >/dev/null || e2e_fail "$tool is missing"
done
/usr/bin/python3 -c 'import pyatspi' 2>/dev/null || e2e_fail "python3-pyatspi is missing"
trap 'stop_all; [ -n "${WM_PID:-}" ] && kill "$WM_PID" 2>/dev/null; [ -n "${BUS_PID:-}" ] && kill "$BUS_PID" 2>/dev/null' EXIT

fail() {
    if [ -s "$WORK_DIR/program.log" ]; then
        echo "--- program output:" >&2
        tail -n 20 "$WORK_DIR/program.log" >&2
    fi
    e2e_fail "$*"
}

# What a screen reader reads in a window: "role<TAB>name" lines.
read_window() { /usr/bin/python3 "$READER" "$1" 2>/dev/null; }

# Waits until a test holds, up to ten seconds.
wait_until() {
    for _ in $(seq 1 100); do
        "$@" && return 0
        sleep 0.1
    done
    return 1
}

hex() { printf '0x%x' "$1"; }
transient_for() { xprop -id "$1" WM_TRANSIENT_FOR 2>/dev/null | grep -q "# $(hex "$2")\$"; }
modal() { xprop -id "$1" _NET_WM_STATE 2>/dev/null | grep -q _NET_WM_STATE_MODAL; }
active_is() { xprop -root _NET_ACTIVE_WINDOW | grep -q "# $(hex "$1")\$"; }
# Whether window $1 lies above window $2 as the window manager stacks them.
is_above() {
    local list
    list=$(xprop -root _NET_CLIENT_LIST_STACKING | sed 's/.*#//; s/,/ /g')
    [[ " $list " == *" $(hex "$2") "*" $(hex "$1") "* ]]
}
# A window's place and size on the screen: "X Y WIDTH HEIGHT".
placement() {
    xwininfo -id "$1" 2>/dev/null | awk '/Absolute upper-left X/ {x = $4} /Absolute upper-left Y/ {y = $4}
        /Width:/ {w = $2} /Height:/ {h = $2} END {print x, y, w, h}'
}
placed_at() { [ "$(placement "$1")" = "$2" ]; }

# Destroys a window of the program as a tool that kills windows does.
DESTROYED=()
destroy_window() {
    xdotool windowclose "$1" 2>/dev/null || fail "could not destroy window $1"
    DESTROYED+=("$1")
}

# Waits for a message box that reads MESSAGE; prints its id.
message_reads() { read_window Sumbly | grep -qF -- "$MESSAGE"; }
expect_message() {
    local box
    box=$(wait_new_window "$@") || fail "no message box: wanted '$MESSAGE'"
    wait_until message_reads || fail "the message box does not read '$MESSAGE'"
    echo "$box"
}

# The tips bag opens from the menu and closes: the menu takes clicks.
menu_still_works() {
    local tips
    click_at "$MAIN" 376 452 # the tips bag's crown
    tips=$(wait_window 792x573) || fail "the menu did not open the tips bag $1"
    click_at "$tips" 704 520 # 谢谢，再见
    wait_closed "$tips" || fail "the tips window did not close $1"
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
/usr/libexec/at-spi-bus-launcher --launch-immediately >/dev/null 2>&1 &
BUS_PID=$!
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
openbox --sm-disable >"$WORK_DIR/openbox.log" 2>&1 &
WM_PID=$!
wm_ready() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }
for _ in 1 2 3; do wait_until wm_ready && break; done
wm_ready || {
    cat "$WORK_DIR/openbox.log" >&2
    e2e_fail "openbox did not start"
}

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
click_at "$EXAM" 534 380 # 设置: ten questions, ten minutes
click_at "$EXAM" 749 352 # 考试
wait_until exam_started || fail "the exam did not start"
wait_until active_is "$EXAM" || fail "the exam window is not active"
PLACE=$(placement "$EXAM")
destroy_window "$EXAM"
MESSAGE="考试进行中，请先交卷！"
BOX=$(expect_message "$MAIN") || exit 1
xdotool key Return
wait_closed "$BOX" || fail "the refusal did not close"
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
MESSAGE="请单击{判卷}"
BOX=$(expect_message "$MAIN" "$BACK") || exit 1
xdotool key Return
wait_closed "$BOX" || fail "the marking message did not close"
click_at "$BACK" 749 540 # 退出
wait_closed "$BACK" || fail "the exam window did not leave after the hand-in"
menu_still_works "after the exam window came back"
echo "ok: the exam window that came back hands in and leaves"

# ---- a message box: it ends as its OK button would ------------------------
click_at "$MAIN" 200 260 # the competition's crown
MESSAGE="你有十分钟时间竞赛！"
BOX=$(expect_message "$MAIN") || exit 1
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
