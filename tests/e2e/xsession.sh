# Shared by the end-to-end tests: a private X server, the program in it, and
# the waits and steps the tests share. Source it, then call start_x and
# start_program. Whatever the test started stops when it exits.
#
# Every wait is for a state (a window shown, a box with the focus, a text
# read, a program ended), never for a time; each gives up after E2E_LIMIT
# seconds, which leaves room for a busy machine with two cores.

E2E_DIR="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
E2E_LIMIT="${SUMBLY_E2E_LIMIT:-60}"

# Re-runs the test under a D-Bus session of its own, for the accessibility
# bus; call it with the script's arguments before anything else.
private_bus() {
    if [ -z "${SUMBLY_E2E_BUS:-}" ]; then
        exec env SUMBLY_E2E_BUS=1 dbus-run-session -- "$0" "$@"
    fi
}

# Fails unless every tool named is there; "pyatspi" is the Python module.
# Xvfb and xdotool are always needed.
need_tools() {
    local tool
    for tool in Xvfb xdotool "$@"; do
        if [ "$tool" = pyatspi ]; then
            /usr/bin/python3 -c 'import pyatspi' 2>/dev/null || fail "python3-pyatspi is missing"
        else
            command -v "$tool" >/dev/null || fail "$tool is missing"
        fi
    done
}

