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
. "$(dirname "$0")/xsession.sh"
private_bus "$@"
[ -x "${1:-}" ] || fail "usage: $0 PROGRAM gbk|latin1"
need_tools localedef dbus-send /usr/libexec/at-spi-bus-launcher pyatspi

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
*) fail "usage: $0 PROGRAM gbk|latin1" ;;
esac
FOLDER="$WORK_DIR/$NAME"
mv "$WORK_DIR/sumbly" "$FOLDER"
PROGRAM="$FOLDER/$(basename "$1")"
for folder in Lxdui Lxcuo jjdui jjcuo; do
    rm -f "$FOLDER/$folder"/*
done

start_x
start_accessibility_bus
start_program "${PROGRAM_ENV[@]}"
MAIN=$(wait_window 792x545) || fail "the main window did not show"

# ---- the tips bag: the starter tips, no error ------------------------------
click_at "$MAIN" 376 452
TIPSWIN=$(wait_window 792x573) || fail "the tips window did not open; the screen reads: $(read_window Sumbly)"
starter_tip_shows() { TIP=$(read_window 技巧囊 | grep -F "凑十法"); }
wait_until starter_tip_shows || fail "the tips bag shows no starter tip"
echo "tips bag: $(echo "$TIP" | head -1 | cut -f2)"
click_at "$TIPSWIN" 704 520 # 谢谢，再见
wait_closed "$TIPSWIN" || fail "the tips window did not close"

# ---- a practice save ---------------------------------------------------------
DRILL=$(open_practice "$MAIN") || fail "the practice window did not open"
drill_start "$DRILL"
drill_answer "$DRILL" 7
drill_save "$DRILL"
expect_message "保存完成！" "$MAIN" "$DRILL"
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
drill_save "$DRILL"
expect_message "无法写入文件 \"$WORK_DIR/$SHOWN_NAME/Lxcuo/" "$MAIN" "$DRILL"
echo "error: $(grep -F 无法 <<<"$MESSAGE_WORDS")"
! grep -qF "/proc/" <<<"$MESSAGE_WORDS" || fail "the error names the folder's handle: $MESSAGE_WORDS"

click_at "$DRILL" 664 500 # 离开
wait_closed "$DRILL" || fail "the practice window did not close"
leave_program "$MAIN"
echo "program folder ($2): ok"
