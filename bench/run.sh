#!/usr/bin/env bash
# What a child feels: each window's first open in a fresh Sumbly, from a real
# click on its crown to its first complete frame, set beside a floor program
# (plain Qt, no Sumbly code) whose window of the main window's size opens an
# empty modal dialog of the same size on a click, measured the same way in
# the same run. Everything runs under a private Xvfb with sound on (a private
# PulseAudio server whose only sink is a null sink), and is seen from outside
# (bench/clickprobe.c: XTest clicks, Damage events). A click holds the button
# down 80 ms, as a hand does; it is timed from the release, on which buttons
# act.
#
#   bench/run.sh [--quick] [BUILD_DIR]      (default: build/ beside bench/)
#
# Each round starts every process afresh:
#   - per window (practice; competition: its message box, then the drill
#     after Return; exam hall; tips bag): a Sumbly whose menu is drawn, a
#     pause as a child takes before the first click (CLICK_AFTER_MS), the
#     crown clicked; click to drawn, the program's CPU time meanwhile (/proc),
#     its resident memory with the window open; then WARM closes and reopens
#     in the same process ("warm");
#   - the exam hall goes on: 100 questions, range 10000, 综合, applied with
#     a click (click to drawn); the paper sat and handed in, every slot
#     answered "1" (a number divided by itself comes out right, a few in a
#     paper, the rest wrong: ticks and crosses); the first marking (click to
#     drawn: the last drawing before 150 ms of quiet), memory once marked;
#   - the floor, once per window size: the same steps with its dialog, and a
#     click in the dialog that draws it anew (the floor of apply and marking);
#   - the floor whose dialog holds the practice window's kinds and numbers of
#     controls in Qt's own widgets, built and drawn once before the click:
#     first open and memory, for reference (what plain Qt needs for them);
#   - the main window's start-up to its first complete frame at 100 % and at
#     200 % (QT_SCALE_FACTOR=2), and the floor's likewise; at 100 % the peak
#     of the resident memory 1.5 s after the start;
# and, apart from the rounds, IDLE_RUNS Sumblys and floors left alone for
# IDLE_SECONDS from 2 s after their start (their CPU time and the X
# server's), and TIPS_RUNS Sumblys whose tips file holds
# TIPS_LINES realistic tips (about 60 bytes a line, Chinese in GBK): the tips
# bag opened with a click, and the peak of the resident memory.
#
# Prints each figure's median over the rounds beside its floor's, their
# ratio, the target and whether it is met. Settings: RUNS (7), WARM (4),
# CLICK_AFTER_MS (1000), TIPS_LINES (1000000), TIPS_RUNS (3), IDLE_RUNS (3),
# IDLE_SECONDS (10). --quick: one round, one reopen, 20000 tips, shorter
# pauses: it checks that every step
# works and judges nothing. Exit status: 0 every target met (or --quick), 1 a target missed,
# 2 something could not be measured.
set -uo pipefail

QUICK=0
if [ "${1:-}" = --quick ]; then
    QUICK=1
    shift
fi
BENCH_DIR="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
BUILD_DIR="$(cd "${1:-$BENCH_DIR/../build}" 2>/dev/null && pwd)" || {
    echo "no build folder ${1:-$BENCH_DIR/../build}; build first: cmake -S . -B build && cmake --build build" >&2
    exit 2
}
if [ "$QUICK" = 1 ]; then
    RUNS=1 WARM=1 TIPS_RUNS=1 TIPS_LINES=20000 CLICK_AFTER_MS=200 SETTLE_MS=200 IDLE_RUNS=1 IDLE_SECONDS=1
fi
RUNS="${RUNS:-7}"
WARM="${WARM:-4}"
CLICK_AFTER_MS="${CLICK_AFTER_MS:-1000}"
TIPS_LINES="${TIPS_LINES:-1000000}"
TIPS_RUNS="${TIPS_RUNS:-3}"
IDLE_RUNS="${IDLE_RUNS:-3}"
IDLE_SECONDS="${IDLE_SECONDS:-10}"

