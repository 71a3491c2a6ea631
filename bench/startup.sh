#!/usr/bin/env bash
# Start-up benchmark: Sumbly's main window against an empty Qt window of the
# same size (the floor), both under a private Xvfb.
#
#   bench/startup.sh [BUILD_DIR]          (default: build/ beside bench/)
#
# For each program it prints the median of several runs of
#   - the time from the process start to its first drawn 792x545 window,
#   - the peak resident memory (VmHWM) 1.5 s after the start,
#   - the CPU time used from 2 s to 12 s after the start, idling (the main
#     window animates its dog), as a share of one core,
# and whether Sumbly meets its targets: first drawn window within 2x the
# floor's time, peak memory within 30 MiB of the floor's, idle CPU under 1%.
#
# Runs can be changed with STARTUP_RUNS (default 7), IDLE_RUNS (3) and
# IDLE_SECONDS (10). Exit status: 0 all targets met, 1 a target missed,
# 2 nothing could be measured.
set -uo pipefail

BENCH_DIR="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
BUILD_DIR="$(cd "${1:-$BENCH_DIR/../build}" 2>/dev/null && pwd)" || {
    echo "no build folder ${1:-$BENCH_DIR/../build}; build first: cmake -S . -B build && cmake --build build" >&2
    exit 2
}
STARTUP_RUNS="${STARTUP_RUNS:-7}"
IDLE_RUNS="${IDLE_RUNS:-3}"
IDLE_SECONDS="${IDLE_SECONDS:-10}"

PROBE="$BUILD_DIR/bench/sumbly_firstpaint"
FLOOR="$BUILD_DIR/bench/sumbly_floor"
SUMBLY_FOLDER="$BUILD_DIR/sumbly"
SIZE=792x545

die() {
    echo "startup.sh: $*" >&2
    exit 2
}

[ -x "$FLOOR" ] || die "$FLOOR is missing: build the project first"
[ -x "$PROBE" ] || die "$PROBE is missing: it needs libx11-dev (apt-get install libx11-dev), then rebuild"
[ -x "$SUMBLY_FOLDER/sumbly" ] || die "$SUMBLY_FOLDER/sumbly is missing: build the project first"
command -v Xvfb >/dev/null || die "Xvfb is missing (apt-get install xvfb)"

# The end-to-end tests' X server and clean-up; what cannot be measured
# fails with status 2.
. "$BENCH_DIR/../tests/e2e/xsession.sh"
FAIL_STATUS=2
trap 'exit 2' INT TERM
WORK_DIR="$(mktemp -d)"

# A copy of the program folder, so the benchmark never touches the real tips
# and records.
cp -a "$SUMBLY_FOLDER" "$WORK_DIR/sumbly"
SUMBLY="$WORK_DIR/sumbly/sumbly"

# A private X server, kept as it is between runs. A black root shows where
# a window is not drawn yet.
start_x -br
export QT_QPA_PLATFORM=xcb
export XDG_RUNTIME_DIR="$WORK_DIR/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"
unset QT_SCALE_FACTOR QT_SCREEN_SCALE_FACTORS QT_AUTO_SCREEN_SCALE_FACTOR QT_ENABLE_HIGHDPI_SCALING \
    QT_QUICK_BACKEND QT_XCB_GL_INTEGRATION QT_DEBUG_PLUGINS QT_LOGGING_RULES

# One measured run: prints the probe's key=value line.
measure() {
    local program="$1"
    shift
    (cd / && exec "$PROBE" -s "$SIZE" "$@" -- "$program") 2>>"$WORK_DIR/programs.log"
}

# The value of a key in a key=value line.
field() {
    local line="$1" key="$2" pair
    for pair in $line; do
        [ "${pair%%=*}" = "$key" ] && { echo "${pair#*=}"; return; }
    done
    echo nan
}

