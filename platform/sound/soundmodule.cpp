// The sound module: plays WAV files on the desktop's PulseAudio server (or
// PipeWire's, which speaks its protocol). The program loads it once its menu
// is drawn; without it the program is silent.
//
// All talk with the server, and the reading of the files, happens on the
// module's own thread, libpulse's threaded main loop. The window thread only
// leaves its request there and wakes that thread: it never waits for the
// server, whether slow, missing or gone.
//
// Each sound plays on a stream of its own, opened when it starts and closed
// once it has played out, so that an idle program holds no stream and the
// server can let the sound card sleep. A new sound closes the stream of the
// one playing, which stops it at once: the stream asks the server for no more
// than a few tens of milliseconds of buffer. Without a server the sounds are
// silent; the next sound tries to connect again.
#include "platform/wavfile.h"

#include <QFile>
#include <QStringList>

#include <pulse/pulseaudio.h>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <sys/eventfd.h>
#include <unistd.h>
#include <vector>

namespace {

using platform::WavSound;
using Sound = std::shared_ptr<const WavSound>;
using Clock = std::chrono::steady_clock;

// The buffer a stream asks the server for: what is in it when a new sound
// stops the stream is lost, so it stays short.
constexpr pa_usec_t StreamBuffer = 40 * PA_USEC_PER_MSEC;
// A sound that waited this long for the server to answer is left out.
constexpr auto LateSound = std::chrono::seconds(1);
// How long the end of the program waits for the module's thread.
constexpr auto ShutdownWait = std::chrono::seconds(1);

class Player {
public:
    Player();
    // Only once its thread has ended (finish).
    ~Player();
    Player(const Player &) = delete;
    Player &operator=(const Player &) = delete;

    // Has the module's thread close the stream and the connection, and end;
    // tells whether it has. One held up in a system call (a server's name
    // being looked up) is left to end with the program.
    bool finish();

    // From the window thread: requests for the module's thread.
    void prepare(std::vector<std::string> paths);
    void play(std::string path);

private:
    void wake();

    // On the module's thread, with the main loop's lock held.
    static void onWake(pa_mainloop_api *, pa_io_event *, int, pa_io_event_flags_t, void *self);
    void handleRequests();
    void shutDown();
    void connect();
    void dropContext();
    void start(const std::string &path, Sound sound);
    void stopPlaying();
    void fill(std::size_t bytes);
    static void onContextState(pa_context *context, void *self);
    static void onStreamState(pa_stream *stream, void *self);
    static void onWritable(pa_stream *stream, std::size_t bytes, void *self);
    static void onDrained(pa_stream *stream, int success, void *self);
    static void onClosingStreamState(pa_stream *stream, void *);
    static void closeStream(pa_stream *stream);

    // Shared between the threads, under mutex_.
    std::mutex mutex_;
    std::condition_variable stoppedChanged_;
    std::vector<std::string> toPrepare_;
    std::optional<std::string> toPlay_;
    bool quit_ = false;
    bool stopped_ = false;

    // Set up before the module's thread starts.
    int wakeFd_ = -1;
    pa_threaded_mainloop *loop_ = nullptr;
    pa_io_event *wakeEvent_ = nullptr;

