/*
 * Turns a RIFF WAVE file into a WavSound. ReadWav reads a regular file, up to WavReadLimit bytes,
 * and hands the bytes to ParseWav. ParseWav walks the chunks for the first format chunk and the
 * first data chunk. ParseFormat decodes the format chunk, taking the extensible format's
 * sub-format as its tag, and SampleOf maps the tag and bit depth to a sample type. Any failed
 * check gives nullopt: an unknown format, channels outside 1 to 8, a rate outside 1 to 384000, a
 * block align that disagrees with the frame size, or no whole frame.
 */
#include "platform/wavfile.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

constexpr int MaxChannels = 8;
constexpr std::uint32_t MaxRate = 384000;
constexpr std::uint16_t FormatPcm = 1;
constexpr std::uint16_t FormatFloat = 3;
constexpr std::uint16_t FormatExtensible = 0xfffe;
// The sub-format of the extensible format: its first two bytes are the
// format's number, the other fourteen always these.
constexpr unsigned char SubFormatTail[14] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80,
                                             0x00, 0x00, 0xaa, 0x00, 0x38, 0x9b, 0x71};

// The caller must keep at + 1 inside bytes; nothing here checks it.
std::uint16_t le16(std::string_view bytes, std::size_t at)
{
    return static_cast<std::uint16_t>(static_cast<unsigned char>(bytes[at]) | static_cast<unsigned char>(bytes[at + 1])
                                                                                  << 8);
}

std::uint32_t le32(std::string_view bytes, std::size_t at)
{
    // The low half comes first, so the bytes 01 02 03 04 give 0x04030201.
    return static_cast<std::uint32_t>(le16(bytes, at)) | static_cast<std::uint32_t>(le16(bytes, at + 2)) << 16;
}

struct Format {
    std::uint16_t tag = 0;
    int channels = 0;
    std::uint32_t rate = 0;
    int blockAlign = 0;
    int bits = 0;
};

// The format chunk's fields; the extensible format's sub-format replaces its tag.
std::optional<Format> ParseFormat(std::string_view chunk)
{
    // Sixteen bytes hold every field read below: the tag at 0, channels at 2, rate at 4, block
    // align at 12 and bits at 14; the byte rate at 8 is skipped.
    if (chunk.size() < 16)
        return std::nullopt;
    Format format;
    format.tag = le16(chunk, 0);
    format.channels = le16(chunk, 2);
    format.rate = le32(chunk, 4);
    format.blockAlign = le16(chunk, 12);
    format.bits = le16(chunk, 14);
    if (format.tag == FormatExtensible) {
        // cbSize, valid bits, channel mask, then the sub-format.
        if (chunk.size() < 40 || le16(chunk, 16) < 22)
            return std::nullopt;
        // The fourteen bytes compared run from offset 26 to 40, which the size check above keeps
        // inside the chunk.
        if (!std::equal(std::begin(SubFormatTail), std::end(SubFormatTail), chunk.begin() + 26,
                        [](unsigned char a, char b) { return a == static_cast<unsigned char>(b); }))
            return std::nullopt;
        // The sub-format's first two bytes, at 24, become the tag, so SampleOf treats an
        // extensible file like a plain PCM or float one.
        format.tag = le16(chunk, 24);
    }
    return format;
}

std::optional<WavSound::Sample> SampleOf(const Format &format)
{
    // Bits are rounded up to whole bytes: 12 gives (12 + 7) / 8 = 2, so Signed16. Zero bits, or
    // more than 32, match no case and give nullopt.
    if (format.tag == FormatPcm) {
        // Samples of 12 or 20 bits lie in the high bits of 16 or 24.
        switch ((format.bits + 7) / 8) {
        case 1:
            return WavSound::Sample::Unsigned8;
        case 2:
            return WavSound::Sample::Signed16;
        case 3:
            return WavSound::Sample::Signed24;
        case 4:
            return WavSound::Sample::Signed32;
        }
    } else if (format.tag == FormatFloat && format.bits == 32) {
        return WavSound::Sample::Float32;
    }
    return std::nullopt;
}

} // namespace