median() {
    printf '%s\n' "$@" | sort -g | awk '{ v[NR] = $1 } END {
        if (NR == 0) { print "nan"; exit }
        if (NR % 2) print v[(NR + 1) / 2]; else printf "%.2f\n", (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

declare -a floor_paint floor_map floor_settle floor_hwm sumbly_paint sumbly_map sumbly_settle sumbly_hwm
declare -a floor_idle sumbly_idle floor_xidle sumbly_xidle

echo "Sumbly start-up benchmark: $(nproc) cores, Xvfb $DISPLAY 1024x768x24, window $SIZE"
echo "programs: $SUMBLY"
echo "          $FLOOR"
echo

# Warm-up: the first run of each fills the file caches; it is not counted.
measure "$FLOOR" -m 0 >/dev/null || die "the floor did not start (see below)"$'\n'"$(tail -5 "$WORK_DIR/programs.log")"
measure "$SUMBLY" -m 0 >/dev/null || die "Sumbly did not start"$'\n'"$(tail -5 "$WORK_DIR/programs.log")"

echo "start-up runs (ms to map / first drawn / picture settled, peak KiB):"
for i in $(seq 1 "$STARTUP_RUNS"); do
    for who in floor sumbly; do
        if [ "$who" = floor ]; then program="$FLOOR"; else program="$SUMBLY"; fi
        line=$(measure "$program" -m 1500) || die "run $i of $who failed"$'\n'"$(tail -5 "$WORK_DIR/programs.log")"
        eval "${who}_map+=(\"$(field "$line" map_ms)\")"
        eval "${who}_paint+=(\"$(field "$line" paint_ms)\")"
        eval "${who}_settle+=(\"$(field "$line" settle_ms)\")"
        eval "${who}_hwm+=(\"$(field "$line" vmhwm_kb)\")"
        printf '  %d %-6s %7s / %7s / %7s  %7s\n' "$i" "$who" "$(field "$line" map_ms)" \
            "$(field "$line" paint_ms)" "$(field "$line" settle_ms)" "$(field "$line" vmhwm_kb)"
    done
done

idle_from=2000
idle_to=$((idle_from + IDLE_SECONDS * 1000))
echo "idle runs (% of one core from $((idle_from / 1000)) s to $((idle_to / 1000)) s; program / X server):"
for i in $(seq 1 "$IDLE_RUNS"); do
    for who in floor sumbly; do
        if [ "$who" = floor ]; then program="$FLOOR"; else program="$SUMBLY"; fi
        line=$(measure "$program" -c "$idle_from,$idle_to" -x "$XVFB_PID") ||
            die "idle run $i of $who failed"$'\n'"$(tail -5 "$WORK_DIR/programs.log")"
        eval "${who}_idle+=(\"$(field "$line" idle_cpu_pct)\")"
        eval "${who}_xidle+=(\"$(field "$line" other_cpu_pct)\")"
        printf '  %d %-6s %6s / %6s\n' "$i" "$who" "$(field "$line" idle_cpu_pct)" "$(field "$line" other_cpu_pct)"
    done
done
echo

f_map=$(median "${floor_map[@]}");       s_map=$(median "${sumbly_map[@]}")
f_paint=$(median "${floor_paint[@]}");   s_paint=$(median "${sumbly_paint[@]}")
f_settle=$(median "${floor_settle[@]}"); s_settle=$(median "${sumbly_settle[@]}")
f_hwm=$(median "${floor_hwm[@]}");       s_hwm=$(median "${sumbly_hwm[@]}")
f_idle=$(median "${floor_idle[@]}");     s_idle=$(median "${sumbly_idle[@]}")
f_xidle=$(median "${floor_xidle[@]}");   s_xidle=$(median "${sumbly_xidle[@]}")

verdict() { awk -v ok="$1" 'BEGIN { print (ok ? "PASS" : "FAIL") }'; }
paint_ok=$(awk -v s="$s_paint" -v f="$f_paint" 'BEGIN { print (s <= 2 * f) }')
hwm_ok=$(awk -v s="$s_hwm" -v f="$f_hwm" 'BEGIN { print (s - f <= 30 * 1024) }')
idle_ok=$(awk -v s="$s_idle" 'BEGIN { print (s < 1) }')

row() { printf '%-34s %10s %10s   %-26s %s\n' "$@"; }
echo "medians: $STARTUP_RUNS start-up runs, $IDLE_RUNS idle runs of $IDLE_SECONDS s"
row "" floor sumbly target result
row "first drawn window (ms)" "$f_paint" "$s_paint" \
    "<= 2 x floor = $(awk -v f="$f_paint" 'BEGIN { printf "%.1f", 2 * f }')" "$(verdict "$paint_ok")"
row "  window mapped (ms)" "$f_map" "$s_map" "" ""
row "  picture settled (ms)" "$f_settle" "$s_settle" "" ""
row "peak memory, VmHWM (MiB)" "$(awk -v k="$f_hwm" 'BEGIN { printf "%.1f", k / 1024 }')" \
    "$(awk -v k="$s_hwm" 'BEGIN { printf "%.1f", k / 1024 }')" \
    "<= floor + 30 = $(awk -v k="$f_hwm" 'BEGIN { printf "%.1f", k / 1024 + 30 }')" "$(verdict "$hwm_ok")"
row "idle CPU, % of one core" "$f_idle" "$s_idle" "< 1" "$(verdict "$idle_ok")"
row "  X server meanwhile (%)" "$f_xidle" "$s_xidle" "" ""

[ "$paint_ok" = 1 ] && [ "$hwm_ok" = 1 ] && [ "$idle_ok" = 1 ]
exit $(( $? ? 1 : 0 ))
