#!/usr/bin/env bash
# Under a real window manager (openbox on Xvfb), with real pointer and key
# events: the main menu kept on top, each activity window and message box
# above it and owned by it, the main window on top again after each, and
# minimising and restoring the whole program. Stacking and states are read
# from the X server as the window manager keeps them, not from the program.
#
# Usage: window_manager.sh PROGRAM   (the sumbly executable in its program folder)
# SUMBLY_SCREENSHOTS=DIR keeps screenshots of the steps in DIR.
set -u
. "$(dirname "$0")/xsession.sh"
[ -x "${1:-}" ] || e2e_fail "usage: $0 PROGRAM"
for tool in Xvfb openbox xdotool xprop xwd md5sum; do
    command -v "$tool" >/dev/null || e2e_fail "$tool is missing"
done
trap 'stop_all; [ -n "${WM_PID:-}" ] && kill "$WM_PID" 2>/dev/null' EXIT

FAILURES=0
# Notes a failed check and goes on, so one run tells every fault.
check() {
    local what="$1"
    shift
    if "$@"; then
        echo "ok: $what"
    else
        echo "FAILED: $what" >&2
        FAILURES=$((FAILURES + 1))
        shot "failed-$FAILURES"
    fi
}

shot() {
    if [ -n "${SUMBLY_SCREENSHOTS:-}" ] && command -v import >/dev/null; then
        mkdir -p "$SUMBLY_SCREENSHOTS"
        import -display "$DISPLAY" -window root "$SUMBLY_SCREENSHOTS/wm-$1.png" 2>/dev/null
    fi
}

hex() { printf '0x%x' "$1"; }

# The program's windows, bottom to top, as the window manager stacks them.
stacking() {
    xprop -root _NET_CLIENT_LIST_STACKING | sed 's/.*#//; s/,/ /g'
}

# Whether window $1 lies above window $2.
is_above() {
    local a b list i=0 pa=-1 pb=-1 id
    a=$(hex "$1")
    b=$(hex "$2")
    list=$(stacking)
    for id in $list; do
        [ "$id" = "$a" ] && pa=$i
        [ "$id" = "$b" ] && pb=$i
        i=$((i + 1))
    done
    [ "$pa" -ge 0 ] && [ "$pb" -ge 0 ] && [ "$pa" -gt "$pb" ]
}

