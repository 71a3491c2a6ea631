// WAV files as the sound module reads them: the usual PCM variants, chunks
// in any order, and files that are cut short, lie about their sizes or hold
// something else, which are no sound or as much of one as is really there.
#include "platform/wavfile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <sys/stat.h>

using platform::ParseWav;
using platform::ReadWav;
using platform::WavSound;
using Sample = WavSound::Sample;

namespace {

// Two bytes, low byte first, as RIFF stores its numbers; 22050 (0x5622) gives 0x22 then 0x56.
std::string le16(std::uint16_t value)
{
    return {static_cast<char>(value & 0xff), static_cast<char>(value >> 8)};
}

std::string le32(std::uint32_t value)
{
    // The low half first, then the high one: 44100 (0xAC44) gives 44 AC 00 00.
    return le16(static_cast<std::uint16_t>(value & 0xffff)) + le16(static_cast<std::uint16_t>(value >> 16));
}

// A chunk, padded to an even size; its header tells declared bytes where given.
std::string chunk(const std::string &id, const std::string &body, std::int64_t declared = -1)
{
    // A negative declared size stands for the body's real length; any other value is written as
    // given, so a header can claim 100000 bytes over a 200-byte body.
    const auto size = static_cast<std::uint32_t>(declared < 0 ? static_cast<std::int64_t>(body.size()) : declared);
    // The pad byte depends on the body only, so a 3-byte body takes 4 + 4 + 3 + 1 = 12 bytes
    // whatever size the header declares.
    return id + le32(size) + body + (body.size() % 2 ? std::string(1, '\0') : std::string());
}

std::string fmtBody(std::uint16_t tag, std::uint16_t channels, std::uint32_t rate, std::uint16_t bits,
                    std::int32_t blockAlign = -1)
{
    // Without a given block align it is channels times bytes per sample, with bits rounded up to
    // whole bytes: 24-bit stereo gives 2 × 3 = 6, 12-bit mono gives 2.
    const auto align = static_cast<std::uint16_t>(blockAlign < 0 ? channels * ((bits + 7) / 8) : blockAlign);
    // The 16-byte body: tag, channels, rate, bytes per second (rate × align, 44100 for 16-bit mono
    // at 22050), align, bits.
    return le16(tag) + le16(channels) + le32(rate) + le32(rate * align) + le16(align) + le16(bits);
}

std::string fmt(std::uint16_t tag, std::uint16_t channels, std::uint32_t rate, std::uint16_t bits,
                std::int32_t blockAlign = -1)
{
    return chunk("fmt ", fmtBody(tag, channels, rate, bits, blockAlign));
}

// The extensible format with the sub-format of the given number.
std::string extensible(std::uint16_t subFormat, std::uint16_t channels, std::uint32_t rate, std::uint16_t bits)
{
    const std::string guidTail("\x00\x00\x00\x00\x10\x00\x80\x00\x00\xaa\x00\x38\x9b\x71", 14);
    // After the 16-byte body come an extension size of 22, valid bits equal to the container bits,
    // a mask picked by channel count, the sub-format number and the 14 fixed bytes, which makes a
    // 40-byte body.
    return chunk("fmt ", fmtBody(0xfffe, channels, rate, bits) + le16(22) + le16(bits) + le32(channels == 2 ? 3 : 4) +
                             le16(subFormat) + guidTail);
}

std::string riff(const std::string &chunks)
{
    // The RIFF size counts "WAVE" and the chunks but not its own 8 header bytes: 16-bit mono with
    // 200 data bytes gives 4 + 24 + 208 = 236.
    return "RIFF" + le32(static_cast<std::uint32_t>(4 + chunks.size())) + "WAVE" + chunks;
}

// Bytes 0, 1, 2 ... as sample data.
std::string ramp(std::size_t count)
{
    std::string bytes(count, '\0');
    for (std::size_t i = 0; i < count; ++i)
        bytes[i] = static_cast<char>(i * 7 + 1);
    return bytes;
}

std::string frames(const WavSound &sound)
{
    // The frames as a string, so comparisons print the bytes on failure.
    return {sound.frames.begin(), sound.frames.end()};
}

// 200 bytes is a whole number of frames for every format of 1, 2, 4 or 8 bytes per frame; 24-bit
// stereo uses 18 bytes because its frames are 6.
const std::string Data = ramp(200);
// The 24-byte format chunk most cases share.
const std::string Mono16 = fmt(1, 1, 22050, 16);

} // namespace

