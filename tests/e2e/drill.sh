#!/usr/bin/env bash
# End to end under Xvfb with real pointer and key events: a practice opened
# from the menu, answered with the keyboard and with the digit pad, and saved;
# then a competition, whose runner is seen to move, answered and saved. The
# record files' bytes are checked line by line.
#
# Usage: drill.sh PROGRAM   (the sumbly executable in its program folder)
set -u
. "$(dirname "$0")/xsession.sh"
[ -x "${1:-}" ] || fail "usage: $0 PROGRAM"
need_tools xwd od awk

copy_program_folder "$1"
FOLDER="$WORK_DIR/sumbly"
for folder in Lxdui Lxcuo jjdui jjcuo; do
    rm -f "$FOLDER/$folder"/*
done
start_x
start_program
MAIN=$(wait_window 792x545) || fail "the main window did not show"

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
# Saves the drill of the window, a practice or a competition, with 保存 and
# closes the message; the folders of right and wrong answers then hold COUNT
# lines.
check_saved() {
    local drill="$1" right_folder="$2" wrong_folder="$3" count="$4" right wrong
    drill_save "$DRILL"
    close_message "$MAIN" "$DRILL"
    right=$(check_records "$right_folder" yes) || exit 1
    wrong=$(check_records "$wrong_folder" no) || exit 1
    [ $((right + wrong)) = "$count" ] || fail "the $drill records hold $((right + wrong)) lines, not $count"
    echo "$drill: $right right and $wrong wrong answers saved"
}

# The runner in the row 52 of the drill window, right of the choice groups:
# its leftmost column there, and the pixels from that column on, which tell
# its six frames apart.
runner_sample() {
    local shot="$WORK_DIR/shot.xwd" header stride colours
    xwd -silent -id "$DRILL" >"$shot" 2>/dev/null || return 1
    header=$(od -An -tu4 --endian=big -j0 -N4 "$shot" | tr -d ' ')
    stride=$(od -An -tu4 --endian=big -j48 -N4 "$shot" | tr -d ' ')
    colours=$(od -An -tu4 --endian=big -j76 -N4 "$shot" | tr -d ' ')
    tail -c +$((header + colours * 12 + 52 * stride + 1)) "$shot" | head -c "$stride" | od -An -tu4 -v -w4 |
        awk '{ p[NR - 1] = $1 }
            END { for (x = 90; x < 760; x++) if (p[x] != p[780]) break
                if (x == 760) exit
                frame = p[x]; for (i = 1; i < 45; i++) frame = frame "," p[x + i]
                print x, frame }'
}
# Where each frame of the runner was first seen, and when.
declare -A RUNNER_SEEN
RUNNER_FIRST=
runner_seen() {
    local column frame
    read -r column frame < <(runner_sample) && [ -n "$column" ] || return 1
    if [ -n "${RUNNER_SEEN[$frame]:-}" ] && [ "$column" -lt "${RUNNER_SEEN[$frame]}" ]; then
        RUNNER_MOVED=$((RUNNER_SEEN[$frame] - column))
        RUNNER_NOW=$column
    fi
    if [ -z "${RUNNER_SEEN[$frame]:-}" ]; then
        RUNNER_SEEN[$frame]=$column
        [ -n "$RUNNER_FIRST" ] || { RUNNER_FIRST=$column RUNNER_SINCE=$SECONDS; }
    fi
}
# Samples the runner until one of its frames shows left of where it was seen
# first.
RUNNER_MOVED=0
runner_moved() { runner_seen && [ "$RUNNER_MOVED" -gt 0 ]; }

# ---- practice ------------------------------------------------------------
DRILL=$(open_practice "$MAIN") || fail "the practice window did not open"
drill_start "$DRILL"
# The focus is on the range choice: typed digits do not reach the answer
# box, and Down moves the range, from 10 to 10000 for the later questions.
wait_until has_focus "$DRILL" || fail "the practice window did not take the keyboard focus"
xdotool type --delay 40 "99"
for _ in 1 2 3 4 5 6 7 8; do xdotool key Down; done
drill_answer "$DRILL" 7
drill_answer "$DRILL" "a+ 1" # only the digit reaches the box
pad "$DRILL" 1
pad "$DRILL" 0
confirm "$DRILL"
check_saved practice Lxdui Lxcuo 3
cat "$FOLDER"/Lxdui/*.txt "$FOLDER"/Lxcuo/*.txt | tr -d '\r' | awk -F'[-+*/=]' '
    $3 != "7" && $3 != "1" && $3 != "10" { typed = 1 }
    $1 > 10 || $2 > 10 { wide = 1 }
    END { exit typed || !wide }' ||
    fail "keys typed before the click reached the answer box, or Down did not move the range"
click_at "$DRILL" 664 500 # 离开
wait_closed "$DRILL" || fail "the practice window did not close"

# ---- competition ---------------------------------------------------------
click_at "$MAIN" 200 260 # the competition crown
close_message "$MAIN"    # 你有十分钟时间竞赛！
DRILL=$(wait_window 792x573) || fail "the competition window did not open"
drill_start "$DRILL"
wait_until runner_seen || fail "no runner in the competition window"
[ "$RUNNER_FIRST" -gt 600 ] || fail "the runner starts at column $RUNNER_FIRST, not at the right"
drill_answer "$DRILL" 12
wait_until runner_moved || fail "the runner did not walk left from column $RUNNER_FIRST"
echo "runner at column $RUNNER_FIRST, then $RUNNER_NOW"
# A column a second, give or take a step on either side of the time taken
# and a picture drawn one step late.
[ "$RUNNER_MOVED" -le $((SECONDS - RUNNER_SINCE + 2)) ] ||
    fail "the runner walked $RUNNER_MOVED columns in $((SECONDS - RUNNER_SINCE)) s, more than a column a second"
check_saved competition jjdui jjcuo 1
click_at "$DRILL" 664 500 # 离开
wait_closed "$DRILL" || fail "the competition window did not close"

leave_program "$MAIN"
echo "drill: ok"
