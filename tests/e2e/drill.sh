#!/usr/bin/env bash
# End to end under Xvfb with real pointer and key events: a practice opened
# from the menu, answered with the keyboard and with the digit pad, and saved;
# then a competition, whose runner is seen to move, answered and saved. The
# record files' bytes are checked line by line.
#
# Usage: drill.sh PROGRAM   (the sumbly executable in its program folder)
set -u
. "$(dirname "$0")/xsession.sh"
[ -x "${1:-}" ] || e2e_fail "usage: $0 PROGRAM"
for tool in Xvfb xdotool xwd od dd awk; do
    command -v "$tool" >/dev/null || e2e_fail "$tool is missing"
done
trap stop_all EXIT

fail() {
    if [ -s "$WORK_DIR/program.log" ]; then
        echo "--- program output:" >&2
        tail -n 20 "$WORK_DIR/program.log" >&2
    fi
    e2e_fail "$*"
}

copy_program_folder "$1"
FOLDER="$WORK_DIR/sumbly"
for folder in Lxdui Lxcuo jjdui jjcuo; do
    rm -f "$FOLDER/$folder"/*
done
start_x
start_program
MAIN=$(wait_window 792x545) || fail "the main window did not show"

# Closes the message box that the window opened, with the keyboard.
close_message() {
    local box
    box=$(wait_new_window "$MAIN" "$1") || fail "no message box"
    sleep 0.2
    xdotool key Return
    wait_closed "$box" || fail "the message box did not close"
}

# Digit pad buttons: the panel lies at (8, 392); key d at 8 + 56 d in it.
pad() { click_at "$1" $((8 + 8 + 56 * $2 + 28)) 424; }
confirm() { click_at "$1" 624 424; }

# Every line of a record file ends with CR LF and is an answer line; in the
# folder of right answers the sum holds, in the other it does not.
check_records() {
    local folder="$1" holds="$2" file line a op b ans value count=0
    file=$(ls "$FOLDER/$folder"/*.txt 2>/dev/null | head -1)
    [ -n "$file" ] || fail "no record file in $folder"
    [ "$(ls "$FOLDER/$folder" | wc -l)" = 1 ] || fail "more than one record file in $folder"
    if [ -s "$file" ]; then
        [ "$(tail -c 2 "$file" | od -An -tx1 | tr -d ' ')" = 0d0a ] || fail "$file does not end with CR LF"
        [ "$(tr -cd '\n' <"$file" | wc -c)" = "$(tr -cd '\r' <"$file" | wc -c)" ] || fail "$file has a line end other than CR LF"
    fi
    while IFS= read -r line; do
        line=${line%$'\r'}
        [[ "$line" =~ ^([0-9]+)([-+*/])([0-9]+)=([0-9]+)$ ]] || fail "'$line' in $folder is no answer line"
        a=${BASH_REMATCH[1]} op=${BASH_REMATCH[2]} b=${BASH_REMATCH[3]} ans=${BASH_REMATCH[4]}
        value=$((a $op b))
        if [ "$holds" = yes ]; then
            [ "$((10#$ans))" = "$value" ] || fail "'$line' is in $folder but wrong"
        else
            [ "$((10#$ans))" != "$value" ] || fail "'$line' is in $folder but right"
        fi
        count=$((count + 1))
    done <"$file"
    echo "$count"
}