TEST(WavFile, TheUsualPcmVariantsAndChunkLayouts)
{
    // Each case gives the bytes, the sample kind, channel count and rate expected, and the frame
    // bytes that must come out.
    const struct {
        const char *what;
        std::string bytes;
        Sample sample;
        int channels;
        std::uint32_t rate;
        std::string frames;
    } cases[] = {
        {"16-bit mono, as the program's sounds", riff(Mono16 + chunk("data", Data)), Sample::Signed16, 1, 22050, Data},
        {"8-bit stereo", riff(fmt(1, 2, 8000, 8) + chunk("data", Data)), Sample::Unsigned8, 2, 8000, Data},
        {"8-bit mono, odd data padded", riff(fmt(1, 1, 11025, 8) + chunk("data", ramp(3)) + chunk("LIST", "x")),
         Sample::Unsigned8, 1, 11025, ramp(3)},
        {"24-bit stereo", riff(fmt(1, 2, 48000, 24) + chunk("data", ramp(18))), Sample::Signed24, 2, 48000, ramp(18)},
        {"32-bit", riff(fmt(1, 1, 44100, 32) + chunk("data", Data)), Sample::Signed32, 1, 44100, Data},
        {"12-bit samples in 16", riff(fmt(1, 1, 22050, 12) + chunk("data", Data)), Sample::Signed16, 1, 22050, Data},
        {"32-bit float", riff(fmt(3, 2, 44100, 32) + chunk("data", Data)), Sample::Float32, 2, 44100, Data},
        {"extensible PCM", riff(extensible(1, 2, 44100, 16) + chunk("data", Data)), Sample::Signed16, 2, 44100, Data},
        {"extensible float", riff(extensible(3, 1, 96000, 32) + chunk("data", Data)), Sample::Float32, 1, 96000, Data},
        {"format chunk of 18 bytes", riff(chunk("fmt ", fmtBody(1, 1, 22050, 16) + le16(0)) + chunk("data", Data)),
         Sample::Signed16, 1, 22050, Data},
        {"data before the format", riff(chunk("data", Data) + Mono16), Sample::Signed16, 1, 22050, Data},
        {"other chunks around, one of odd size",
         riff(chunk("LIST", "INFOabc") + Mono16 + chunk("fact", le32(100)) + chunk("data", Data) + chunk("id3 ", "t")),
         Sample::Signed16, 1, 22050, Data},
        {"the first format and data count", riff(Mono16 + chunk("data", Data) + fmt(1, 2, 8000, 8) + chunk("data", "")),
         Sample::Signed16, 1, 22050, Data},
        {"a RIFF size of nothing", "RIFF" + le32(0) + "WAVE" + Mono16 + chunk("data", Data), Sample::Signed16, 1, 22050,
         Data},
        {"data cut short plays what is there", riff(Mono16 + chunk("data", Data, 100000)), Sample::Signed16, 1, 22050,
         Data},
        {"data of the largest size, as a stream writes it", riff(Mono16 + chunk("data", Data, 0xffffffff)),
         Sample::Signed16, 1, 22050, Data},
        {"a frame cut short is left out", riff(Mono16 + chunk("data", ramp(201))), Sample::Signed16, 1, 22050,
         ramp(200)},
        {"a stereo frame cut short", riff(fmt(1, 2, 22050, 16) + chunk("data", ramp(202))), Sample::Signed16, 2, 22050,
         ramp(200)},
    };
    // Every case must parse; the frames show what is kept, e.g. 201 bytes of 16-bit mono give 200
    // because the half frame at the end is dropped, and a data size of 100000 over 200 bytes gives
    // those 200.
    for (const auto &c : cases) {
        const std::optional<WavSound> sound = ParseWav(c.bytes);
        // ASSERT ends the test at the first case that fails to parse, since the lines after it
        // dereference the result.
        ASSERT_TRUE(sound.has_value()) << c.what;
        EXPECT_EQ(sound->sample, c.sample) << c.what;
        EXPECT_EQ(sound->channels, c.channels) << c.what;
        EXPECT_EQ(sound->rate, c.rate) << c.what;
        EXPECT_EQ(frames(*sound), c.frames) << c.what;
    }
}

