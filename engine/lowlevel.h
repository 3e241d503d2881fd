// Low-level helpers every part of the game relies on: releasing memory, the
// graphics kit's allocator pair, BIOS key reads, the free-memory query, the
// 8-bit palette upload and the pixel query of the current port.
#pragma once
#include <cstddef>
#include <cstdint>

// Returns the block to the heap (null allowed), then shrinks the heap. Every
// release in the game goes through here or through GraphicsFree.
void FreeMemory(void* block);
// Gives free memory at the end of the heap back to the system.
void HeapShrink();

// The allocator pair handed to the graphics kit (MW_SetMemoryHooks) and used
// for kit bitmaps and images: a plain heap block, null without memory; the
// release takes no null test and shrinks the heap.
void* GraphicsAlloc(size_t bytes);
void GraphicsFree(void* block);

// Waits for a key (BIOS extended read) and returns scan code x 256 + character.
uint16_t ReadKey();
// Reads and drops every key waiting in the keyboard buffer.
void FlushKeyboard();

// The largest free memory block in bytes (the DPMI free-memory answer).
int32_t LargestFreeBlock();

// Writes all 256 palette entries from 768 bytes of 8-bit red, green, blue;
// each component x 256 gives the kit's 16-bit intensity (255 -> 65280).
void SetPalette8(const uint8_t* rgb);

// The colour index at (x, y) of the current port's bitmap; -1 outside it.
int GetPixelColour(int x, int y);
