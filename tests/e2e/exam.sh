#!/usr/bin/env bash
# End to end under Xvfb with real pointer and key events, read back as a
# screen reader reads the windows (AT-SPI): the exam hall set up, a paper of
# ten questions sat with some answers right and some wrong, the hand-in
# refused without a name, then handed in and marked, and the score read back.
#
# Usage: exam.sh PROGRAM   (the sumbly executable in its program folder)
set -u
. "$(dirname "$0")/xsession.sh"
private_bus "$@"
[ -x "${1:-}" ] || fail "usage: $0 PROGRAM"
need_tools dbus-send /usr/libexec/at-spi-bus-launcher pyatspi

copy_program_folder "$1"
start_x
start_accessibility_bus
start_program
MAIN=$(wait_window 792x545) || fail "the main window did not show"

click_at "$MAIN" 552 260 # the exam hall's crown
EXAM=$(wait_new_window "$MAIN") || fail "the exam window did not open"
click_at "$EXAM" 534 380 # the settings panel's 设置: ten questions, ten minutes, range 10, 加减
click_at "$EXAM" 749 352 # 考试

# The ten questions, as read, in slot order.
questions_read() {
    mapfile -t QUESTIONS < <(read_window 考场 | awk -F'\t' '$2 ~ /^[0-9]+ [-+×÷] [0-9]+=$/ { print $2 }')
    [ "${#QUESTIONS[@]}" = 10 ]
}
wait_until questions_read || fail "read ${#QUESTIONS[@]} questions, not 10: ${QUESTIONS[*]}"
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
expect_message "你忘记写名字了" "$MAIN" "$EXAM"
click_at "$EXAM" 180 517 # the name box of page 1
xdotool type --delay 30 "Ming"
xdotool key Tab
click_at "$EXAM" 749 288 # 交卷
expect_message "请单击{判卷}" "$MAIN" "$EXAM"
click_at "$EXAM" 749 224 # 判卷
score_read() {
    SCORE=$(read_window 考场 | awk -F'\t' '$2 ~ /^[0-9.]+分$/ { print $2; exit }')
    [ -n "$SCORE" ]
}
wait_until score_read || fail "no score reads"
[ "$SCORE" = "70分" ] || fail "the score reads '$SCORE', not 70分"
read_window 考场 | grep -qF "鼠标放在题目的对错号上稍等，即可显示正确答案！" || fail "no note on the marks"
echo "score: $SCORE"

click_at "$EXAM" 749 540 # 退出
wait_closed "$EXAM" || fail "the exam window did not close"
leave_program "$MAIN"
echo "exam: ok"
