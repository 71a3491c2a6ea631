#!/usr/bin/env bash
# End to end under Xvfb, read as a screen reader reads the windows (AT-SPI):
# the main menu is a frame and the practice window a dialog, each named by
# its title; their pictures are images; a picture on show is visible and
# showing, a hidden one (the dog's frames but the one on show, the runner's
# frames, the operator signs but the question's) is neither.
#
# Usage: screen_reader_states.sh PROGRAM   (the sumbly executable in its program folder)
set -u
. "$(dirname "$0")/xsession.sh"
private_bus "$@"
[ -x "${1:-}" ] || fail "usage: $0 PROGRAM"
need_tools dbus-send /usr/libexec/at-spi-bus-launcher pyatspi

# A failure tells the last reading too.
READING=""
fail_details() {
    if [ -n "$READING" ]; then
        echo "--- last reading:"
        printf '%s\n' "$READING"
    fi
}

# Reads the window titled $1 into READING until the awk program $2 accepts
# it (exits 0); "role<TAB>name<TAB>states<TAB>place" lines.
reading_accepted() {
    READING=$(read_window --states "$1")
    [ -n "$READING" ] && awk -F'\t' "$2" <<<"$READING"
}
read_until() { wait_until reading_accepted "$@"; }

# The pictures of a reading: "states<TAB>place" lines.
pictures() { awk -F'\t' '$1 == "image" { print $3 "\t" $4 }' <<<"$READING"; }
showing_at() { pictures | awk -F'\t' -v place="$1" '$1 == "visible,showing" && $2 == place' | wc -l; }
hidden() { pictures | awk -F'\t' '$1 == "-" && $2 == "-"' | wc -l; }

copy_program_folder "$1"
start_x
# The program looks for the accessibility bus once, as it starts.
start_accessibility_bus
start_program
MAIN=$(wait_window 792x545) || fail "the main window did not show"

# The menu: a frame; the background, the drag area and the dog's six frames
# are images. The dog runs all the while, so a reading may catch it between
# two frames, or a frame between its states and its place; one that sees a
# single frame on show and five wholly hidden is waited for.
read_until Sumbly 'NR == 1 && $1 == "frame" && $2 == "Sumbly" { window = 1 }
                   $1 == "image" && $3 == "visible,showing" && $4 ~ /,41,41$/ { dogs++ }
                   $1 == "image" && $3 == "-" && $4 == "-" { hidden++ }
                   END { exit !(window && dogs == 1 && hidden == 5) }' ||
    fail "the main menu does not read as a frame named Sumbly with one dog frame on show and five hidden"
[ "$(pictures | wc -l)" = 8 ] || fail "the main menu has $(pictures | wc -l) images, not 8"
[ "$(showing_at 0,0,792,545)" = 1 ] || fail "the menu's background is not an image on show"
[ "$(showing_at 288,192,177,177)" = 1 ] || fail "the drag area is not an image on show"
[ "$(hidden)" = 5 ] || fail "$(hidden) of the dog's frames read as hidden, not 5"
echo "main menu: a frame, 8 images, one dog frame on show"

DRILL=$(open_practice "$MAIN") || fail "the practice window did not open"

# The practice window before its start: a dialog whose one picture on show
# is its background; the runner's frames, the sign and the operators are hidden.
read_until 口算练习篇 'NR == 1 && $1 == "dialog" && $2 == "口算练习篇" { window = 1 }
                       END { exit !window }' ||
    fail "the practice window does not read as a dialog named 口算练习篇"
[ "$(pictures | wc -l)" = 14 ] || fail "the practice window has $(pictures | wc -l) images, not 14"
[ "$(showing_at 0,0,792,573)" = 1 ] || fail "the practice window's background is not an image on show"
[ "$(hidden)" = 13 ] || fail "$(hidden) of its other 13 pictures read as hidden"
echo "practice window: a dialog, 14 images, the background alone on show"

# Started: the equals sign and the operator of the question show, the
# other three operators and the runner stay hidden.
click_at "$DRILL" 144 500 # 开始
read_until 口算练习篇 '$1 == "image" && $3 == "visible,showing" && $4 == "496,240,36,36" { shown = 1 }
                       END { exit !shown }' ||
    fail "the equals sign did not show after the start"
[ "$(showing_at 264,240,36,36)" = 1 ] || fail "not exactly one operator sign is on show"
[ "$(hidden)" = 11 ] || fail "$(hidden) pictures read as hidden after the start, not 11"
echo "practice started: the equals sign and one operator on show"

click_at "$DRILL" 664 500 # 离开
wait_closed "$DRILL" || fail "the practice window did not close"
leave_program "$MAIN"
echo "screen reader states: ok"