PROBE="$BUILD_DIR/bench/sumbly_clickprobe"
FLOOR="$BUILD_DIR/bench/sumbly_floor"
TIPS_WRITER="$BUILD_DIR/bench/sumbly_tipsopen"
SUMBLY_FOLDER="$BUILD_DIR/sumbly"

# The end-to-end tests' X server, waits and clean-up; what cannot be
# measured fails with status 2.
. "$BENCH_DIR/../tests/e2e/xsession.sh"
# shellcheck disable=SC2034 # read by fail
FAIL_STATUS=2
trap 'exit 2' INT TERM
WORK_DIR="$(mktemp -d)"

[ -x "$PROBE" ] || fail "$PROBE is missing: it needs libxtst-dev and libxdamage-dev, then a rebuild"
[ -x "$FLOOR" ] || fail "$FLOOR is missing: build the project first"
[ -e "$BUILD_DIR/prerendered/drill-background-792x573@1x.ppm" ] || fail "the prerendered pictures are missing: build the project first"
[ -x "$TIPS_WRITER" ] || fail "$TIPS_WRITER is missing: build the project first"
[ -x "$SUMBLY_FOLDER/sumbly" ] || fail "$SUMBLY_FOLDER/sumbly is missing: build the project first"
[ -e "$SUMBLY_FOLDER/libsumbly_sound.so" ] || fail "the sound module is missing from $SUMBLY_FOLDER"
need_tools pulseaudio pactl

# Copies of the program folder, so that the benchmark never touches the real
# tips and records: one as built, one with the large tips file.
cp -a "$SUMBLY_FOLDER" "$WORK_DIR/sumbly"
SUMBLY="$WORK_DIR/sumbly/sumbly"
cp -a "$SUMBLY_FOLDER" "$WORK_DIR/sumbly-tips"
"$TIPS_WRITER" --write "$WORK_DIR/sumbly-tips/database/yd.qorv" --lines "$TIPS_LINES" >"$WORK_DIR/tipsfile.txt" ||
    fail "the tips file could not be written"
TIPS_SUMBLY="$WORK_DIR/sumbly-tips/sumbly"

# A private X server with a black root, large enough for the main window at
# 200 %; no window manager, so the programs' windows are the root's children.
start_x -br -screen 0 1800x1200x24
export QT_QPA_PLATFORM=xcb
export XDG_RUNTIME_DIR="$WORK_DIR/runtime" HOME="$WORK_DIR/home"
mkdir -m 700 "$XDG_RUNTIME_DIR" "$HOME"
unset QT_SCALE_FACTOR QT_SCREEN_SCALE_FACTORS QT_AUTO_SCREEN_SCALE_FACTOR QT_ENABLE_HIGHDPI_SCALING \
    QT_XCB_NO_MITSHM QT_NO_GLIB QT_DEBUG_PLUGINS QT_LOGGING_RULES QT_LINUX_ACCESSIBILITY_ALWAYS_ON

# Sound: a PulseAudio server of the benchmark's own, whose one sink plays
# into nothing, so that the program opens a real sound device and plays into
# it as on a desktop.
start_sound_server

# ---- steps ---------------------------------------------------------------

# The value of a key in a key=value line.
field() {
    local line="$1" key="$2" pair
    for pair in $line; do
        [ "${pair%%=*}" = "$key" ] && { echo "${pair#*=}"; return; }
    done
    echo nan
}

calc() { awk "BEGIN { $1 }"; }
# Of the last step: from the new window's map to its first complete frame.
paint_ms() { calc "printf \"%.1f\", $(field "$STEP" drawn_ms) - $(field "$STEP" map_ms)"; }

# Figures by name, each a list of values over the rounds.
declare -A FIGURES
record() { FIGURES[$1]+=" $2"; }

