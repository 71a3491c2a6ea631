# Shared by the end-to-end tests: a private X server and the program in it.
# Source it, then call start_x and start_program PROGRAM.

e2e_fail() {
    echo "FAIL: $*" >&2
    exit 1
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

start_x() {
    # Xvfb picks a free display itself and writes its number once it listens.
    local ready number attempt
    for attempt in 1 2 3 4 5 6 7 8 9 10; do
        ready=$(mktemp -u)
        mkfifo "$ready"
        Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$ready" >/dev/null 2>&1 &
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
        sleep 0.5
    done
    e2e_fail "no X server could be started"
}

stop_all() {
    [ -n "${PROGRAM_PID:-}" ] && kill "$PROGRAM_PID" 2>/dev/null
    # The server's shutdown ends before the next test starts one.
    [ -n "${XVFB_PID:-}" ] && kill "$XVFB_PID" 2>/dev/null && wait "$XVFB_PID" 2>/dev/null
    [ -n "${WORK_DIR:-}" ] && rm -rf "$WORK_DIR"
    return 0
}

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
}

# Waits for a visible window of the given size; prints its id.
wait_window() {
    local size="$1" id geometry
    for _ in $(seq 1 100); do
        for id in $(xdotool search --onlyvisible --pid "$PROGRAM_PID" 2>/dev/null); do
            geometry=$(xdotool getwindowgeometry "$id" 2>/dev/null | awk '/Geometry/ {print $2}')
            if [ "$geometry" = "$size" ]; then
                echo "$id"
                return 0
            fi
        done
        sleep 0.1
    done
    return 1
}

# Waits for a new visible window of the program other than those given; prints its id.
wait_new_window() {
    local id known
    for _ in $(seq 1 50); do
        for id in $(xdotool search --onlyvisible --pid "$PROGRAM_PID" 2>/dev/null); do
            known=0
            for k in "$@"; do [ "$id" = "$k" ] && known=1; done
            if [ "$known" = 0 ]; then
                echo "$id"
                return 0
            fi
        done
        sleep 0.1
    done
    return 1
}

# Waits until a window of the program no longer shows.
wait_closed() {
    for _ in $(seq 1 50); do
        xdotool search --onlyvisible --pid "$PROGRAM_PID" 2>/dev/null | grep -qx "$1" || return 0
        sleep 0.1
    done
    return 1
}

window_position() {
    xdotool getwindowgeometry "$1" | awk '/Position/ {print $2}'
}

# Clicks at a point of a window, with real pointer events.
click_at() {
    local id="$1" x="$2" y="$3"
    xdotool mousemove --window "$id" "$x" "$y"
    sleep 0.15
    xdotool click 1
    sleep 0.2
}

wait_program_end() {
    for _ in $(seq 1 50); do
        kill -0 "$PROGRAM_PID" 2>/dev/null || return 0
        sleep 0.1
    done
    return 1
}

# Leaves by the main menu's bird and waits for the program to end well;
# otherwise fails with LEAVE_PROBLEM telling what went wrong.
leave_program() {
    local status
    click_at "$1" 712 468
    if ! wait_program_end; then
        LEAVE_PROBLEM="the program did not end after the leave button"
        return 1
    fi
    wait "$PROGRAM_PID"
    status=$?
    PROGRAM_PID=
    if [ "$status" -ne 0 ]; then
        LEAVE_PROBLEM="the program ended with status $status"
        return 1
    fi
}
