// The run-time library's pseudo-random generator, our own so that a seed gives
// the same numbers on every host: next = next x 1103515245 + 12345 (32 bits),
// result (next / 65536) % 32768. Starts as if seeded with 1.
#pragma once
#include <cstdint>

constexpr int CRT_RAND_MAX = 32767;

int Crt_Rand();                // 0..CRT_RAND_MAX
void Crt_Srand(uint32_t seed);

// lo..hi from one Crt_Rand draw. Write every draw as a statement of its own
// so the order of draws never depends on the compiler.
int16_t RandomRange(int16_t lo, int16_t hi);