# Starts a program (VAR=VALUE words before it go to its environment alone)
# and waits until its window of SIZE is drawn: sets PID, MAIN and LAUNCH.
launch() {
    local size="$1" out="$WORK_DIR/launch.out"
    shift
    : >"$out"
    (cd / && exec "$PROBE" launch -s "$size" -o "$WORK_DIR/programs.log" -w 120000 -x "$XVFB_PID" -- env "$@") \
        >"$out" 2>>"$WORK_DIR/programs.log" &
    LAUNCHER=$!
    # The probe takes its program with it when it is stopped.
    STARTED_PIDS+=("$LAUNCHER")
    wait_until launched "$out" || fail "the program did not start: $*"
    LAUNCH=$(cat "$out")
    PID=$(field "$LAUNCH" pid)
    MAIN=$(field "$LAUNCH" window)
}
launched() {
    grep -q drawn_ms "$1" && return 0
    kill -0 "$LAUNCHER" 2>/dev/null || fail "the program did not start"
    return 1
}

# Ends the program that launch started.
finish() {
    kill "$PID" 2>/dev/null
    wait "$LAUNCHER" 2>/dev/null
}

# The probe's steps for the program; a failed step ends the benchmark.
probe() {
    local out
    out=$("$PROBE" "$1" -p "$PID" -x "$XVFB_PID" "${@:2}" 2>>"$WORK_DIR/programs.log") ||
        fail "step '$*' failed"
    echo "$out"
}
# Clicks, or presses a key, and waits for the new window: sets STEP and WINDOW.
open_by() {
    STEP=$(probe open "$@") || exit 2
    WINDOW=$(field "$STEP" window)
}
close_by() { probe close -W "$@" >/dev/null || exit 2; }
click() { xdotool mousemove --window "$1" "$2" "$3" click 1; }
pause_ms() { sleep "$(awk -v ms="$1" 'BEGIN { printf "%.3f", ms / 1000 }')"; }

# Waits until MS after the launched program's start.
pause_after_start() { pause_ms "$(calc "d = $1 - $(field "$LAUNCH" drawn_ms); printf \"%d\", (d > 0 ? d : 0)")"; }

