// The BIOS keyboard: its type-ahead buffer and the INT 16h services the game
// and the installer read keys through. Key words are scan code x 256 +
// character, in the extended (function 10h) form.
//
// Keys reach the buffer while the graphics kit's event queue is closed (the
// kit takes the keyboard while its queue is open): from the window, from the
// headless test API or script, or from the text screen's terminal.
#pragma once
#include <cstdint>

constexpr int BIOS_KEY_BUFFER_SIZE = 15; // as the BIOS: a full buffer drops keys

// Function 11h: 1 when a key waits (it stays in the buffer), else 0.
int BIOS_KeyReady();
// Function 11h's key word: the waiting key without taking it, 0 when none.
uint16_t BIOS_PeekKey();
// Function 10h: waits for a key and takes it. Waiting services input and lets
// time pass (Plat_Yield). When the program has been asked to quit and no key
// waits, it answers Esc (0x011B) instead of waiting for ever.
uint16_t BIOS_ReadKey();
// Function 05h: stores a key word at the end of the buffer. 0, or 1 when the
// buffer is full (the key is lost).
int BIOS_StoreKey(uint16_t key);
// Empties the buffer.
void BIOS_FlushKeys();
