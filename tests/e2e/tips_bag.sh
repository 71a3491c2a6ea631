#!/bin/bash
# End to end under Xvfb with real pointer and key events: opens the tips bag
# from the main menu, adds a tip of ASCII text, saves it, closes the message
# with the keyboard, checks the bytes of the tips file, then leaves.
#
# Usage: tips_bag.sh PROGRAM   (the sumbly executable in its program folder)
# SUMBLY_SCREENSHOTS=DIR keeps screenshots of the steps in DIR.
set -u

PROGRAM=${1:?usage: tips_bag.sh PROGRAM}
[ -x "$PROGRAM" ] || { echo "FAIL: no program at $PROGRAM" >&2; exit 2; }
for tool in Xvfb xdotool od cmp; do
    command -v "$tool" >/dev/null || { echo "FAIL: $tool is missing" >&2; exit 2; }
done

FOLDER=$(cd "$(dirname "$PROGRAM")" && pwd)
WORK=$(mktemp -d /tmp/sumbly-tips.XXXXXX)
XVFB_PID=
APP_PID=

cleanup() {
    [ -n "$APP_PID" ] && kill "$APP_PID" 2>/dev/null
    [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null
    wait 2>/dev/null
    rm -rf "$WORK"
}
trap cleanup EXIT
trap 'echo "FAIL: interrupted" >&2; exit 1' INT
trap 'echo "FAIL: terminated" >&2; exit 1' TERM
trap 'echo "FAIL: hangup" >&2; exit 1' HUP

fail() {
    echo "FAIL: $*" >&2
    shot failure
    if [ -s "$WORK/program.log" ]; then
        echo "--- program output:" >&2
        tail -n 20 "$WORK/program.log" >&2
    fi
    exit 1
}

shot() {
    if [ -n "${SUMBLY_SCREENSHOTS:-}" ] && command -v import >/dev/null; then
        mkdir -p "$SUMBLY_SCREENSHOTS"
        import -display "$DISPLAY" -window root "$SUMBLY_SCREENSHOTS/$1.png" 2>/dev/null
    fi
}

# A copy of the program folder, so the real tips file stays untouched.
cp -a "$FOLDER/." "$WORK/" || fail "cannot copy $FOLDER"
TIPS="$WORK/database/yd.qorv"
[ -f "$TIPS" ] || fail "the program folder holds no database/yd.qorv"
cp "$TIPS" "$WORK/yd.before"

# Xvfb on the first free display from :91 on.
export DISPLAY=
for n in $(seq 91 130); do
    [ -e "/tmp/.X$n-lock" ] && continue
    Xvfb ":$n" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
    XVFB_PID=$!
    for _ in $(seq 50); do
        if DISPLAY=":$n" xdotool getdisplaygeometry >/dev/null 2>&1; then
            DISPLAY=":$n"
            break
        fi
        kill -0 "$XVFB_PID" 2>/dev/null || break
        sleep 0.1
    done
    [ -n "$DISPLAY" ] && break
    kill "$XVFB_PID" 2>/dev/null
    XVFB_PID=
done
[ -n "$DISPLAY" ] || fail "no free X display for Xvfb"
export DISPLAY

# Prints the visible window of the given size, if there is one.
window_of_size() {
    local want=$1 id
    for id in $(xdotool search --onlyvisible --name '' 2>/dev/null); do
        local WIDTH= HEIGHT= X= Y=
        eval "$(xdotool getwindowgeometry --shell "$id" 2>/dev/null | grep -E '^(X|Y|WIDTH|HEIGHT)=')"
        if [ "${WIDTH}x${HEIGHT}" = "$want" ]; then
            echo "$id $X $Y"
            return 0
        fi
    done
    return 1
}

# Waits up to $2 seconds for a window of size $1; prints "id x y".
wait_window() {
    local found
    for _ in $(seq $(($2 * 10))); do
        if found=$(window_of_size "$1"); then
            echo "$found"
            return 0
        fi
        sleep 0.1
    done
    return 1
}

# Waits up to $2 seconds until no window of size $1 shows.
wait_gone() {
    for _ in $(seq $(($2 * 10))); do
        window_of_size "$1" >/dev/null || return 0
        sleep 0.1
    done
    return 1
}

click() { # window x y
    xdotool mousemove --window "$1" "$2" "$3" || fail "cannot move the pointer"
    sleep 0.2
    xdotool click 1 || fail "cannot click"
    sleep 0.3
}

(cd "$WORK" && exec env QT_QPA_PLATFORM=xcb "$WORK/sumbly") >"$WORK/program.log" 2>&1 &
APP_PID=$!

read -r MAIN MAIN_X MAIN_Y < <(wait_window 792x545 20) || fail "the main window did not show"
echo "main window $MAIN at $MAIN_X,$MAIN_Y"

# The tips bag crown.
click "$MAIN" 376 452
read -r TIPSWIN TX TY < <(wait_window 792x573 10) || fail "the tips window did not open"
echo "tips window $TIPSWIN at $TX,$TY"
[ "$TX" = $(((1024 - 792) / 2)) ] && [ "$TY" = $(((768 - 573) / 2)) ] ||
    fail "the tips window is not centred ($TX,$TY)"
sleep 0.5
shot tips-window

# "技巧添加", then into the input.
click "$TIPSWIN" 576 520
click "$TIPSWIN" 244 162
TEXT="Make ten: 8+5=8+2+3=13"
xdotool type --delay 30 "$TEXT" || fail "cannot type"
xdotool key Return   # Enter types nothing in the tip
sleep 0.3
shot add-panel

# "保存技巧" opens "保存完成！"; a message box is a third window.
click "$TIPSWIN" 380 384
BOX=
for _ in $(seq 50); do
    for id in $(xdotool search --onlyvisible --name 'Sumbly' 2>/dev/null); do
        [ "$id" = "$MAIN" ] || [ "$id" = "$TIPSWIN" ] || BOX=$id
    done
    [ -n "$BOX" ] && break
    sleep 0.1
done
[ -n "$BOX" ] || fail "no message box after saving"
sleep 0.3
shot saved-message
xdotool windowfocus "$BOX" 2>/dev/null
xdotool key Return
for _ in $(seq 50); do
    xdotool getwindowname "$BOX" >/dev/null 2>&1 || break
    xdotool search --onlyvisible --name 'Sumbly' 2>/dev/null | grep -qx "$BOX" || break
    sleep 0.1
done
xdotool search --onlyvisible --name 'Sumbly' 2>/dev/null | grep -qx "$BOX" && fail "the message box did not close"

# The file: the old bytes, then A1 EF, the text and CR LF.
{
    cat "$WORK/yd.before"
    # An old last line without its end gets one on the rewrite.
    if [ -s "$WORK/yd.before" ] && [ "$(tail -c 1 "$WORK/yd.before" | od -An -tx1 | tr -d ' ')" != 0a ] &&
        [ "$(tail -c 1 "$WORK/yd.before" | od -An -tx1 | tr -d ' ')" != 0d ]; then
        printf '\r\n'
    fi
    printf '\241\357%s\r\n' "$TEXT"
} >"$WORK/yd.expected"
if ! cmp -s "$WORK/yd.expected" "$TIPS"; then
    echo "expected end: $(tail -c $((${#TEXT} + 4)) "$WORK/yd.expected" | od -An -tx1)" >&2
    echo "file end:     $(tail -c $((${#TEXT} + 4)) "$TIPS" | od -An -tx1)" >&2
    fail "the tips file is not the old tips followed by the new one"
fi
echo "tips file ends with the new tip"

# "返回查看", "谢谢，再见", then leave from the main menu.
click "$TIPSWIN" 604 384
click "$TIPSWIN" 704 520
wait_gone 792x573 5 || fail "the tips window did not close"
click "$MAIN" 712 468
for _ in $(seq 100); do
    kill -0 "$APP_PID" 2>/dev/null || break
    sleep 0.1
done
kill -0 "$APP_PID" 2>/dev/null && fail "the program did not end"
wait "$APP_PID"
STATUS=$?
APP_PID=
[ "$STATUS" -lt 128 ] || fail "the program crashed while ending (status $STATUS)"
[ "$STATUS" = 0 ] || fail "the program ended with status $STATUS"
echo "PASS"