# Resident memory of the program now and at its peak, in KiB.
rss_kb() { awk '/^VmRSS:/ { print $2 }' "/proc/$PID/status"; }
hwm_kb() { awk '/^VmHWM:/ { print $2 }' "/proc/$PID/status"; }
# The CPU time a process has used so far, in ms.
cpu_ms_of() {
    local stat
    stat=$(cat "/proc/$1/stat") || fail "process $1 has gone"
    # After the name in brackets the fields count from the state, the third.
    # shellcheck disable=SC2086 # split into its fields
    set -- ${stat##*) }
    echo $(((${12} + ${13}) * 1000 / $(getconf CLK_TCK)))
}
# Memory is read once the window has been left alone for this long.
SETTLE_MS="${SETTLE_MS:-500}"

# The crowns and what closes each window.
declare -A CROWN=([practice]="376,108" [competition]="200,260" [exam]="552,260" [tips]="376,452")
declare -A LEAVE=([practice]="664,500" [competition]="664,500" [exam]="749,540" [tips]="704,520")

# Opens the window of KIND from the main menu: records "$1/$2 ..." figures
# under the prefix given; sets WINDOW.
open_kind() {
    local kind="$1" prefix="$2" crown="${CROWN[$1]}"
    open_by -c "$MAIN,$crown"
    if [ "$kind" = competition ]; then
        record "$prefix/box" "$(field "$STEP" drawn_ms)"
        record "$prefix/box_cpu" "$(field "$STEP" cpu_ms)"
        SIZE[box]=$(field "$STEP" size)
        open_by -k Return
        record "$prefix/drill" "$(field "$STEP" drawn_ms)"
        record "$prefix/drill_cpu" "$(field "$STEP" cpu_ms)"
        record "$prefix/drill_paint" "$(paint_ms)"
    else
        record "$prefix" "$(field "$STEP" drawn_ms)"
        record "$prefix/cpu" "$(field "$STEP" cpu_ms)"
        record "$prefix/xcpu" "$(field "$STEP" xcpu_ms)"
        record "$prefix/paint" "$(paint_ms)"
    fi
    SIZE[$kind]=$(field "$STEP" size)
}
close_kind() {
    local leave="${LEAVE[$1]}"
    close_by "$WINDOW" -c "$WINDOW,$leave"
}

# The exam hall, open: 100 questions at range 10000 of all four kinds,
# applied; the paper sat and handed in; the first marking.
sit_exam() {
    local exam="$WINDOW" k page fill step box
    for point in 172,392 407,390 515,301; do # 100 题, 10000, 综合
        click "$exam" "${point%,*}" "${point#*,}"
    done
    step=$(probe update -W "$exam" -c "$exam,534,380") || exit 2 # 设置
    record exam/apply "$(field "$step" drawn_ms)"
    record exam/apply_cpu "$(field "$step" cpu_ms)"
    click "$exam" 749 352 # 考试
    pause_ms 500
    # Every slot of both pages answered "1"; the pages switch with 下一页.
    for page in 1 2; do
        fill=()
        for k in $(seq 0 49); do
            fill+=(mousemove --window "$exam" $((164 + 232 * (k % 3))) $((52 + 24 * (k / 3))) click 1 key 1)
        done
        xdotool "${fill[@]}"
        [ "$page" = 1 ] && click "$exam" 180 517 && xdotool type bench # the name
        click "$exam" 626 508
        pause_ms 300
    done
    open_by -c "$exam,749,288" # 交卷: a box asks for the marking
    box="$WINDOW"
    close_by "$box" -k Return
    WINDOW="$exam"
    step=$(probe update -W "$exam" -c "$exam,749,224") || exit 2 # 判卷
    record exam/marking "$(field "$step" drawn_ms)"
    record exam/marking_cpu "$(field "$step" cpu_ms)"
    pause_ms "$SETTLE_MS"
    record exam/rss_marked "$(rss_kb)"
}

# One fresh Sumbly for a window: first open, memory, the exam's steps, then
# the warm reopens.
sumbly_round() {
    local kind="$1" i
    launch 792x545 "$SUMBLY"
    pause_ms "$CLICK_AFTER_MS"
    open_kind "$kind" "$kind/first"
    pause_ms "$SETTLE_MS"
    record "$kind/rss" "$(rss_kb)"
    [ "$kind" = exam ] && sit_exam
    close_kind "$kind"
    for i in $(seq 1 "$WARM"); do
        pause_ms 300
        open_kind "$kind" "$kind/warm$i"
        close_kind "$kind"
    done
    finish
}

# One fresh floor with a dialog of SIZE: the same steps.
floor_round() {
    local size="$1" i step
    launch 792x545 "$FLOOR" --dialog "$size"
    pause_ms "$CLICK_AFTER_MS"
    open_by -c "$MAIN,396,272"
    record "floor/$size/first" "$(field "$STEP" drawn_ms)"
    record "floor/$size/first/cpu" "$(field "$STEP" cpu_ms)"
    record "floor/$size/first/xcpu" "$(field "$STEP" xcpu_ms)"
    record "floor/$size/first/paint" "$(paint_ms)"
    pause_ms "$SETTLE_MS"
    record "floor/$size/rss" "$(rss_kb)"
    record "floor/$size/hwm" "$(hwm_kb)"
    step=$(probe update -W "$WINDOW" -c "$WINDOW,$((${size%x*} / 2)),$((${size#*x} / 2))") || exit 2
    record "floor/$size/update" "$(field "$step" drawn_ms)"
    record "floor/$size/update/cpu" "$(field "$step" cpu_ms)"
    close_by "$WINDOW" -k Escape
    for i in $(seq 1 "$WARM"); do
        pause_ms 300
        open_by -c "$MAIN,396,272"
        record "floor/$size/warm$i" "$(field "$STEP" drawn_ms)"
        close_by "$WINDOW" -k Escape
    done
    finish
}

# The floor again, its dialog holding the practice window's kinds and
# numbers of controls in Qt's own widgets, built and drawn once before the
# click: what plain Qt needs to open such a window.
CONTROLS_PICTURE="$BUILD_DIR/prerendered/drill-background-792x573@1x.ppm"
controls_round() {
    local size="$1"
    launch 792x545 "$FLOOR" --dialog "$size" --controls "$CONTROLS_PICTURE"
    pause_ms "$CLICK_AFTER_MS"
    open_by -c "$MAIN,396,272"
    record controls/first "$(field "$STEP" drawn_ms)"
    record controls/first/cpu "$(field "$STEP" cpu_ms)"
    record controls/first/paint "$(paint_ms)"
    pause_ms "$SETTLE_MS"
    record controls/rss "$(rss_kb)"
    finish
}

# Start-up to the main window's first complete frame, at a scale.
startup_round() {
    local who="$1" scale="$2" program size=792x545
    [ "$scale" = 2 ] && size=1584x1090
    if [ "$who" = sumbly ]; then program=("$SUMBLY"); else program=("$FLOOR"); fi
    launch "$size" QT_SCALE_FACTOR="$scale" "${program[@]}"
    record "$who/startup$scale" "$(field "$LAUNCH" drawn_ms)"
    if [ "$scale" = 1 ]; then
        # The peak of the start-up, once the menu has settled.
        pause_after_start 1500
        record "$who/startup_hwm" "$(hwm_kb)"
    fi
    finish
}

# Left alone from 2 s after its start: the program's and the X server's CPU
# time, as a share of one core.
idle_round() {
    local who="$1" program cpu xcpu
    if [ "$who" = sumbly ]; then program=("$SUMBLY"); else program=("$FLOOR"); fi
    launch 792x545 "${program[@]}"
    pause_after_start 2000
    cpu=$(cpu_ms_of "$PID") xcpu=$(cpu_ms_of "$XVFB_PID")
    pause_ms "$((IDLE_SECONDS * 1000))"
    record "$who/idle" "$(calc "printf \"%.2f\", ($(cpu_ms_of "$PID") - $cpu) / ($IDLE_SECONDS * 10)")"
    record "$who/xidle" "$(calc "printf \"%.2f\", ($(cpu_ms_of "$XVFB_PID") - $xcpu) / ($IDLE_SECONDS * 10)")"
    finish
}