    // The module's thread's own.
    pa_context *context_ = nullptr;
    std::map<std::string, Sound> prepared_;
    // The sound to start once the server has answered.
    std::string waitingPath_;
    Sound waiting_;
    Clock::time_point waitingSince_;
    struct Playing {
        pa_stream *stream = nullptr;
        Sound sound;
        std::size_t written = 0;
        pa_operation *drain = nullptr;
    } playing_;
};

Player::Player()
{
    wakeFd_ = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    loop_ = pa_threaded_mainloop_new();
    if (wakeFd_ < 0 || !loop_)
        return;
    pa_mainloop_api *api = pa_threaded_mainloop_get_api(loop_);
    wakeEvent_ = api->io_new(api, wakeFd_, PA_IO_EVENT_INPUT, onWake, this);
    pa_threaded_mainloop_set_name(loop_, "sumbly-sound");
    if (!wakeEvent_ || pa_threaded_mainloop_start(loop_) < 0) {
        if (wakeEvent_)
            api->io_free(wakeEvent_);
        wakeEvent_ = nullptr;
    }
}

bool Player::finish()
{
    if (!wakeEvent_)
        return true;
    std::unique_lock lock(mutex_);
    quit_ = true;
    wake();
    return stoppedChanged_.wait_for(lock, ShutdownWait, [this] { return stopped_; });
}

Player::~Player()
{
    if (loop_) {
        pa_threaded_mainloop_stop(loop_);
        pa_threaded_mainloop_free(loop_);
    }
    if (wakeFd_ >= 0)
        ::close(wakeFd_);
}

void Player::prepare(std::vector<std::string> paths)
{
    if (!wakeEvent_)
        return;
    std::lock_guard lock(mutex_);
    toPrepare_.insert(toPrepare_.end(), paths.begin(), paths.end());
    wake();
}

void Player::play(std::string path)
{
    if (!wakeEvent_)
        return;
    std::lock_guard lock(mutex_);
    toPlay_ = std::move(path); // one sound at a time: the last asked for
    wake();
}

void Player::wake()
{
    const std::uint64_t one = 1;
    [[maybe_unused]] const ssize_t written = ::write(wakeFd_, &one, sizeof one);
}

void Player::onWake(pa_mainloop_api *, pa_io_event *, int, pa_io_event_flags_t, void *self)
{
    static_cast<Player *>(self)->handleRequests();
}

void Player::handleRequests()
{
    std::uint64_t count;
    [[maybe_unused]] const ssize_t got = ::read(wakeFd_, &count, sizeof count);
    std::vector<std::string> toPrepare;
    std::optional<std::string> toPlay;
    {
        std::lock_guard lock(mutex_);
        if (quit_) {
            shutDown();
            stopped_ = true;
            stoppedChanged_.notify_all();
            return;
        }
        toPrepare.swap(toPrepare_);
        toPlay.swap(toPlay_);
    }
    for (const std::string &path : toPrepare) {
        if (prepared_.contains(path))
            continue;
        if (std::optional<WavSound> sound = platform::ReadWav(path))
            prepared_.emplace(path, std::make_shared<const WavSound>(std::move(*sound)));
    }
    if (!toPrepare.empty())
        connect();
    if (toPlay) {
        Sound sound;
        if (const auto found = prepared_.find(*toPlay); found != prepared_.end())
            sound = found->second;
        else if (std::optional<WavSound> read = platform::ReadWav(*toPlay))
            sound = std::make_shared<const WavSound>(std::move(*read));
        start(*toPlay, std::move(sound)); // a file that is no sound still stops the last one
    }
}

void Player::shutDown()
{
    stopPlaying();
    dropContext();
    pa_mainloop_api *api = pa_threaded_mainloop_get_api(loop_);
    api->io_free(wakeEvent_);
    api->quit(api, 0);
}

void Player::connect()
{
    if (context_)
        return;
    pa_proplist *properties = pa_proplist_new();
    pa_proplist_sets(properties, PA_PROP_APPLICATION_NAME, "Sumbly");
    context_ = pa_context_new_with_proplist(pa_threaded_mainloop_get_api(loop_), "Sumbly", properties);
    pa_proplist_free(properties);
    if (!context_)
        return;
    pa_context_set_state_callback(context_, onContextState, this);
    // No server of our own: a desktop without one stays silent.
    if (pa_context_connect(context_, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0)
        dropContext();
}

void Player::dropContext()
{
    waiting_.reset();
    if (!context_)
        return;
    stopPlaying();
    pa_context *context = std::exchange(context_, nullptr);
    pa_context_set_state_callback(context, nullptr, nullptr);
    pa_context_disconnect(context);
    pa_context_unref(context);
}

void Player::onContextState(pa_context *context, void *self)
{
    auto *player = static_cast<Player *>(self);
    switch (pa_context_get_state(context)) {
    case PA_CONTEXT_READY:
        if (player->waiting_ && Clock::now() - player->waitingSince_ < LateSound)
            player->start(player->waitingPath_, player->waiting_);
        player->waiting_.reset();
        break;
    case PA_CONTEXT_FAILED:
    case PA_CONTEXT_TERMINATED:
        // No server, or it went away: the next sound connects anew.
        player->dropContext();
        break;
    default:
        break;
    }
}

void Player::start(const std::string &path, Sound sound)
{
    stopPlaying();
    waiting_.reset();
    if (!sound)
        return;
    if (!context_ || pa_context_get_state(context_) != PA_CONTEXT_READY) {
        waitingPath_ = path;
        waiting_ = std::move(sound);
        waitingSince_ = Clock::now();
        connect();
        return;
    }
    pa_sample_format_t sampleFormat = PA_SAMPLE_S16LE;
    switch (sound->sample) {
    case WavSound::Sample::Unsigned8:
        sampleFormat = PA_SAMPLE_U8;
        break;
    case WavSound::Sample::Signed16:
        sampleFormat = PA_SAMPLE_S16LE;
        break;
    case WavSound::Sample::Signed24:
        sampleFormat = PA_SAMPLE_S24LE;
        break;
    case WavSound::Sample::Signed32:
        sampleFormat = PA_SAMPLE_S32LE;
        break;
    case WavSound::Sample::Float32:
        sampleFormat = PA_SAMPLE_FLOAT32LE;
        break;
    }
    pa_channel_map channels;
    if (!pa_channel_map_init_extend(&channels, static_cast<unsigned>(sound->channels), PA_CHANNEL_MAP_WAVEEX))
        return;
    // The sound's own format: the server converts it for its device.
    pa_format_info *format = pa_format_info_new();
    format->encoding = PA_ENCODING_PCM;
    pa_format_info_set_sample_format(format, sampleFormat);
    pa_format_info_set_rate(format, static_cast<int>(sound->rate));
    pa_format_info_set_channels(format, sound->channels);
    pa_format_info_set_channel_map(format, &channels);

    // Named after its file for the server's lists.
    const std::string name = path.substr(path.rfind('/') + 1);
    pa_stream *stream = pa_stream_new_extended(context_, name.c_str(), &format, 1, nullptr);
    pa_format_info_free(format);
    if (!stream)
        return;
    playing_.stream = stream;
    playing_.sound = std::move(sound);
    pa_stream_set_state_callback(stream, onStreamState, this);
    pa_stream_set_write_callback(stream, onWritable, this);
    // A short buffer, so that a new sound cuts this one off at once.
    const std::uint64_t bufferFrames = std::uint64_t(playing_.sound->rate) * StreamBuffer / PA_USEC_PER_SEC;
    pa_buffer_attr buffer;
    buffer.maxlength = static_cast<std::uint32_t>(-1);
    buffer.tlength = static_cast<std::uint32_t>(bufferFrames * std::uint64_t(playing_.sound->frameBytes()));
    buffer.prebuf = static_cast<std::uint32_t>(-1);
    buffer.minreq = static_cast<std::uint32_t>(-1);
    buffer.fragsize = static_cast<std::uint32_t>(-1);
    if (pa_stream_connect_playback(stream, nullptr, &buffer, PA_STREAM_ADJUST_LATENCY, nullptr, nullptr) < 0)
        stopPlaying();
}

void Player::fill(std::size_t bytes)
{
    const std::vector<unsigned char> &frames = playing_.sound->frames;
    std::size_t count = std::min(bytes, frames.size() - playing_.written);
    count -= count % static_cast<std::size_t>(playing_.sound->frameBytes());
    if (count > 0) {
        if (pa_stream_write(playing_.stream, frames.data() + playing_.written, count, nullptr, 0, PA_SEEK_RELATIVE) <
            0) {
            stopPlaying();
            return;
        }
        playing_.written += count;
    }
    // All written: the stream closes once it has played out.
    if (playing_.written == frames.size() && !playing_.drain)
        playing_.drain = pa_stream_drain(playing_.stream, onDrained, this);
}

void Player::onStreamState(pa_stream *stream, void *self)
{
    auto *player = static_cast<Player *>(self);
    const pa_stream_state_t state = pa_stream_get_state(stream);
    if (stream == player->playing_.stream && (state == PA_STREAM_FAILED || state == PA_STREAM_TERMINATED))
        player->stopPlaying();
}

void Player::onWritable(pa_stream *stream, std::size_t bytes, void *self)
{
    auto *player = static_cast<Player *>(self);
    if (stream == player->playing_.stream)
        player->fill(bytes);
}

void Player::onDrained(pa_stream *stream, int, void *self)
{
    auto *player = static_cast<Player *>(self);
    if (stream != player->playing_.stream)
        return;
    pa_operation_unref(std::exchange(player->playing_.drain, nullptr));
    player->stopPlaying();
}

void Player::stopPlaying()
{
    if (!playing_.stream)
        return;
    if (playing_.drain) {
        pa_operation_cancel(playing_.drain);
        pa_operation_unref(playing_.drain);
    }
    closeStream(playing_.stream);
    playing_ = {};
}

// Closes a stream that is ours no more; one still being created is closed
// once the server has made it.
void Player::closeStream(pa_stream *stream)
{
    pa_stream_set_write_callback(stream, nullptr, nullptr);
    pa_stream_set_state_callback(stream, onClosingStreamState, nullptr);
    onClosingStreamState(stream, nullptr);
}

void Player::onClosingStreamState(pa_stream *stream, void *)
{
    switch (pa_stream_get_state(stream)) {
    case PA_STREAM_CREATING:
        break;
    case PA_STREAM_READY:
        // Dropped by the server at once; the state turns to terminated when it answers.
        pa_stream_disconnect(stream);
        break;
    default:
        pa_stream_set_state_callback(stream, nullptr, nullptr);
        pa_stream_unref(stream);
        break;
    }
}

// Made with the first request; it ends with the program, or when the module
// is unloaded.
Player &ThePlayer()
{
    static const struct Holder {
        Player *player = new Player;
        ~Holder()
        {
            if (player->finish())
                delete player;
        }
    } holder;
    return *holder.player;
}

std::string FileName(const QString &path)
{
    return QFile::encodeName(path).toStdString();
}

} // namespace

// Reads the sounds and connects to the sound server ahead, on the module's
// thread, so that the first sound starts as quickly as the others.
extern "C" Q_DECL_EXPORT void sumbly_prepare_sounds(const QStringList &paths)
{
    std::vector<std::string> files;
    for (const QString &path : paths)
        files.push_back(FileName(path));
    ThePlayer().prepare(std::move(files));
}

// Returns at once; nothing ever waits for a sound's end.
extern "C" Q_DECL_EXPORT void sumbly_play_sound(const QString &path)
{
    ThePlayer().play(FileName(path));
}