int WavSound::sampleBytes() const
{
    switch (sample) {
    case Sample::Unsigned8:
        return 1;
    case Sample::Signed16:
        return 2;
    case Sample::Signed24:
        return 3;
    case Sample::Signed32:
    case Sample::Float32:
        return 4;
    }
    return 0;
}

std::optional<WavSound> ParseWav(std::string_view bytes)
{
    if (bytes.size() < 12 || bytes.substr(0, 4) != "RIFF" || bytes.substr(8, 4) != "WAVE")
        return std::nullopt;
    // The size in the RIFF header is often wrong; the chunks go as far as the bytes do.
    std::optional<Format> format;
    std::optional<std::string_view> data;
    // A 64-bit offset, so that start + size + 1 cannot wrap even when the declared size is near
    // 2^32.
    std::uint64_t at = 12;
    // The walk stops once both chunks are found. A repeated fmt or data chunk met before then is
    // passed over by the tests below.
    while (at + 8 <= bytes.size() && !(format && data)) {
        const std::string_view id = bytes.substr(at, 4);
        const std::uint64_t size = le32(bytes, at + 4);
        const std::uint64_t start = at + 8;
        // The body is clamped to the bytes left. A data chunk that claims more than the file holds
        // keeps what is there.
        const std::string_view body = bytes.substr(start, std::min<std::uint64_t>(size, bytes.size() - start));
        if (id == "fmt " && !format) {
            // A format chunk cut short is no format.
            if (body.size() < size)
                return std::nullopt;
            format = ParseFormat(body);
            if (!format)
                return std::nullopt;
        } else if (id == "data" && !data) {
            data = body;
        }
        // Chunks are padded to an even length: a 7-byte chunk at 12 puts the next one at 12 + 8 +
        // 7 + 1 = 28.
        at = start + size + (size & 1);
    }
    if (!format || !data)
        return std::nullopt;

    const std::optional<WavSound::Sample> sample = SampleOf(*format);
    if (!sample || format->channels < 1 || format->channels > MaxChannels || format->rate < 1 || format->rate > MaxRate)
        return std::nullopt;
    WavSound sound;
    sound.sample = *sample;
    sound.channels = format->channels;
    sound.rate = format->rate;
    // Requiring the block align to equal frameBytes() lets the data be cut at whole frames below.
    if (format->blockAlign != sound.frameBytes())
        return std::nullopt;
    // A trailing partial frame is dropped: 10 data bytes with 4-byte frames keep 8.
    const std::size_t length = data->size() - data->size() % static_cast<std::size_t>(sound.frameBytes());
    if (length == 0)
        return std::nullopt;
    sound.frames.assign(data->begin(), data->begin() + static_cast<std::ptrdiff_t>(length));
    return sound;
}

std::optional<WavSound> ReadWav(const std::string &path)
{
    // Not blocking on a pipe that is there in place of a file.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return std::nullopt;
    struct stat st {};
    std::string bytes;
    // Only a regular file is read; a device, a pipe or a folder gives nullopt.
    bool read = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    if (read) {
        // No more than the size fstat reports is read, capped at WavReadLimit. A negative size
        // counts as zero, and the empty bytes then fail in ParseWav.
        bytes.resize(std::min<std::size_t>(static_cast<std::size_t>(std::max<off_t>(st.st_size, 0)), WavReadLimit));
        std::size_t got = 0;
        while (got < bytes.size()) {
            const ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0) {
                // An early end of file keeps the bytes read so far. A read error, EAGAIN included,
                // discards the file.
                read = n == 0;
                break;
            }
            got += static_cast<std::size_t>(n);
        }
        bytes.resize(got);
    }
    ::close(fd);
    return read ? ParseWav(bytes) : std::nullopt;
}

} // namespace platform
