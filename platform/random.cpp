#include "platform/random.h"

namespace platform {

namespace {

// PCG32: 64-bit state, 32-bit output.
std::uint64_t state = 0x853c49e6748fea9bULL;
constexpr std::uint64_t multiplier = 6364136223846793005ULL;
constexpr std::uint64_t increment = 1442695040888963407ULL;

std::uint32_t next32()
{
    const std::uint64_t old = state;
    state = old * multiplier + increment;
    const auto shifted = static_cast<std::uint32_t>(((old >> 18u) ^ old) >> 27u);
    const auto rot = static_cast<std::uint32_t>(old >> 59u);
    return (shifted >> rot) | (shifted << ((32u - rot) & 31u));
}

} // namespace

void SetRandSeed(std::uint32_t seed)
{
    state = 0;
    next32();
    state += seed;
    next32();
}

int Random(int n)
{
    if (n <= 1) {
        next32(); // a draw advances the generator, also one with a single outcome
        return 0;
    }
    // Lemire's multiply-and-reject: no bias for any n.
    const auto range = static_cast<std::uint32_t>(n);
    std::uint64_t m = static_cast<std::uint64_t>(next32()) * range;
    auto low = static_cast<std::uint32_t>(m);
    if (low < range) {
        const std::uint32_t threshold = (0u - range) % range;
        while (low < threshold) {
            m = static_cast<std::uint64_t>(next32()) * range;
            low = static_cast<std::uint32_t>(m);
        }
    }
    return static_cast<int>(m >> 32);
}

} // namespace platform