TEST(WavFile, WhatIsNoSound)
{
    const struct {
        const char *what;
        std::string bytes;
    } cases[] = {
        {"nothing", ""},
        {"the RIFF header alone", "RIFF" + le32(4) + "WAVE"},
        {"not RIFF", "RIFX" + riff(Mono16 + chunk("data", Data)).substr(4)},
        {"not WAVE", "RIFF" + le32(100) + "AVI " + Mono16 + chunk("data", Data)},
        {"text", "RIFF not really a sound"},
        {"no format", riff(chunk("data", Data))},
        {"no data", riff(Mono16)},
        {"no data, a list in its place", riff(Mono16 + chunk("LIST", Data))},
        {"empty data", riff(Mono16 + chunk("data", ""))},
        {"less than a frame of data", riff(fmt(1, 2, 22050, 16) + chunk("data", ramp(3)))},
        {"a format of 14 bytes", riff(chunk("fmt ", fmtBody(1, 1, 22050, 16).substr(0, 14)) + chunk("data", Data))},
        {"a format cut short by the end",
         riff(chunk("data", Data) + "fmt " + le32(16) + fmtBody(1, 1, 8000, 8, 1).substr(0, 10))},
        {"the end inside a chunk header", riff(Mono16 + "da")},
        {"a chunk that claims the rest and more", riff(chunk("LIST", "ab", 0xfffffff0) + Mono16 + chunk("data", Data))},
        {"ADPCM", riff(fmt(2, 1, 22050, 4, 256) + chunk("data", Data))},
        {"MP3", riff(fmt(0x55, 1, 22050, 0, 1) + chunk("data", Data))},
        {"A-law", riff(fmt(6, 1, 8000, 8) + chunk("data", Data))},
        {"64-bit floats", riff(fmt(3, 1, 44100, 64) + chunk("data", Data))},
        {"16-bit floats", riff(fmt(3, 1, 44100, 16) + chunk("data", Data))},
        {"no channels", riff(fmt(1, 0, 22050, 16) + chunk("data", Data))},
        {"nine channels", riff(fmt(1, 9, 22050, 16) + chunk("data", ramp(180)))},
        {"a rate of zero", riff(fmt(1, 1, 0, 16) + chunk("data", Data))},
        {"a rate of 4 GHz", riff(fmt(1, 1, 0xffffffff, 16) + chunk("data", Data))},
        {"samples of no bits", riff(fmt(1, 1, 22050, 0) + chunk("data", Data))},
        {"samples of 40 bits", riff(fmt(1, 1, 22050, 40) + chunk("data", Data))},
        {"frames that do not add up", riff(fmt(1, 2, 22050, 16, 2) + chunk("data", Data))},
        {"no frame size", riff(fmt(1, 1, 22050, 16, 0) + chunk("data", Data))},
        {"extensible of another kind", riff(extensible(2, 1, 22050, 16) + chunk("data", Data))},
        {"extensible, its sub-format cut off",
         riff(chunk("fmt ", fmtBody(0xfffe, 1, 22050, 16) + le16(22) + le16(16)) + chunk("data", Data))},
    };
    // Every case must give no sound at all: a missing or cut header, format or data, a kind that
    // is not parsed, or numbers out of range, e.g. 3 bytes of 16-bit stereo are less than one
    // 4-byte frame.
    for (const auto &c : cases)
        EXPECT_FALSE(ParseWav(c.bytes).has_value()) << c.what;
}

