#!/usr/bin/env bash
# End to end under Xvfb with real pointer and key events, read back as a
# screen reader reads the windows (AT-SPI): the exam hall set up, a paper of
# ten questions sat with some answers right and some wrong, the hand-in
# refused without a name, then handed in and marked, and the score read back.
#
# Usage: exam.sh PROGRAM   (the sumbly executable in its program folder)
set -u
# A session bus of our own, with the accessibility bus on it.
if [ -z "${SUMBLY_E2E_BUS:-}" ]; then
    exec env SUMBLY_E2E_BUS=1 dbus-run-session -- "$0" "$@"
fi
. "$(dirname "$0")/xsession.sh"
[ -x "${1:-}" ] || e2e_fail "usage: $0 PROGRAM"
READER="$(dirname "$0")/screen_reader.py"
for tool in Xvfb xdotool /usr/libexec/at-spi-bus-launcher; do
    command -v "$tool" >/dev/null || e2e_fail "$tool is missing"
done
/usr/bin/python3 -c 'import pyatspi' 2>/dev/null || e2e_fail "python3-pyatspi is missing"
trap 'stop_all; [ -n "${BUS_PID:-}" ] && kill "$BUS_PID" 2>/dev/null' EXIT

fail() {
    if [ -s "$WORK_DIR/program.log" ]; then
        echo "--- program output:" >&2
        tail -n 20 "$WORK_DIR/program.log" >&2
    fi
    e2e_fail "$*"
}

# What a screen reader reads in a window: "role<TAB>name" lines.
read_window() { /usr/bin/python3 "$READER" "$1" 2>/dev/null; }

# Waits for a message box and checks its words; closes it with the keyboard.
expect_message() {
    local box words
    box=$(wait_new_window "$MAIN" "$EXAM") || fail "no message box: wanted '$1'"
    for _ in $(seq 1 30); do
        words=$(read_window Sumbly | grep -F -- "$1") && break
        sleep 0.1
    done
    [ -n "$words" ] || fail "the message box does not read '$1'"
    xdotool key Return
    wait_closed "$box" || fail "the message box did not close"
}

copy_program_folder "$1"
start_x
/usr/libexec/at-spi-bus-launcher --launch-immediately >/dev/null 2>&1 &
BUS_PID=$!
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
start_program
MAIN=$(wait_window 792x545) || fail "the main window did not show"

click_at "$MAIN" 552 260 # the exam hall's crown
EXAM=$(wait_new_window "$MAIN") || fail "the exam window did not open"
sleep 0.3
click_at "$EXAM" 534 380 # the settings panel's 设置: ten questions, ten minutes, range 10, 加减
click_at "$EXAM" 749 352 # 考试
sleep 0.5

# The ten questions, as read, in slot order.
mapfile -t QUESTIONS < <(read_window 考场 | awk -F'\t' '$2 ~ /^[0-9]+ [-+×÷] [0-9]+=$/ { print $2 }')
[ "${#QUESTIONS[@]}" = 10 ] || fail "read ${#QUESTIONS[@]} questions, not 10: ${QUESTIONS[*]}"
echo "questions: ${QUESTIONS[*]}"

# Slot k's answer box on page 1.
answer() {
    local k="$1" text="$2"
    click_at "$EXAM" $((164 + 232 * (k % 3))) $((52 + 24 * (k / 3)))
    [ -n "$text" ] && xdotool type --delay 30 "$text"
}
for k in $(seq 0 9); do
    read -r a sign b <<<"${QUESTIONS[$k]%=}"
    case "$sign" in
    +) value=$((a + b)) ;;
    -) value=$((a - b)) ;;
    ×) value=$((a * b)) ;;
    ÷) value=$((a / b)) ;;
    esac
    if [ "$k" -lt 7 ]; then
        answer "$k" "$value"
    elif [ "$k" = 7 ]; then
        answer "$k" "$((value + 1))"
    fi # 8 and 9 stay empty
done

click_at "$EXAM" 749 288 # 交卷, with no name
expect_message "你忘记写名字了"
click_at "$EXAM" 180 517 # the name box of page 1
xdotool type --delay 30 "Ming"
xdotool key Tab
click_at "$EXAM" 749 288 # 交卷
expect_message "请单击{判卷}"
click_at "$EXAM" 749 224 # 判卷
sleep 0.5
score=$(read_window 考场 | awk -F'\t' '$2 ~ /分$/ && $2 ~ /^[0-9.]+分$/ { print $2; exit }')
[ "$score" = "70分" ] || fail "the score reads '$score', not 70分"
read_window 考场 | grep -qF "鼠标放在题目的对错号上稍等，即可显示正确答案！" || fail "no note on the marks"
echo "score: $score"

click_at "$EXAM" 749 540 # 退出
wait_closed "$EXAM" || fail "the exam window did not close"
leave_program "$MAIN" || fail "$LEAVE_PROBLEM"
echo "exam: ok"
