#!/usr/bin/env bash
# End to end with a sound server: a private PulseAudio server whose one sink
# plays into nothing, heard from its monitor. The program's sounds are
# replaced by long and short ones, each a steady sample value of its own, so
# that what the sink plays tells which sound plays, and whether two play at
# once. Seen from the server: the program connects once its menu is drawn; a
# crown's sound plays; an answer's sound, from a file that came after the
# program read the others ahead, stops it; a sound that has played out leaves
# no stream playing; with the server killed the program goes on silent, and a
# later sound plays on a server started anew; the program leaves at once,
# with status 0, while a sound plays.
#
# Usage: sound.sh PROGRAM   (the sumbly executable in its program folder)
set -u
. "$(dirname "$0")/xsession.sh"
[ -x "${1:-}" ] || fail "usage: $0 PROGRAM"
need_tools pulseaudio pactl parec od awk python3

copy_program_folder "$1"
export XDG_RUNTIME_DIR="$WORK_DIR/runtime" HOME="$WORK_DIR/home"
mkdir -m 700 "$XDG_RUNTIME_DIR" "$HOME"

# A WAV file of one sample value throughout: NAME SECONDS RATE CHANNELS BITS VALUE.
write_sound() {
    python3 - "$WORK_DIR/sumbly/Sound/$1" "${@:2}" <<'EOF' || fail "$1 could not be written"
import struct, sys, wave
path, seconds = sys.argv[1], float(sys.argv[2])
rate, channels, bits, value = map(int, sys.argv[3:])
frame = (struct.pack('<B', value) if bits == 8 else struct.pack('<h', value)) * channels
with wave.open(path, 'wb') as out:
    out.setnchannels(channels)
    out.setsampwidth(bits // 8)
    out.setframerate(rate)
    out.writeframes(frame * int(seconds * rate))
EOF
}
# The crowns of practice, exam and tips: two minutes at 8000.
write_sound tishi.WAV 120 8000 1 16 8000
# An answer, right or wrong: five seconds at 2000, written once the program
# has read the others ahead, so that it reads these when they play.
rm -f "$WORK_DIR/sumbly/Sound/dui.wav" "$WORK_DIR/sumbly/Sound/cuo.wav"
# The competition's crown: two minutes of 8-bit stereo, 104 - 128 = -24, at -6144.
write_sound jingsai.wav 120 11025 2 8 104

# The lowest and highest sample the sink plays over a tenth of a second, in
# its own format; the first 20 ms, where the recording rings as it starts,
# left out.
sink_levels() {
    parec -d sumbly.monitor --raw --format=s16le --channels=2 --rate=44100 --latency-msec=20 2>/dev/null |
        head -c 21168 | od -An -v -td2 -w2 |
        awk 'NR == 1765 { low = high = $1 } NR > 1765 { if ($1 < low) low = $1; if ($1 > high) high = $1 }
            END { print low, high }'
}
# Whether the sink plays the level given and nothing else.
sink_plays() {
    local low high
    read -r low high < <(sink_levels)
    [ -n "$high" ] && [ "$low" -ge $(($1 - 300)) ] && [ "$high" -le $(($1 + 300)) ]
}
playing_streams() { pactl list sink-inputs 2>/dev/null | grep -c 'Corked: no'; }
no_streams() { [ -z "$(pactl list sink-inputs short 2>/dev/null)" ]; }
program_connected() { pactl list clients 2>/dev/null | grep -q 'application.process.binary = "sumbly"'; }
fail_details() {
    echo "the sink plays $(sink_levels); its streams:"
    pactl list sink-inputs 2>/dev/null | grep -E 'Sink Input|media.name|Corked'
}

start_x
start_sound_server
start_program
MAIN=$(wait_window 792x545) || fail "the main window did not show"
wait_until program_connected || fail "the program did not connect to the sound server once its menu was drawn"
write_sound dui.wav 5 22050 1 16 2000
write_sound cuo.wav 5 22050 1 16 2000

# A crown's sound plays.
click_at "$MAIN" 376 108 # the practice crown
DRILL=$(wait_window 792x573) || fail "the practice window did not open"
wait_until sink_plays 8000 || fail "the practice crown's sound does not play"

# An answer's sound stops the crown's, which had two minutes to go; once it
# has played out, the sink is silent and no stream of the program plays.
drill_start "$DRILL"
drill_answer "$DRILL" 7
wait_until sink_plays 2000 || fail "the answer's sound does not play alone"
wait_until sink_plays 0 || fail "the answer's sound did not end"
wait_until test "$(playing_streams)" = 0 || fail "a stream plays on after the sound has ended"
click_at "$DRILL" 664 500 # 离开
wait_closed "$DRILL" || fail "the practice window did not close"

# The server killed: the exam hall's crown finds none, and the program goes
# on, silent.
kill -KILL "$SOUND_SERVER_PID"
{ wait "$SOUND_SERVER_PID"; } 2>/dev/null
click_at "$MAIN" 552 260 # the exam hall's crown
EXAM=$(wait_new_window "$MAIN") || fail "the exam window did not open without a sound server"
click_at "$EXAM" 749 540 # 退出
wait_closed "$EXAM" || fail "the exam window did not close"

# A server again: the tips bag's crown plays on it.
start_sound_server
TIPS=$(open_tips_bag "$MAIN") || fail "the tips window did not open"
wait_until sink_plays 8000 || fail "no sound on the new sound server"
tips_close "$TIPS"

# The competition's sound stops the tips bag's; the program leaves while it
# plays (with more than the wait's limit to go), ending well, and its stream
# with it.
click_at "$MAIN" 200 260 # the competition's crown
BOX=$(wait_message "$MAIN") || exit 1
wait_until sink_plays -6144 || fail "the competition's sound does not play alone"
close_box "$BOX"
DRILL=$(wait_window 792x573) || fail "the competition window did not open"
click_at "$DRILL" 664 500 # 离开
wait_closed "$DRILL" || fail "the competition window did not close"
sink_plays -6144 || fail "the competition's sound ended early"
leave_program "$MAIN"
wait_until no_streams || fail "the program's stream outlived it"
echo "sound: ok"
