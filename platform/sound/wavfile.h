#pragma once
// WAV files of PCM samples, for the sound module. Plain C++: the module's own
// thread reads them. Every size a file gives is checked against the bytes
// that are really there; what cannot be played is no sound at all.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

struct WavSound {
    // Little-endian samples, as the file holds them; 8-bit ones unsigned.
    enum class Sample { Unsigned8, Signed16, Signed24, Signed32, Float32 };

    Sample sample = Sample::Signed16;
    int channels = 0;
    std::uint32_t rate = 0;
    // Whole frames only: a frame cut short at the end of the file is left out.
    std::vector<unsigned char> frames;

    int sampleBytes() const;
    int frameBytes() const { return sampleBytes() * channels; }
};

// The sound of a RIFF/WAVE file's bytes: PCM of 8, 16, 24 or 32 bits or
// 32-bit floats, plain or in the extensible format, 1 to 8 channels, any rate
// up to 384 kHz. Chunks may come in any order, odd-sized ones padded to an
// even size. A data chunk cut short plays as far as it goes; one with no
// whole frame is no sound.
std::optional<WavSound> ParseWav(std::string_view bytes);

// The sound of the file at path (in the system's encoding); a file that
// cannot be read is no sound. A file longer than WavReadLimit plays its first
// WavReadLimit bytes.
std::optional<WavSound> ReadWav(const std::string &path);
inline constexpr std::size_t WavReadLimit = 16 * 1024 * 1024;

} // namespace platform
