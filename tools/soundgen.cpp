// soundgen: writes Sumbly's five short sound effects as WAV files.
// Usage: soundgen OUTDIR
//
// All sounds are synthesised from sine partials, so the output is the same
// bytes on every run. Format: RIFF/WAVE, PCM 16-bit little-endian, mono,
// 22050 Hz, peak about -6 dBFS, short fade-in/out against clicks.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <string>
#include <system_error>
#include <vector>

namespace {

constexpr int kRate = 22050;
constexpr double kTwoPi = 2.0 * std::numbers::pi;
constexpr double kPeak = 0.5;      // -6.02 dBFS
constexpr double kFadeIn = 0.004;  // seconds
constexpr double kFadeOut = 0.030; // seconds

using Buffer = std::vector<double>;

Buffer makeBuffer(double seconds)
{
    return Buffer(static_cast<std::size_t>(std::lround(seconds * kRate)), 0.0);
}

// One partial of a note: frequency ratio to the note, level, decay time
// constant in seconds (0 = no decay).
struct Partial {
    double ratio;
    double level;
    double tau;
};

// Adds a struck tone (fast attack, exponential decay per partial).
void addStruck(Buffer &buf, double start, double freq, double gain, double attack, const std::vector<Partial> &partials)
{
    const auto first = static_cast<std::size_t>(std::lround(start * kRate));
    for (std::size_t i = first; i < buf.size(); ++i) {
        const double t = static_cast<double>(i - first) / kRate;
        const double env = t < attack ? 0.5 - 0.5 * std::cos(std::numbers::pi * t / attack) : 1.0;
        double s = 0.0;
        for (const Partial &p : partials) {
            const double f = freq * p.ratio;
            if (f >= 0.45 * kRate)
                continue;
            s += p.level * std::exp(-t / p.tau) * std::sin(kTwoPi * f * t);
        }
        buf[i] += gain * env * s;
    }
}

// Adds a held note with attack, gentle decay and release; the harmonic
// levels shape the timbre. Optional slow vibrato for longer notes.
void addHeld(Buffer &buf, double start, double length, double freq, double gain, const std::vector<double> &harmonics,
             double vibratoDepth = 0.0)
{
    constexpr double attack = 0.018;
    constexpr double release = 0.060;
    const auto first = static_cast<std::size_t>(std::lround(start * kRate));
    const auto count = static_cast<std::size_t>(std::lround((length + release) * kRate));
    double phase = 0.0;
    for (std::size_t n = 0; n < count && first + n < buf.size(); ++n) {
        const double t = static_cast<double>(n) / kRate;
        double env;
        if (t < attack)
            env = 0.5 - 0.5 * std::cos(std::numbers::pi * t / attack);
        else
            env = 0.75 + 0.25 * std::exp(-(t - attack) / 0.08);
        if (t > length)
            env *= 0.5 * (1.0 + std::cos(std::numbers::pi * std::min(1.0, (t - length) / release)));
        const double vib = 1.0 + vibratoDepth * std::sin(kTwoPi * 5.5 * t) * std::min(1.0, t / 0.25);
        phase += kTwoPi * freq * vib / kRate;
        // Brighter at the onset, mellower as the note sustains.
        const double bright = 0.6 + 0.4 * std::exp(-t / 0.12);
        double s = 0.0;
        double hb = 1.0;
        for (std::size_t h = 0; h < harmonics.size(); ++h) {
            if (freq * static_cast<double>(h + 1) >= 0.45 * kRate)
                break;
            s += harmonics[h] * hb * std::sin(static_cast<double>(h + 1) * phase);
            hb *= bright;
        }
        buf[first + n] += gain * env * s;
    }
}

// Adds a tone gliding from f0 to f1 (soft odd harmonics) with a smooth
// raised-cosine envelope.
void addGlide(Buffer &buf, double start, double length, double f0, double f1, double gain)
{
    const auto first = static_cast<std::size_t>(std::lround(start * kRate));
    const auto count = static_cast<std::size_t>(std::lround(length * kRate));
    double phase = 0.0;
    for (std::size_t n = 0; n < count && first + n < buf.size(); ++n) {
        const double t = static_cast<double>(n) / kRate;
        const double x = t / length;
        const double freq = f0 * std::pow(f1 / f0, x);
        phase += kTwoPi * freq / kRate;
        const double rise = 0.5 - 0.5 * std::cos(std::numbers::pi * std::min(1.0, t / 0.025));
        const double env = rise * (0.5 + 0.5 * std::cos(std::numbers::pi * x));
        const double wobble = 1.0 + 0.15 * std::sin(kTwoPi * 18.0 * t);
        const double s = std::sin(phase) + 0.30 * std::sin(2.0 * phase) + 0.18 * std::sin(3.0 * phase) +
                         0.06 * std::sin(5.0 * phase);
        buf[first + n] += gain * env * wobble * s;
    }
}

// Normalises to the target peak and applies the edge fades.
void finish(Buffer &buf)
{
    double peak = 0.0;
    for (double v : buf)
        peak = std::max(peak, std::abs(v));
    const double scale = peak > 0.0 ? kPeak / peak : 0.0;
    const auto fin = static_cast<std::size_t>(kFadeIn * kRate);
    const auto fout = static_cast<std::size_t>(kFadeOut * kRate);
    for (std::size_t i = 0; i < buf.size(); ++i) {
        double g = scale;
        if (i < fin)
            g *= static_cast<double>(i) / fin;
        const std::size_t fromEnd = buf.size() - 1 - i;
        if (fromEnd < fout)
            g *= static_cast<double>(fromEnd) / fout;
        buf[i] *= g;
    }
}

Buffer chime()
{
    Buffer b = makeBuffer(0.60);
    const std::vector<Partial> p = {{1.0, 1.0, 0.20}, {2.0, 0.35, 0.11}, {3.0, 0.12, 0.07}, {4.2, 0.05, 0.04}};
    addStruck(b, 0.0, 880.0, 1.0, 0.004, p);    // A5
    addStruck(b, 0.0, 1318.51, 0.35, 0.004, p); // E6, gives a soft open fifth
    return b;
}

Buffer fanfare()
{
    Buffer b = makeBuffer(1.20);
    const std::vector<double> brass = {1.0, 0.70, 0.50, 0.35, 0.22, 0.14, 0.08};
    addHeld(b, 0.00, 0.11, 392.00, 1.0, brass);         // G4
    addHeld(b, 0.14, 0.11, 523.25, 1.0, brass);         // C5
    addHeld(b, 0.28, 0.11, 659.26, 1.0, brass);         // E5
    addHeld(b, 0.42, 0.68, 783.99, 1.0, brass, 0.006);  // G5, held
    addHeld(b, 0.42, 0.68, 523.25, 0.45, brass, 0.004); // C5 under it
    return b;
}

Buffer right()
{
    Buffer b = makeBuffer(0.35);
    const std::vector<Partial> p = {{1.0, 1.0, 0.09}, {2.0, 0.25, 0.05}, {3.0, 0.08, 0.03}};
    addStruck(b, 0.00, 1046.50, 1.0, 0.003, p); // C6
    addStruck(b, 0.10, 1567.98, 1.0, 0.003, p); // G6
    return b;
}

Buffer wrong()
{
    Buffer b = makeBuffer(0.45);
    addGlide(b, 0.00, 0.20, 247.0, 220.0, 1.0);
    addGlide(b, 0.17, 0.28, 196.0, 165.0, 1.0);
    return b;
}

Buffer bell()
{
    Buffer b = makeBuffer(1.30);
    // Inharmonic partials of a small bell.
    const std::vector<Partial> p = {
        {0.50, 0.35, 0.55}, {1.00, 1.00, 0.45}, {1.19, 0.45, 0.35}, {1.50, 0.35, 0.30},
        {2.00, 0.45, 0.25}, {2.51, 0.25, 0.16}, {2.66, 0.20, 0.14}, {3.01, 0.12, 0.10},
    };
    // Three quick strikes, like a ringing school bell.
    addStruck(b, 0.00, 1046.50, 1.0, 0.002, p);
    addStruck(b, 0.16, 1046.50, 0.8, 0.002, p);
    addStruck(b, 0.32, 1046.50, 0.7, 0.002, p);
    return b;
}

void put16(std::string &out, std::uint16_t v)
{
    out.push_back(static_cast<char>(v & 0xff));
    out.push_back(static_cast<char>((v >> 8) & 0xff));
}

void put32(std::string &out, std::uint32_t v)
{
    put16(out, static_cast<std::uint16_t>(v & 0xffff));
    put16(out, static_cast<std::uint16_t>(v >> 16));
}

std::string encodeWav(const Buffer &buf)
{
    const auto dataBytes = static_cast<std::uint32_t>(buf.size() * 2);
    std::string out;
    out.reserve(44 + dataBytes);
    out += "RIFF";
    put32(out, 36 + dataBytes);
    out += "WAVE";
    out += "fmt ";
    put32(out, 16);
    put16(out, 1); // PCM
    put16(out, 1); // mono
    put32(out, kRate);
    put32(out, kRate * 2); // byte rate
    put16(out, 2);         // block align
    put16(out, 16);        // bits per sample
    out += "data";
    put32(out, dataBytes);
    for (double v : buf) {
        const long s = std::clamp(std::lround(v * 32767.0), -32768L, 32767L);
        put16(out, static_cast<std::uint16_t>(static_cast<std::int16_t>(s)));
    }
    return out;
}

bool writeFile(const std::filesystem::path &path, const std::string &bytes)
{
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    if (!f)
        return false;
    f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    f.close();
    return !f.fail();
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: soundgen OUTDIR\n");
        return 2;
    }
    const std::filesystem::path dir = argv[1];
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) {
        std::fprintf(stderr, "soundgen: cannot create directory %s: %s\n", dir.c_str(), ec.message().c_str());
        return 1;
    }

    struct Sound {
        const char *name;
        Buffer (*make)();
    };
    const Sound sounds[] = {
        {"tishi.WAV", chime}, {"jingsai.wav", fanfare}, {"dui.wav", right}, {"cuo.wav", wrong}, {"kaoshi.WAV", bell},
    };
    for (const Sound &s : sounds) {
        Buffer buf = s.make();
        finish(buf);
        const std::filesystem::path path = dir / s.name;
        if (!writeFile(path, encodeWav(buf))) {
            std::fprintf(stderr, "soundgen: cannot write %s\n", path.c_str());
            return 1;
        }
    }
    return 0;
}