# The tips bag on the large tips file.
tips_file_round() {
    launch 792x545 "$TIPS_SUMBLY"
    pause_ms "$CLICK_AFTER_MS"
    open_by -c "$MAIN,${CROWN[tips]}" -w 600000
    record tipsfile/open "$(field "$STEP" drawn_ms)"
    pause_ms "$SETTLE_MS"
    record tipsfile/hwm "$(hwm_kb)"
    record tipsfile/rss "$(rss_kb)"
    finish
}

# ---- the run ---------------------------------------------------------------

declare -A SIZE
echo "Sumbly benchmark: what a child feels. $(nproc) cores, Xvfb $DISPLAY 1800x1200x24, no window manager,"
echo "sound on a PulseAudio null sink; $RUNS rounds of fresh processes, $WARM warm reopens each, the first"
echo "click ${CLICK_AFTER_MS} ms after the menu is drawn; tips file: $(cat "$WORK_DIR/tipsfile.txt")"
echo "programs: $SUMBLY"
echo "          $FLOOR"

# Warm-up: the first start of each fills the file caches; not counted.
if [ "$QUICK" = 0 ]; then
    launch 792x545 "$SUMBLY" && finish
    launch 792x545 "$FLOOR" && finish
fi
# Each round's programs, in turns, so that a slow spell of the machine
# falls on both.
for round in $(seq 1 "$RUNS"); do
    printf 'round %d/%d:' "$round" "$RUNS"
    for kind in practice competition exam tips; do
        printf ' %s' "$kind"
        sumbly_round "$kind"
    done
    # A floor for each size of window the rounds opened.
    for size in $(printf '%s\n' "${SIZE[@]}" | sort -u); do
        printf ' floor-%s' "$size"
        floor_round "$size"
    done
    printf ' controls-%s' "${SIZE[practice]}"
    controls_round "${SIZE[practice]}"
    for scale in 1 2; do
        printf ' start-up@%s' "$scale"
        startup_round sumbly "$scale"
        startup_round floor "$scale"
    done
    echo