// Every length a copy can be cut to, and every byte of the headers changed:
// never a read past the bytes (the sanitizer build tells), and what plays is
// the start of the data.
TEST(WavFile, CutShortOrDamagedAnywhere)
{
    // The layout is 12 bytes of RIFF header, a 16-byte LIST chunk, a 48-byte extensible format and
    // an 8-byte data header, so the data starts at 84 and each frame is 4 bytes.
    const std::string file = riff(chunk("LIST", "INFOabc") + extensible(1, 2, 44100, 16) + chunk("data", ramp(400)));
    const std::size_t dataStart = file.size() - 400;
    for (std::size_t length = 0; length <= file.size(); ++length) {
        const std::optional<WavSound> sound = ParseWav(std::string_view(file).substr(0, length));
        // The bytes of whole frames present: a cut at 90 leaves (90 − 84) / 4 × 4 = 4.
        const std::size_t whole = length < dataStart ? 0 : (length - dataStart) / 4 * 4;
        // A cut copy gives a sound exactly when at least one whole frame is present.
        ASSERT_EQ(sound.has_value(), whole > 0) << length;
        if (sound) {
            EXPECT_EQ(frames(*sound), ramp(400).substr(0, whole)) << length;
        }
    }
    for (std::size_t at = 0; at < dataStart; ++at) {
        // Each header byte is set to five values in turn; whether the result parses is not
        // checked, only that it never holds more than the 400 bytes that are there.
        for (const char value : {'\0', '\x01', '\x7f', '\x80', '\xff'}) {
            std::string damaged = file;
            damaged[at] = value;
            if (const std::optional<WavSound> sound = ParseWav(damaged)) {
                EXPECT_LE(sound->frames.size(), 400u) << at;
            }
        }
    }
}

TEST(WavFile, ReadFromFilesNoMoreThanTheLimit)
{
    QTemporaryDir dir;
    const auto path = [&](const char *name) {
        // The name goes through QFile::encodeName to the local 8-bit form that the std::string
        // interface takes.
        return QFile::encodeName(dir.filePath(QString::fromLatin1(name))).toStdString();
    };
    const auto write = [&](const char *name, const std::string &bytes) {
        QFile file(dir.filePath(QString::fromLatin1(name)));
        // An ASSERT in this lambda returns from the lambda alone, not from the test.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes.data(), static_cast<qint64>(bytes.size()));
    };

    write("ok.wav", riff(Mono16 + chunk("data", Data)));
    const std::optional<WavSound> sound = ReadWav(path("ok.wav"));
    ASSERT_TRUE(sound.has_value());
    EXPECT_EQ(frames(*sound), Data);

    EXPECT_FALSE(ReadWav(path("none.wav")).has_value());
    write("junk.wav", "RIFF not really a sound");
    EXPECT_FALSE(ReadWav(path("junk.wav")).has_value());
    // A folder whose name ends in .wav.
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("folder.wav")));
    EXPECT_FALSE(ReadWav(path("folder.wav")).has_value());
    // A pipe in place of a file is not waited on.
    ASSERT_EQ(::mkfifo(path("pipe.wav").c_str(), 0600), 0);
    EXPECT_FALSE(ReadWav(path("pipe.wav")).has_value());

    // A file larger than the limit plays its first part.
    const std::string header = riff(Mono16 + chunk("data", "", 0x7ffffff0));
    write("long.wav", header + std::string(platform::WavReadLimit, '\x11'));
    const std::optional<WavSound> start = ReadWav(path("long.wav"));
    ASSERT_TRUE(start.has_value());
    // The read stops at WavReadLimit bytes in all, so the data is the limit less the 44-byte
    // header, cut down to whole 2-byte frames.
    EXPECT_EQ(start->frames.size(), (platform::WavReadLimit - header.size()) / 2 * 2);
}

TEST(WavFile, TheProgramsOwnSounds)
{
    const QDir folder(QStringLiteral(SUMBLY_SOUND_DIR));
    const QStringList names = folder.entryList({QStringLiteral("*.wav")}, QDir::Files);
    // Exactly five .wav files are expected in that folder.
    EXPECT_EQ(names.size(), 5);
    for (const QString &name : names) {
        const std::optional<WavSound> sound = ReadWav(QFile::encodeName(folder.filePath(name)).toStdString());
        ASSERT_TRUE(sound.has_value()) << name.toStdString();
        EXPECT_EQ(sound->sample, Sample::Signed16);
        EXPECT_EQ(sound->channels, 1);
        EXPECT_EQ(sound->rate, 22050u);
        // frames.size() counts bytes, so 10000 is about 5000 samples at 16 bits.
        EXPECT_GT(sound->frames.size(), 10000u) << name.toStdString();
    }
}
