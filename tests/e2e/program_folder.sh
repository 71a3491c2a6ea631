#!/usr/bin/env bash
# End to end under Xvfb, read back as a screen reader reads the windows: the
# program run from a folder whose name is not UTF-8. The tips bag shows the
# starter tips, a practice save lands in the folder's Lxdui and Lxcuo, the
# sounds' module is found, and a save that fails names the real folder.
#
# Usage: program_folder.sh PROGRAM CASE   (the sumbly executable in its program folder)
#   CASE gbk:    the folder 口算 in GBK bytes, under the locale zh_CN.GBK
#   CASE latin1: the folder café in Latin-1 bytes, under C.UTF-8
set -u
# A session bus of our own, with the accessibility bus on it.
if [ -z "${SUMBLY_E2E_BUS:-}" ]; then
    exec env SUMBLY_E2E_BUS=1 dbus-run-session -- "$0" "$@"
fi
. "$(dirname "$0")/xsession.sh"
[ -x "${1:-}" ] || e2e_fail "usage: $0 PROGRAM gbk|latin1"
READER="$(dirname "$0")/screen_reader.py"
for tool in Xvfb xdotool localedef /usr/libexec/at-spi-bus-launcher; do
    command -v "$tool" >/dev/null || e2e_fail "$tool is missing"
done
/usr/bin/python3 -c 'import pyatspi' 2>/dev/null || e2e_fail "python3-pyatspi is missing"
trap 'stop_all; [ -n "${BUS_PID:-}" ] && kill "$BUS_PID" 2>/dev/null' EXIT

fail() {
    if [ -s "$WORK_DIR/program.log" ]; then
        echo "--- program output:" >&2
        tail -n 20 "$WORK_DIR/program.log" >&2
    fi
    e2e_fail "$*"
}

copy_program_folder "$1"
case "${2:-}" in
gbk)
    NAME=$(printf '\277\332\313\343') # 口算
    SHOWN_NAME="口算"
    # The locale, made for this test alone.
    LOCALES="$WORK_DIR/locales"
    mkdir -p "$LOCALES"
    localedef -i zh_CN -f GBK "$LOCALES/zh_CN.GBK" >/dev/null 2>&1
    [ -f "$LOCALES/zh_CN.GBK/LC_CTYPE" ] || fail "the locale zh_CN.GBK cannot be made"
    PROGRAM_ENV=(LOCPATH="$LOCALES" LC_ALL=zh_CN.GBK)
    ;;
latin1)
    NAME=$(printf 'caf\351')
    SHOWN_NAME="caf�" # no byte of UTF-8 is é alone
    PROGRAM_ENV=(LC_ALL=C.UTF-8)
    ;;
*) e2e_fail "usage: $0 PROGRAM gbk|latin1" ;;
esac
FOLDER="$WORK_DIR/$NAME"
mv "$WORK_DIR/sumbly" "$FOLDER"
PROGRAM="$FOLDER/$(basename "$1")"
for folder in Lxdui Lxcuo jjdui jjcuo; do
    rm -f "$FOLDER/$folder"/*
done

# What a screen reader reads in a window: "role<TAB>name" lines.
read_window() { /usr/bin/python3 "$READER" "$1" 2>/dev/null; }

# Waits for a message box over the window; prints what it reads and closes
# it with the keyboard.
read_message() {
    local box words=""
    box=$(wait_new_window "$MAIN" "$1") || fail "no message box"
    for _ in $(seq 1 30); do
        words=$(read_window Sumbly) && [ -n "$words" ] && break
        sleep 0.1
    done
    xdotool key Return
    wait_closed "$box" || fail "the message box did not close"
    echo "$words"
}

start_x
/usr/libexec/at-spi-bus-launcher --launch-immediately >/dev/null 2>&1 &
BUS_PID=$!
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
start_program "${PROGRAM_ENV[@]}"
MAIN=$(wait_window 792x545) || fail "the main window did not show"

# ---- the tips bag: the starter tips, no error ------------------------------
click_at "$MAIN" 376 452
TIPSWIN=$(wait_window 792x573) || fail "the tips window did not open; the screen reads: $(read_window Sumbly)"
tip=""
for _ in $(seq 1 30); do
    tip=$(read_window 技巧囊 | grep -F "凑十法") && break
    sleep 0.1
done
[ -n "$tip" ] || fail "the tips bag shows no starter tip"
echo "tips bag: $(echo "$tip" | head -1 | cut -f2)"
click_at "$TIPSWIN" 704 520 # 谢谢，再见
wait_closed "$TIPSWIN" || fail "the tips window did not close"

# ---- a practice save ---------------------------------------------------------
click_at "$MAIN" 376 108 # the practice crown
DRILL=$(wait_window 792x573) || fail "the practice window did not open"
sleep 0.3
click_at "$DRILL" 144 500 # 开始
click_at "$DRILL" 656 255 # into the answer box
xdotool type --delay 40 "7"
xdotool key Return
click_at "$DRILL" 496 500 # 保存
words=$(read_message "$DRILL")
echo "$words" | grep -qF "保存完成！" || fail "the save did not end with 保存完成！: $words"
lines=0
for folder in Lxdui Lxcuo; do
    file=$(ls "$FOLDER/$folder"/*.txt 2>/dev/null | head -1)
    [ -n "$file" ] || fail "no record file in the program folder's $folder"
    lines=$((lines + $(tr -cd '\n' <"$file" | wc -c)))
done
[ "$lines" = 1 ] || fail "the records hold $lines lines, not 1"
echo "practice saved in the program folder"
# The answer played a sound: the module from beside the program is loaded.
LC_ALL=C grep -qF "$FOLDER/libsumbly_sound.so" "/proc/$PROGRAM_PID/maps" ||
    fail "the sound module was not loaded from the program folder"

# ---- a save that fails names the real folder ---------------------------------
rm -rf "$FOLDER/Lxcuo"
click_at "$DRILL" 496 500 # 保存
words=$(read_message "$DRILL")
echo "error: $(echo "$words" | grep -F 无法)"
echo "$words" | grep -qF "无法写入文件 \"$WORK_DIR/$SHOWN_NAME/Lxcuo/" ||
    fail "the error does not name the folder $WORK_DIR/$SHOWN_NAME/Lxcuo: $words"
! echo "$words" | grep -qF "/proc/" || fail "the error names the folder's handle: $words"

click_at "$DRILL" 664 500 # 离开
wait_closed "$DRILL" || fail "the practice window did not close"
leave_program "$MAIN" || fail "$LEAVE_PROBLEM"
echo "program folder ($2): ok"