done
for round in $(seq 1 "$IDLE_RUNS"); do
    echo "left alone $round/$IDLE_RUNS"
    idle_round sumbly
    idle_round floor
done
for round in $(seq 1 "$TIPS_RUNS"); do
    echo "tips file $round/$TIPS_RUNS"
    tips_file_round
done
SOUNDS=$(grep -c 'Created input' "$WORK_DIR/pulse.log")
echo "sound: $SOUNDS sounds played into the null sink"
[ "$SOUNDS" -gt 0 ] || fail "no sound reached the sound server: the figures would be without sound"
echo

# ---- the table -----------------------------------------------------------

median() {
    printf '%s\n' "$@" | sort -g | awk 'NF { v[++n] = $1 } END {
        if (n == 0) { print "nan"; exit }
        if (n % 2) printf "%.1f\n", v[(n + 1) / 2]; else printf "%.1f\n", (v[n / 2] + v[n / 2 + 1]) / 2 }'
}
# The median of a figure, or of several together (the warm reopens).
med() {
    local name values=""
    for name in "$@"; do values+=" ${FIGURES[$name]:-}"; done
    # shellcheck disable=SC2086 # a list of numbers
    median $values
}
# The median of a figure's warm reopens: NAME/warmN, with a SUFFIX after.
warm() {
    local i names=()
    for i in $(seq 1 "$WARM"); do names+=("$1/warm$i${2:-}"); done
    med "${names[@]}"
}
mib() { calc "printf \"%.1f\", $1 / 1024"; }

MISSED=0
row() { printf '%-44s %9s %9s %8s   %-22s %s\n' "$@"; }
# A figure, its floor and their ratio; TARGET is a ratio the figure may not
# pass ("" for none).
ratio_row() {
    local label="$1" value="$2" floor="$3" target="${4:-}" ratio verdict=""
    ratio=$(calc "printf \"%.2f\", $value / $floor")
    if [ -n "$target" ]; then
        if calc "exit !($value <= $target * $floor)"; then verdict=met; else verdict=MISSED MISSED=1; fi
        target="<= $target x floor"
    fi
    row "$label" "$value" "$floor" "${ratio}x" "$target" "$verdict"
}
# A figure with a fixed limit, beside the floor's.
limit_row() {
    local label="$1" value="$2" floor="$3" limit="$4" verdict
    if calc "exit !($value < $limit)"; then verdict=met; else verdict=MISSED MISSED=1; fi
    row "$label" "$value" "$floor" "$(calc "printf \"%.2fx\", $value / $floor")" "< $limit" "$verdict"
}
# Memory: a figure in MiB against the floor's plus a margin.
memory_row() {
    local label="$1" value_kb="$2" floor_kb="$3" margin="$4" verdict
    if calc "exit !($value_kb <= $floor_kb + $margin * 1024)"; then verdict=met; else verdict=MISSED MISSED=1; fi
    row "$label" "$(mib "$value_kb")" "$(mib "$floor_kb")" "$(calc "printf \"%.2fx\", $value_kb / $floor_kb")" \
        "<= floor + $margin MiB" "$verdict (+$(mib "($value_kb - $floor_kb)") MiB)"
}

