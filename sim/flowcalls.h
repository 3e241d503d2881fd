// What the new world and the hot keys call in the world simulation that is
// not built yet. Declared with their final forms; until their rules come they
// queue and show nothing.
#pragma once
#include <cstdint>

// The first decoy events of a new world.
void SetupInitialDecoys(int16_t count, int16_t maxDays);
// The statement window of a condemnation: text read at its offset in
// condemn1.txt (no parent) or condemn2.txt (about a parent event).
void IssueCondemnation(int16_t speaker, int16_t target, int32_t offset, uint8_t aboutParent);
// The statement files' offset tables (24 and 99 entries; 0 = empty).
int16_t CondemnationOffsets(uint8_t aboutParent, int32_t* offsets, int16_t max);
