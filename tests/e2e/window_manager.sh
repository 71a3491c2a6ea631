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
[ -x "${1:-}" ] || fail "usage: $0 PROGRAM"
need_tools openbox xprop xwininfo xwd md5sum
SHOT_PREFIX=wm-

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
        # The rest only tells what else fails: short waits end it well
        # within ctest's time limit.
        E2E_LIMIT=10
    fi
}

net_state() { xprop -id "$1" _NET_WM_STATE 2>/dev/null; }
on_top() { net_state "$1" | grep -q _NET_WM_STATE_ABOVE; }
not_on_top() { ! on_top "$1"; }
iconic() { xprop -id "$1" WM_STATE 2>/dev/null | grep -q 'window state: Iconic'; }
normal() { xprop -id "$1" WM_STATE 2>/dev/null | grep -q 'window state: Normal'; }

# Whether a window with its frame has the given size.
outer_size_is() {
    local x y w h l r t b
    read -r x y w h < <(placement "$1")
    read -r l r t b < <(frame_extents "$1")
    [ -n "$b" ] && [ $((w + l + r)) = "$2" ] && [ $((h + t + b)) = "$3" ]
}
main_is_same() { [ "$(wait_window 792x545)" = "$MAIN" ]; }

# The dog runs: the main window shows three different pictures, which a
# single repaint, of a button the pointer left, cannot give.
declare -A PICTURES
pictures_seen() {
    PICTURES[$(xwd -silent -id "$MAIN" 2>/dev/null | md5sum)]=1
    [ "${#PICTURES[@]}" -ge 3 ]
}
dog_runs() {
    PICTURES=()
    wait_until pictures_seen
}

copy_program_folder "$1"
start_x
start_openbox

start_program
MAIN=$(wait_window 792x545) || fail "no 792x545 main window"
check "the main window opens centred" wait_until centred_with_frame "$MAIN"
check "the main window is not on top at start" not_on_top "$MAIN"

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
        box=$(wait_message "$MAIN") || exit 1
        check "the $name message box lies above the on-top main window" wait_until is_above "$box" "$MAIN"
        check "the $name message box belongs to the main window" wait_until transient_for "$box" "$MAIN"
        shot "$name-message"
        close_box "$box"
    fi
    if [ "$size" = EXAM ]; then
        win=$(wait_new_window "$MAIN") || fail "no $name window"
    else
        win=$(wait_window "$size") || fail "no $name window"
    fi
    check "the $name window lies above the on-top main window" wait_until is_above "$win" "$MAIN"
    check "the $name window belongs to the main window (one task-bar entry)" wait_until transient_for "$win" "$MAIN"
    check "the $name window opens centred, frame and all" wait_until centred_with_frame "$win"
    if [ "$size" = EXAM ]; then
        check "the exam window is 800 x 600 with its frame" wait_until outer_size_is "$win" 800 600
    fi
    shot "$name"
    click_at "$win" "$close_x" "$close_y"
    wait_closed "$win" || fail "the $name window did not close"
    check "after the $name window the main window is on top again" wait_until on_top "$MAIN"
}
activity practice 376 108 792x573 664 500
activity competition 200 260 792x573 664 500
activity exam 552 260 EXAM 749 540
activity tips 376 452 792x573 704 520

# The drill window put on top by its "▲": its message box lies above it.
DRILL=$(open_practice "$MAIN") || fail "no practice window"
click_at "$DRILL" 726 28 # "▲"
check "the drill window's ▲ puts it on top" wait_until on_top "$DRILL"
click_at "$DRILL" 320 500 # 查看, with nothing answered: a message
BOX=$(wait_message "$MAIN" "$DRILL") || exit 1
check "the message box lies above the on-top drill window" wait_until is_above "$BOX" "$DRILL"
check "the message box belongs to the drill window" wait_until transient_for "$BOX" "$DRILL"
close_box "$BOX"
check "after the message the drill window is on top again" wait_until on_top "$DRILL"
click_at "$DRILL" 664 500 # 离开
wait_closed "$DRILL" || fail "the practice window did not close"
check "after the on-top drill window the main window is on top again" wait_until on_top "$MAIN"

# A message box of the tips window lies above it and above the main window.
TIPSWIN=$(open_tips_bag "$MAIN") || fail "no tips window"
click_at "$TIPSWIN" 576 520 # "技巧添加"
tips_save "$TIPSWIN"        # with nothing typed
BOX=$(wait_message "$MAIN" "$TIPSWIN") || exit 1
check "the tips window's message box lies above the tips window" wait_until is_above "$BOX" "$TIPSWIN"
check "the tips window's message box lies above the main window" wait_until is_above "$BOX" "$MAIN"
check "the tips window's message box belongs to the tips window" wait_until transient_for "$BOX" "$TIPSWIN"
shot tips-message
close_box "$BOX"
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
tips_close "$TIPSWIN"
check "after minimising the main window is on top again" wait_until on_top "$MAIN"

# Alt+F4, the desktop's own close, keeps each window's rules. A drill window
# closed so ends its drill: the next one has nothing to save, and the day's
# records stay as they were saved.
FOLDER="$WORK_DIR/sumbly"
rm -f "$FOLDER"/Lxdui/* "$FOLDER"/Lxcuo/*
DRILL=$(open_practice "$MAIN") || fail "no practice window"
drill_start "$DRILL"
drill_answer "$DRILL" 7
drill_save "$DRILL"
close_message "$MAIN" "$DRILL"
RECORDS=$(cat "$FOLDER"/Lxdui/*.txt "$FOLDER"/Lxcuo/*.txt 2>/dev/null | od -An -tx1)
[ -n "$RECORDS" ] || fail "the practice saved no answer line"
xdotool windowactivate --sync "$DRILL" 2>/dev/null
xdotool key alt+F4
wait_closed "$DRILL" || fail "Alt+F4 did not close the practice window"
DRILL=$(open_practice "$MAIN") || fail "no second practice window"
drill_save "$DRILL" # with nothing answered in this window
close_message "$MAIN" "$DRILL"
check "a drill closed by Alt+F4 leaves nothing for the next window to save" \
    test "$(cat "$FOLDER"/Lxdui/*.txt "$FOLDER"/Lxcuo/*.txt 2>/dev/null | od -An -tx1)" = "$RECORDS"
click_at "$DRILL" 664 500 # 离开
wait_closed "$DRILL" || fail "the practice window did not close"

# The tips window refuses Alt+F4 while a tip is being typed, as its leave does.
TIPSWIN=$(open_tips_bag "$MAIN") || fail "no tips window"
tips_type "$TIPSWIN" abc
wait_until active_is "$TIPSWIN" || fail "the tips window is not active"
xdotool key alt+F4
BOX=$(wait_message "$MAIN" "$TIPSWIN") || fail "Alt+F4 on the tips window gave no message"
close_box "$BOX"
check "Alt+F4 leaves the tips window open while a tip is being typed" shows "$TIPSWIN"
tips_leave "$TIPSWIN"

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

leave_program "$MAIN"
[ "$FAILURES" -eq 0 ] || fail "$FAILURES checks failed"
echo "window manager: ok"