echo "medians of $RUNS rounds; the floor is the plain Qt program's empty dialog of the same size, opened the same way"
row "" sumbly floor ratio target result
DRILL="${SIZE[practice]}" BOX="${SIZE[box]}" COMPETITION="${SIZE[competition]}" EXAM="${SIZE[exam]}"
TIPS="${SIZE[tips]}"
echo "first open, click to first complete frame (ms):"
ratio_row "  practice" "$(med practice/first)" "$(med "floor/$DRILL/first")" 1.2
ratio_row "  competition: its message box" "$(med competition/first/box)" "$(med "floor/$BOX/first")" 1.2
ratio_row "  competition: the drill, Return to drawn" "$(med competition/first/drill)" "$(med "floor/$COMPETITION/first")" 1.2
ratio_row "  exam hall" "$(med exam/first)" "$(med "floor/$EXAM/first")" 1.2
ratio_row "  tips bag" "$(med tips/first)" "$(med "floor/$TIPS/first")" 1.2
echo "  of which from the window's map to its first complete frame (ms):"
ratio_row "    practice" "$(med practice/first/paint)" "$(med "floor/$DRILL/first/paint")"
ratio_row "    competition: the drill" "$(med competition/first/drill_paint)" "$(med "floor/$COMPETITION/first/paint")"
ratio_row "    exam hall" "$(med exam/first/paint)" "$(med "floor/$EXAM/first/paint")"
ratio_row "    tips bag" "$(med tips/first/paint)" "$(med "floor/$TIPS/first/paint")"
echo "  beside plain Qt: the floor's dialog holding the practice window's controls, drawn once ahead:"
ratio_row "    that dialog, click to drawn" "$(med controls/first)" "$(med "floor/$DRILL/first")"
ratio_row "    practice (floor: that dialog)" "$(med practice/first)" "$(med controls/first)"
ratio_row "    that dialog, its CPU time" "$(med controls/first/cpu)" "$(med "floor/$DRILL/first/cpu")"
echo "first open, CPU time of the program meanwhile (ms, /proc):"
ratio_row "  practice" "$(med practice/first/cpu)" "$(med "floor/$DRILL/first/cpu")"
ratio_row "  competition: its message box" "$(med competition/first/box_cpu)" "$(med "floor/$BOX/first/cpu")"
ratio_row "  competition: the drill" "$(med competition/first/drill_cpu)" "$(med "floor/$COMPETITION/first/cpu")"
ratio_row "  exam hall" "$(med exam/first/cpu)" "$(med "floor/$EXAM/first/cpu")"
ratio_row "  tips bag" "$(med tips/first/cpu)" "$(med "floor/$TIPS/first/cpu")"
echo "  the X server's CPU time meanwhile (ms):"
ratio_row "    practice" "$(med practice/first/xcpu)" "$(med "floor/$DRILL/first/xcpu")"
ratio_row "    exam hall" "$(med exam/first/xcpu)" "$(med "floor/$EXAM/first/xcpu")"
ratio_row "    tips bag" "$(med tips/first/xcpu)" "$(med "floor/$TIPS/first/xcpu")"
echo "warm: reopened in the same process, click to first complete frame (ms):"
ratio_row "  practice, warm" "$(warm practice)" "$(warm "floor/$DRILL")"
ratio_row "  competition: its message box, warm" "$(warm competition /box)" \
    "$(warm "floor/$BOX")"
ratio_row "  competition: the drill, warm" "$(warm competition /drill)" \
    "$(warm "floor/$COMPETITION")"
