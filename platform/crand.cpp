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
