#pragma once
// The program's one pseudo-random generator.
#include <cstdint>

namespace platform {

void SetRandSeed(std::uint32_t seed);
// A whole number from 0 to n - 1, each equally likely; n is at least 1.
int Random(int n);

} // namespace platform