# Ends the test: a screenshot when asked for, what the test tells of its
# own (fail_details, where it has one), the end of every log it keeps (the
# program's, the window manager's), and the reason.
fail() {
    local log
    shot failure
    if declare -F fail_details >/dev/null; then
        fail_details >&2
    fi
    for log in "${WORK_DIR:-/nonexistent}"/*.log; do
        [ -s "$log" ] || continue
        echo "--- $(basename "$log" .log) output:" >&2
        tail -n 20 "$log" >&2
    done
    echo "FAIL: $*" >&2
    exit "${FAIL_STATUS:-1}"
}

# SUMBLY_SCREENSHOTS=DIR keeps screenshots of the steps in DIR, named
# $SHOT_PREFIX$1.png.
shot() {
    if [ -n "${SUMBLY_SCREENSHOTS:-}" ] && [ -n "${DISPLAY:-}" ] && command -v import >/dev/null; then
        mkdir -p "$SUMBLY_SCREENSHOTS"
        import -display "$DISPLAY" -window root "$SUMBLY_SCREENSHOTS/${SHOT_PREFIX:-}$1.png" 2>/dev/null
    fi
}

# Runs the test given until it holds, for E2E_LIMIT seconds at the most.
wait_until() {
    local end=$((SECONDS + E2E_LIMIT))
    until "$@"; do
        [ "$SECONDS" -lt "$end" ] || return 1
        sleep 0.1
    done
}

# Whether the X server with process id $1 itself listens on display $2's
# abstract socket, which clients try first. A server that took the number of
# one still shutting down may listen only on the socket file, which the
# other one then removes.
x_owns_display() {
    local inode
    for inode in $(awk -v p="@/tmp/.X11-unix/X$2" '$4 == "00010000" && $8 == p {print $7}' /proc/net/unix); do
        ls -l "/proc/$1/fd" 2>/dev/null | grep -qF "socket:[$inode]" && return 0
    done
    return 1
}

# Starts a private X server; further arguments go to Xvfb. Xvfb picks a free
# display itself and writes its number once it listens. It never resets:
# a server resets whenever its last client leaves, as each xdotool call
# does before the program connects, and refuses connections meanwhile. A
# server that does not own its display or cannot be reached is replaced.
start_x() {
    local ready number attempt
    for attempt in 1 2 3 4 5 6 7 8 9 10; do
        ready=$(mktemp -u)
        mkfifo "$ready"
        Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset "$@" 3>"$ready" >/dev/null 2>&1 &
        XVFB_PID=$!
        number=""
        read -r -t 120 number <"$ready"
        rm -f "$ready"
        if [ -n "$number" ] && x_owns_display "$XVFB_PID" "$number" &&
            DISPLAY=":$number" xdotool getdisplaygeometry >/dev/null 2>&1; then
            export DISPLAY=":$number"
            return 0
        fi
        kill "$XVFB_PID" 2>/dev/null
        wait "$XVFB_PID" 2>/dev/null
        sleep 0.5 # lets a server that is shutting down finish
    done
    XVFB_PID=
    fail "no X server could be started"
}

# The accessibility bus on the session bus, and the program told to use it.
start_accessibility_bus() {
    /usr/libexec/at-spi-bus-launcher --launch-immediately >/dev/null 2>&1 &
    BUS_PID=$!
    wait_until accessibility_bus_up || fail "the accessibility bus did not start"
    export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
}
accessibility_bus_up() {
    dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
        org.freedesktop.DBus.NameHasOwner string:org.a11y.Bus 2>/dev/null | grep -q 'boolean true'
}

# What a screen reader reads in a window: "role<TAB>name" lines; with
# --states before the title, the states and place of each too.
read_window() { /usr/bin/python3 "$E2E_DIR/screen_reader.py" "$@" 2>/dev/null; }

# The openbox window manager, once it has taken the screen.
start_openbox() {
    openbox --sm-disable >"$WORK_DIR/openbox.log" 2>&1 &
    WM_PID=$!
    wait_until window_manager_runs || fail "openbox did not start"
}
window_manager_runs() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }

# Whether a process is still a child of this script: one that has ended and
# been waited for may have left its number to a stranger.
own_child() {
    local stat
    stat=$(cat "/proc/$1/stat" 2>/dev/null) || return 1
    # After the name in brackets: the state, then the parent.
    # shellcheck disable=SC2086 # split into its fields
    set -- ${stat##*) }
    [ "$2" = "$$" ]
}

stop_all() {
    local pid
    for pid in "${STARTED_PIDS[@]}" "${WM_PID:-}" "${BUS_PID:-}"; do
        [ -n "$pid" ] && own_child "$pid" && kill "$pid" 2>/dev/null
    done
    if [ -n "${XVFB_PID:-}" ]; then
        kill "$XVFB_PID" 2>/dev/null
        wait "$XVFB_PID" 2>/dev/null
    fi
    [ -n "${WORK_DIR:-}" ] && rm -rf "$WORK_DIR"
    return 0
}
STARTED_PIDS=()
trap stop_all EXIT

# Copies the program folder, so the tests never touch the real tips and records.
copy_program_folder() {
    WORK_DIR=$(mktemp -d)
    cp -a "$(dirname "$1")" "$WORK_DIR/sumbly"
    PROGRAM="$WORK_DIR/sumbly/$(basename "$1")"
}

# Starts $PROGRAM; arguments VAR=VALUE go to its environment alone.
start_program() {
    (cd / && exec env QT_QPA_PLATFORM=xcb "$@" "$PROGRAM") >"$WORK_DIR/program.log" 2>&1 &
    PROGRAM_PID=$!
    STARTED_PIDS+=("$PROGRAM_PID")
}

# ---- sound -----------------------------------------------------------------

# A private PulseAudio server whose one sink, "sumbly", plays into nothing,
# for the programs started after it; started again, it takes the same
# socket. Its log, at level info, goes to $WORK_DIR/pulse.log: each stream
# a program opens there is a "Created input" line.
start_sound_server() {
    SOUND_SOCKET="$WORK_DIR/pulse.socket"
    rm -f "$SOUND_SOCKET"
    pulseaudio -n --daemonize=no --exit-idle-time=-1 --use-pid-file=no --log-level=info --log-target=stderr \
        --load="module-null-sink sink_name=sumbly" \
        --load="module-native-protocol-unix auth-anonymous=1 socket=$SOUND_SOCKET" >>"$WORK_DIR/pulse.log" 2>&1 &
    SOUND_SERVER_PID=$!
    STARTED_PIDS+=("$SOUND_SERVER_PID")
    export PULSE_SERVER="unix:$SOUND_SOCKET"
    wait_until sound_server_up || fail "the sound server did not start"
}
sound_server_up() { pactl info >/dev/null 2>&1; }

# ---- windows ---------------------------------------------------------------

program_windows() { xdotool search --onlyvisible --pid "$PROGRAM_PID" 2>/dev/null; }

# Waits for a visible window of the given size; prints its id.
wait_window() { wait_until window_of_size "$1"; }
window_of_size() {
    local id geometry
    for id in $(program_windows); do
        geometry=$(xdotool getwindowgeometry "$id" 2>/dev/null | awk '/Geometry/ {print $2}')
        if [ "$geometry" = "$1" ]; then
            echo "$id"
            return 0
        fi
    done
    return 1
}

# Waits for a visible window of the program other than those given; prints its id.
wait_new_window() { wait_until new_window "$@"; }
new_window() {
    local id known
    for id in $(program_windows); do
        for known in "$@"; do
            [ "$id" = "$known" ] && continue 2
        done
        echo "$id"
        return 0
    done
    return 1
}

# Waits until a window of the program no longer shows.
wait_closed() { wait_until window_gone "$1"; }
window_gone() { ! program_windows | grep -qx "$1"; }
shows() { program_windows | grep -qx "$1"; }

window_position() {
    xdotool getwindowgeometry "$1" | awk '/Position/ {print $2}'
}
position_is() { [ "$(window_position "$1")" = "$2" ]; }

# Whether the window has the keyboard focus.
has_focus() { [ "$(xdotool getwindowfocus 2>/dev/null)" = "$1" ]; }

# ---- under a window manager, as it keeps the windows ------------------------

hex() { printf '0x%x' "$1"; }
# The program's windows, bottom to top.
stacking() { xprop -root _NET_CLIENT_LIST_STACKING 2>/dev/null | sed 's/.*#//; s/,/ /g'; }
# Whether window $1 lies above window $2.
is_above() { [[ " $(stacking) " == *" $(hex "$2") "*" $(hex "$1") "* ]]; }
transient_for() { xprop -id "$1" WM_TRANSIENT_FOR 2>/dev/null | grep -q "# $(hex "$2")\$"; }
active_is() { xprop -root _NET_ACTIVE_WINDOW 2>/dev/null | grep -q "# $(hex "$1")\$"; }

# A window's place and size on the screen, "X Y WIDTH HEIGHT", and its
# frame's edges, "LEFT RIGHT TOP BOTTOM" (none without a window manager).
placement() {
    xwininfo -id "$1" 2>/dev/null | awk '/Absolute upper-left X/ {x = $4} /Absolute upper-left Y/ {y = $4}
        /Width:/ {w = $2} /Height:/ {h = $2} END {print x, y, w, h}'
}
placed_at() { [ "$(placement "$1")" = "$2" ]; }
frame_extents() { xprop -id "$1" _NET_FRAME_EXTENTS 2>/dev/null | sed -n 's/.*= //; s/,//gp'; }

# Whether a window with its frame lies in the middle of the screen, to the
# pixel, once the window manager has framed it.
centred_with_frame() {
    local x y w h l r t b sw sh
    read -r x y w h < <(placement "$1")
    read -r l r t b < <(frame_extents "$1")
    [ -n "$b" ] || return 1
    read -r sw sh < <(xdotool getdisplaygeometry)
    local dx=$((2 * (x - l) + w + l + r - sw)) dy=$((2 * (y - t) + h + t + b - sh))
    [ "${dx#-}" -le 2 ] && [ "${dy#-}" -le 2 ]
}

# Waits until a window that opens in the middle of the screen lies there:
# under a window manager, it may move once it is framed.
wait_settled() {
    [ -z "${WM_PID:-}" ] || wait_until centred_with_frame "$1"
}

# Clicks at a point of a window, with real pointer events; the pauses only
# pace the events.
click_at() {
    local id="$1" x="$2" y="$3"
    xdotool mousemove --window "$id" "$x" "$y"
    sleep 0.15
    xdotool click 1
    sleep 0.2
}

# Waits for a message box, a window other than those given; prints its id.
wait_message() { wait_new_window "$@" || fail "no message box"; }

# Presses Return in the message box once it has the focus, and waits until it
# has closed.
close_box() {
    wait_until has_focus "$1" || fail "the message box never took the focus"
    xdotool key Return
    wait_closed "$1" || fail "the message box did not close"
}

# Waits for a message box over the windows given and closes it.
close_message() {
    local box
    box=$(wait_message "$@") || exit 1
    close_box "$box"
}

# Waits for a message box over the windows given (after the first argument)
# that reads TEXT to a screen reader: sets BOX to its id and MESSAGE_WORDS to
# all it reads.
wait_message_reading() {
    local text="$1"
    shift
    BOX=$(wait_new_window "$@") || fail "no message box: wanted '$text'"
    wait_until message_reads "$text" || fail "the message box does not read '$text': $MESSAGE_WORDS"
}
message_reads() {
    MESSAGE_WORDS=$(read_window Sumbly)
    grep -qF -- "$1" <<<"$MESSAGE_WORDS"
}

# The same, then closes the box with the keyboard.
expect_message() {
    wait_message_reading "$@"
    close_box "$BOX"
}

# ---- the program's steps -------------------------------------------------

# The practice window, opened from the main window $1; prints its id.
open_practice() {
    local drill
    click_at "$1" 376 108 # the practice crown
    drill=$(wait_window 792x573) && wait_settled "$drill" && echo "$drill"
}

# In the drill window: 开始, an answer typed into the answer box, 保存.
drill_start() { click_at "$1" 144 500; }
drill_answer() {
    click_at "$1" 656 255 # into the answer box
    xdotool type --delay 40 "$2"
    xdotool key Return
}
drill_save() { click_at "$1" 496 500; }

# The tips window, opened from the main window $1; prints its id.
open_tips_bag() {
    local tips
    click_at "$1" 376 452 # the tips bag's crown
    tips=$(wait_window 792x573) && wait_settled "$tips" && echo "$tips"
}

# In the tips window: "技巧添加" and a tip typed into the input; "保存技巧";
# "谢谢，再见", which closes it; "返回查看" first where a tip was added.
tips_type() {
    click_at "$1" 576 520 # 技巧添加
    click_at "$1" 244 162 # into the input
    xdotool type --delay 30 "$2"
}
tips_save() { click_at "$1" 380 384; }
tips_close() {
    click_at "$1" 704 520
    wait_closed "$1" || fail "the tips window did not close"
}
tips_leave() {
    click_at "$1" 604 384
    tips_close "$1"
}

# The tips file of the copied program folder, TIPS, and its bytes as they
# were before the test.
keep_tips_file() {
    TIPS="$WORK_DIR/sumbly/database/yd.qorv"
    [ -f "$TIPS" ] || fail "the program folder holds no database/yd.qorv"
    cp "$TIPS" "$WORK_DIR/yd.before"
}

# Whether the tips file holds its bytes from before, then each tip given as
# A1 EF, the text and CR LF; tells the ends of both where not. An old last
# line without its end gets one on the rewrite.
tips_file_holds() {
    local old="$WORK_DIR/yd.before" last
    {
        cat "$old"
        last=$(tail -c 1 "$old" | od -An -tx1 | tr -d ' ')
        if [ -s "$old" ] && [ "$last" != 0a ] && [ "$last" != 0d ]; then
            printf '\r\n'
        fi
        printf '\241\357%s\r\n' "$@"
    } >"$WORK_DIR/yd.expected"
    cmp -s "$WORK_DIR/yd.expected" "$TIPS" && return 0
    echo "expected end: $(tail -c 80 "$WORK_DIR/yd.expected" | od -An -c)" >&2
    echo "file end:     $(tail -c 80 "$TIPS" | od -An -c)" >&2
    return 1
}

wait_program_end() { wait_until program_ended; }
program_ended() { ! kill -0 "$PROGRAM_PID" 2>/dev/null; }

# Leaves by the main menu's bird and waits for the program to end well.
leave_program() {
    local status
    click_at "$1" 712 468
    wait_program_end || fail "the program did not end after the leave button"
    wait "$PROGRAM_PID"
    status=$?
    PROGRAM_PID=
    [ "$status" -eq 0 ] || fail "the program ended with status $status"
}