net_state() { xprop -id "$1" _NET_WM_STATE 2>/dev/null; }
on_top() { net_state "$1" | grep -q _NET_WM_STATE_ABOVE; }
not_on_top() { ! on_top "$1"; }
iconic() { xprop -id "$1" WM_STATE 2>/dev/null | grep -q 'window state: Iconic'; }
normal() { xprop -id "$1" WM_STATE 2>/dev/null | grep -q 'window state: Normal'; }
transient_for() { xprop -id "$1" WM_TRANSIENT_FOR 2>/dev/null | grep -q "# $(hex "$2")\$"; }
active_is() { xprop -root _NET_ACTIVE_WINDOW | grep -q "# $(hex "$1")\$"; }
# Whether a window with its frame lies in the middle of the screen, to the pixel.
centred_with_frame() {
    local info x y w h l r t b sw sh
    info=$(xwininfo -id "$1")
    x=$(awk '/Absolute upper-left X/ {print $4}' <<<"$info")
    y=$(awk '/Absolute upper-left Y/ {print $4}' <<<"$info")
    w=$(awk '/Width:/ {print $2}' <<<"$info")
    h=$(awk '/Height:/ {print $2}' <<<"$info")
    read -r l r t b < <(xprop -id "$1" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,//g')
    read -r sw sh < <(xdotool getdisplaygeometry)
    local dx=$((2 * (x - l) + w + l + r - sw)) dy=$((2 * (y - t) + h + t + b - sh))
    [ "${dx#-}" -le 2 ] && [ "${dy#-}" -le 2 ]
}
# Whether a window with its frame has the given size.
outer_size_is() {
    local info w h l r t b
    info=$(xwininfo -id "$1")
    w=$(awk '/Width:/ {print $2}' <<<"$info")
    h=$(awk '/Height:/ {print $2}' <<<"$info")
    read -r l r t b < <(xprop -id "$1" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,//g')
    [ $((w + l + r)) = "$2" ] && [ $((h + t + b)) = "$3" ]
}
shows() { xdotool search --onlyvisible --pid "$PROGRAM_PID" 2>/dev/null | grep -qx "$1"; }
main_is_same() { [ "$(wait_window 792x545)" = "$MAIN" ]; }

# Waits until a test on the window holds, up to three seconds.
wait_until() {
    for _ in $(seq 1 30); do
        "$@" && return 0
        sleep 0.1
    done
    return 1
}

# The dog runs: the main window's picture changes within a second.
dog_runs() {
    local seen
    seen=$(for _ in 1 2 3 4 5 6; do
        xwd -silent -id "$MAIN" 2>/dev/null | md5sum
        sleep 0.15
    done | sort -u | wc -l)
    [ "$seen" -gt 1 ]
}

copy_program_folder "$1"
start_x
openbox --sm-disable >/dev/null 2>&1 &
WM_PID=$!
for _ in $(seq 1 50); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
    sleep 0.1
done
xprop -root _NET_SUPPORTING_WM_CHECK | grep -q 'window id' || e2e_fail "openbox did not start"

start_program
MAIN=$(wait_window 792x545) || e2e_fail "no 792x545 main window"
sleep 0.3
check "the main window is not on top at start" not_on_top "$MAIN"
check "the main window opens centred" wait_until centred_with_frame "$MAIN"

# The plus sign: on top, in place, without a new native window.
click_at "$MAIN" 740 40
check "the plus sign puts the main window on top" wait_until on_top "$MAIN"
check "the main window keeps its native window" main_is_same
check "the main window keeps the focus" wait_until active_is "$MAIN"
shot on-top

# Each activity: its window above the main window and owned by it; the
# main window on top again when it closes.
activity() {
    local name="$1" x="$2" y="$3" size="$4" close_x="$5" close_y="$6" win box
    click_at "$MAIN" "$x" "$y"
    if [ "$name" = competition ]; then
        box=$(wait_new_window "$MAIN") || e2e_fail "no message box for the $name"
        sleep 0.3
        shot "$name-message"
        check "the $name message box lies above the on-top main window" wait_until is_above "$box" "$MAIN"
        check "the $name message box belongs to the main window" wait_until transient_for "$box" "$MAIN"
        xdotool key Return
        wait_closed "$box" || e2e_fail "the $name message box did not close"
    fi
    if [ "$size" = EXAM ]; then
        win=$(wait_new_window "$MAIN") || e2e_fail "no $name window"
    else
        win=$(wait_window "$size") || e2e_fail "no $name window"
    fi
    sleep 0.3
    shot "$name"
    check "the $name window lies above the on-top main window" wait_until is_above "$win" "$MAIN"
    check "the $name window belongs to the main window (one task-bar entry)" wait_until transient_for "$win" "$MAIN"
    check "the $name window opens centred, frame and all" wait_until centred_with_frame "$win"
    if [ "$size" = EXAM ]; then
        check "the exam window is 800 x 600 with its frame" wait_until outer_size_is "$win" 800 600
    fi
    click_at "$win" "$close_x" "$close_y"
    wait_closed "$win" || e2e_fail "the $name window did not close"
    check "after the $name window the main window is on top again" wait_until on_top "$MAIN"
}
activity practice 376 108 792x573 664 500
activity competition 200 260 792x573 664 500
activity exam 552 260 EXAM 749 540
activity tips 376 452 792x573 704 520

# The drill window put on top by its "▲": its message box lies above it.
click_at "$MAIN" 376 108
DRILL=$(wait_window 792x573) || e2e_fail "no practice window"
sleep 0.3
click_at "$DRILL" 726 28 # "▲"
check "the drill window's ▲ puts it on top" wait_until on_top "$DRILL"
click_at "$DRILL" 320 500 # 查看, with nothing answered: a message
BOX=$(wait_new_window "$MAIN" "$DRILL") || e2e_fail "no message box in the drill window"
check "the message box lies above the on-top drill window" wait_until is_above "$BOX" "$DRILL"
check "the message box belongs to the drill window" wait_until transient_for "$BOX" "$DRILL"
xdotool key Return
wait_closed "$BOX" || e2e_fail "the drill window's message box did not close"
check "after the message the drill window is on top again" wait_until on_top "$DRILL"
click_at "$DRILL" 664 500 # 离开
wait_closed "$DRILL" || e2e_fail "the practice window did not close"
check "after the on-top drill window the main window is on top again" wait_until on_top "$MAIN"

# A message box of the tips window lies above it and above the main window.
click_at "$MAIN" 376 452
TIPSWIN=$(wait_window 792x573) || e2e_fail "no tips window"
sleep 0.3
click_at "$TIPSWIN" 576 520 # "技巧添加"
click_at "$TIPSWIN" 380 384 # "保存技巧" with nothing typed
BOX=$(wait_new_window "$MAIN" "$TIPSWIN") || e2e_fail "no message box in the tips window"
sleep 0.3
shot tips-message
check "the tips window's message box lies above the tips window" wait_until is_above "$BOX" "$TIPSWIN"
check "the tips window's message box lies above the main window" wait_until is_above "$BOX" "$MAIN"
check "the tips window's message box belongs to the tips window" wait_until transient_for "$BOX" "$TIPSWIN"
xdotool key Return
wait_closed "$BOX" || e2e_fail "the tips message box did not close"
click_at "$TIPSWIN" 604 384 # "返回查看"

# "―" of the tips window minimises the whole program; activating the main
# window, as its task-bar entry does, brings back both, the tips window above.
click_at "$TIPSWIN" 744 32
check "minimising takes down the main window" wait_until iconic "$MAIN"
check "minimising takes down the open tips window" wait_until iconic "$TIPSWIN"
shot minimised
xdotool windowactivate "$MAIN" 2>/dev/null
check "restoring brings back the main window" wait_until normal "$MAIN"
check "restoring brings back the tips window" wait_until normal "$TIPSWIN"
check "the tips window lies above the main window after restoring" wait_until is_above "$TIPSWIN" "$MAIN"
shot restored
click_at "$TIPSWIN" 704 520 # "谢谢，再见"
wait_closed "$TIPSWIN" || e2e_fail "the tips window did not close"
check "after minimising the main window is on top again" wait_until on_top "$MAIN"

# Alt+F4, the desktop's own close, keeps each window's rules. A drill window
# closed so ends its drill: the next one has nothing to save, and the day's
# records stay as they were saved.
FOLDER="$WORK_DIR/sumbly"
rm -f "$FOLDER"/Lxdui/* "$FOLDER"/Lxcuo/*
click_at "$MAIN" 376 108
DRILL=$(wait_window 792x573) || e2e_fail "no practice window"
sleep 0.3
click_at "$DRILL" 144 500 # 开始
click_at "$DRILL" 656 255 # into the answer box
xdotool type --delay 40 "7"
xdotool key Return
click_at "$DRILL" 496 500 # 保存
BOX=$(wait_new_window "$MAIN" "$DRILL") || e2e_fail "no message after the save"
xdotool key Return
wait_closed "$BOX" || e2e_fail "the save's message box did not close"
RECORDS=$(cat "$FOLDER"/Lxdui/*.txt "$FOLDER"/Lxcuo/*.txt 2>/dev/null | od -An -tx1)
[ -n "$RECORDS" ] || e2e_fail "the practice saved no answer line"
xdotool windowactivate --sync "$DRILL" 2>/dev/null
xdotool key alt+F4
wait_closed "$DRILL" || e2e_fail "Alt+F4 did not close the practice window"
click_at "$MAIN" 376 108
DRILL=$(wait_window 792x573) || e2e_fail "no second practice window"
sleep 0.3
click_at "$DRILL" 496 500 # 保存, with nothing answered in this window
BOX=$(wait_new_window "$MAIN" "$DRILL") || e2e_fail "no message after the second save"
xdotool key Return
wait_closed "$BOX" || e2e_fail "the second save's message box did not close"
check "a drill closed by Alt+F4 leaves nothing for the next window to save" \
    test "$(cat "$FOLDER"/Lxdui/*.txt "$FOLDER"/Lxcuo/*.txt 2>/dev/null | od -An -tx1)" = "$RECORDS"
click_at "$DRILL" 664 500 # 离开
wait_closed "$DRILL" || e2e_fail "the practice window did not close"

# The tips window refuses Alt+F4 while a tip is being typed, as its leave does.
click_at "$MAIN" 376 452
TIPSWIN=$(wait_window 792x573) || e2e_fail "no tips window"
sleep 0.3
click_at "$TIPSWIN" 576 520 # "技巧添加"
click_at "$TIPSWIN" 400 200 # into the input
xdotool type --delay 40 "abc"
xdotool key alt+F4
BOX=$(wait_new_window "$MAIN" "$TIPSWIN") || e2e_fail "Alt+F4 on the tips window gave no message"
xdotool key Return
wait_closed "$BOX" || e2e_fail "the tips window's refusal did not close"
check "Alt+F4 leaves the tips window open while a tip is being typed" shows "$TIPSWIN"
click_at "$TIPSWIN" 604 384 # "返回查看"
click_at "$TIPSWIN" 704 520 # "谢谢，再见"
wait_closed "$TIPSWIN" || e2e_fail "the tips window did not close"

# The minus sign of the main window, then back from the task bar.
click_at "$MAIN" 740 104
check "the minus sign minimises the main window" wait_until iconic "$MAIN"
xdotool windowactivate "$MAIN" 2>/dev/null
check "the main window comes back" wait_until normal "$MAIN"
xdotool mousemove 5 5
check "the dog still runs after restoring" dog_runs
check "the main window is still on top" on_top "$MAIN"

# Off the top again, in place.
click_at "$MAIN" 740 40
check "a second click takes the main window off the top" wait_until not_on_top "$MAIN"
check "the main window still keeps its native window" main_is_same

leave_program "$MAIN" || e2e_fail "$LEAVE_PROBLEM"
[ "$FAILURES" -eq 0 ] || e2e_fail "$FAILURES checks failed"
echo "window manager: ok"
