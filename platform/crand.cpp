// The run-time's 15-bit linear congruential generator.
#include "platform/crand.h"

namespace {
uint32_t g_next = 1;
}

int Crt_Rand()
{
    g_next = g_next * 1103515245u + 12345u;
    return (int)((g_next / 65536u) % 32768u);
}

void Crt_Srand(uint32_t seed) { g_next = seed; }

int16_t RandomRange(int16_t lo, int16_t hi)
{
    // An empty range (lo above hi) would divide by zero or a negative count:
    // it answers hi without a draw, like a range of one value.
    if (lo >= hi) return hi;
    int n = hi - lo + 1;
    int d = static_cast<int>(32767.0 / n + 0.5);
    if (d < 1) d = 1;
    int r = Crt_Rand();
    int v = lo + r / d;
    return static_cast<int16_t>(v > hi ? hi : v);
}
