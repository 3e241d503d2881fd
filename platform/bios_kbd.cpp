// The BIOS type-ahead buffer.
#include "platform/bios_kbd.h"

#include "platform/plat.h"
#include "platform/plat_backend.h"

namespace {
// Ring buffer: g_head indexes the oldest key and g_count keys follow it, with positions wrapping
// modulo BIOS_KEY_BUFFER_SIZE.
uint16_t g_buffer[BIOS_KEY_BUFFER_SIZE];
int g_head = 0;
int g_count = 0;
} // namespace

void BIOS_ResetKeyboard() { g_head = g_count = 0; }
void BIOS_FlushKeys() { g_head = g_count = 0; }

int BIOS_StoreKey(uint16_t key)
{
    if (g_count == BIOS_KEY_BUFFER_SIZE)
        return 1;
    // Stores in the slot after the last key. For example, head 14 and count 3 store at (14 + 3) %
    // 15 = 2.
    g_buffer[(g_head + g_count) % BIOS_KEY_BUFFER_SIZE] = key;
    ++g_count;
    return 0;
}

uint16_t BIOS_PeekKey()
{
    // Polling first lets pending host input reach the buffer before it is looked at.
    Plat_Poll();
    return g_count ? g_buffer[g_head] : 0;
}

int BIOS_KeyReady()
{
    Plat_Poll();
    return g_count != 0;
}

uint16_t BIOS_ReadKey()
{
    for (;;) {
        Plat_Poll();
        if (g_count) {
            uint16_t k = g_buffer[g_head];
            g_head = (g_head + 1) % BIOS_KEY_BUFFER_SIZE;
            --g_count;
            return k;
        }
        if (Plat_QuitRequested())
            return 0x011B;
        Plat_Yield();
    }
}