# The leftmost column of the runner in the row 52 of the drill window, right
# of the choice groups.
runner_column() {
    local shot="$WORK_DIR/shot.xwd" header colours stride offset
    xwd -silent -id "$1" >"$shot" || return 1
    header=$(od -An -tu4 --endian=big -j0 -N4 "$shot" | tr -d ' ')
    stride=$(od -An -tu4 --endian=big -j48 -N4 "$shot" | tr -d ' ')
    colours=$(od -An -tu4 --endian=big -j76 -N4 "$shot" | tr -d ' ')
    offset=$((header + colours * 12 + 52 * stride))
    dd if="$shot" bs=1 skip="$offset" count="$stride" 2>/dev/null | od -An -tu4 -v -w4 |
        awk '{ p[NR - 1] = $1 } END { for (x = 90; x < 760; x++) if (p[x] != p[780]) { print x; exit } print -1 }'
}
# The least of the columns seen over a second, so that the running legs do
# not count.
runner_place() {
    local least=9999 column
    for _ in $(seq 1 12); do
        column=$(runner_column "$1")
        [ "$column" -ge 0 ] && [ "$column" -lt "$least" ] && least=$column
        sleep 0.08
    done
    echo "$least"
}

# Waits until a window has the X server's keyboard focus.
wait_focus() {
    for _ in $(seq 1 600); do
        [ "$(xdotool getwindowfocus 2>/dev/null)" = "$1" ] && return 0
        sleep 0.1
    done
    return 1
}

# ---- practice ------------------------------------------------------------
click_at "$MAIN" 376 108 # the practice crown
DRILL=$(wait_window 792x573) || fail "the practice window did not open"
sleep 0.3
click_at "$DRILL" 144 500 # 开始
# The focus is on the range choice: typed digits do not reach the answer
# box, and Down moves the range, from 10 to 10000 for the later questions.
wait_focus "$DRILL" || fail "the practice window did not take the keyboard focus"
xdotool type --delay 40 "99"
for _ in 1 2 3 4 5 6 7 8; do xdotool key Down; done
click_at "$DRILL" 656 255 # into the answer box
xdotool type --delay 40 "7"
xdotool key Return
xdotool type --delay 40 "a+ 1" # only the digit reaches the box
xdotool key Return
pad "$DRILL" 1
pad "$DRILL" 0
confirm "$DRILL"
click_at "$DRILL" 496 500 # 保存
close_message "$DRILL"
right=$(check_records Lxdui yes) || exit 1
wrong=$(check_records Lxcuo no) || exit 1
[ $((right + wrong)) = 3 ] || fail "the practice records hold $((right + wrong)) lines, not 3"
cat "$FOLDER"/Lxdui/*.txt "$FOLDER"/Lxcuo/*.txt | tr -d '\r' | awk -F'[-+*/=]' '
    $3 != "7" && $3 != "1" && $3 != "10" { typed = 1 }
    $1 > 10 || $2 > 10 { wide = 1 }
    END { exit typed || !wide }' ||
    fail "keys typed before the click reached the answer box, or Down did not move the range"
echo "practice: $right right and $wrong wrong answers saved"
click_at "$DRILL" 664 500 # 离开
wait_closed "$DRILL" || fail "the practice window did not close"

# ---- competition ---------------------------------------------------------
click_at "$MAIN" 200 260 # the competition crown
close_message "$MAIN"    # 你有十分钟时间竞赛！
DRILL=$(wait_window 792x573) || fail "the competition window did not open"
sleep 0.3
click_at "$DRILL" 144 500 # 开始
sleep 1.2
first=$(runner_place "$DRILL")
click_at "$DRILL" 656 255
xdotool type --delay 40 "12"
xdotool key Return
sleep 3
later=$(runner_place "$DRILL")
echo "runner at column $first, then $later"
[ "$first" -gt 600 ] && [ "$later" -lt "$first" ] && [ "$later" -gt $((first - 10)) ] ||
    fail "the runner did not walk left a column a second ($first, then $later)"
click_at "$DRILL" 496 500 # 保存
close_message "$DRILL"
right=$(check_records jjdui yes) || exit 1
wrong=$(check_records jjcuo no) || exit 1
[ $((right + wrong)) = 1 ] || fail "the competition records hold $((right + wrong)) lines, not 1"
click_at "$DRILL" 664 500 # 离开
wait_closed "$DRILL" || fail "the competition window did not close"

leave_program "$MAIN" || fail "$LEAVE_PROBLEM"
echo "drill: ok"