ratio_row "  exam hall, warm" "$(warm exam)" "$(warm "floor/$EXAM")"
ratio_row "  tips bag, warm" "$(warm tips)" "$(warm "floor/$TIPS")"
echo "the exam, click to drawn (ms; floor: a click that draws the empty dialog anew):"
limit_row "  first apply, 100 questions of all kinds" "$(med exam/apply)" "$(med "floor/$EXAM/update")" 16
limit_row "  first marking of the full paper" "$(med exam/marking)" "$(med "floor/$EXAM/update")" 16
ratio_row "  CPU time of the first apply" "$(med exam/apply_cpu)" "$(med "floor/$EXAM/update/cpu")"
ratio_row "  CPU time of the first marking" "$(med exam/marking_cpu)" "$(med "floor/$EXAM/update/cpu")"
echo "start-up to the main window's first complete frame (ms; floor: its empty window):"
ratio_row "  at 100 %" "$(med sumbly/startup1)" "$(med floor/startup1)" 2
ratio_row "  at 200 %" "$(med sumbly/startup2)" "$(med floor/startup2)"
ratio_row "  200 % (floor: Sumbly at 100 %)" "$(med sumbly/startup2)" "$(med sumbly/startup1)" 1.5
ratio_row "  the floor at 200 % (floor: at 100 %)" "$(med floor/startup2)" "$(med floor/startup1)"
memory_row "  peak resident memory 1.5 s after the start" "$(med sumbly/startup_hwm)" "$(med floor/startup_hwm)" 30
echo "left alone from 2 s after the start, $IDLE_RUNS runs of $IDLE_SECONDS s (% of one core; floor: its empty window):"
IDLE=$(med sumbly/idle)
if calc "exit !($IDLE < 1)"; then IDLE_VERDICT=met; else IDLE_VERDICT=MISSED MISSED=1; fi
row "  the program" "$IDLE" "$(med floor/idle)" "" "< 1" "$IDLE_VERDICT"
row "  the X server meanwhile" "$(med sumbly/xidle)" "$(med floor/xidle)" "" "" ""
echo "resident memory with the window open (MiB; floor: its dialog open):"
memory_row "  practice" "$(med practice/rss)" "$(med "floor/$DRILL/rss")" 15
memory_row "  competition" "$(med competition/rss)" "$(med "floor/$COMPETITION/rss")" 15
memory_row "  exam hall" "$(med exam/rss)" "$(med "floor/$EXAM/rss")" 15
memory_row "  exam hall, the paper marked" "$(med exam/rss_marked)" "$(med "floor/$EXAM/rss")" 15
memory_row "  tips bag" "$(med tips/rss)" "$(med "floor/$TIPS/rss")" 15
row "  floor with the practice window's controls" "$(mib "$(med controls/rss)")" \
    "$(mib "$(med "floor/$DRILL/rss")")" "$(calc "printf \"%.2fx\", $(med controls/rss) / $(med "floor/$DRILL/rss")")" "" \
    "(+$(mib "($(med controls/rss) - $(med "floor/$DRILL/rss"))") MiB)"
echo "the tips file, $TIPS_LINES realistic lines, $TIPS_RUNS runs (floor: its dialog open):"
ratio_row "  tips bag opened, click to drawn (ms)" "$(med tipsfile/open)" "$(med "floor/$TIPS/first")"
limit_row "  peak resident memory (MiB)" "$(mib "$(med tipsfile/hwm)")" "$(mib "$(med "floor/$TIPS/hwm")")" 200
row "  resident memory, open (MiB)" "$(mib "$(med tipsfile/rss)")" "$(mib "$(med "floor/$TIPS/rss")")" \
    "$(calc "printf \"%.2fx\", $(med tipsfile/rss) / $(med "floor/$TIPS/rss")")" "" ""
echo
if [ "$QUICK" = 1 ]; then
    echo "quick run: every step worked; too few runs to judge the targets"
    exit 0
fi
if [ "$MISSED" = 0 ]; then
    echo "every target met"
    exit 0
fi
echo "a target missed"
exit 1
