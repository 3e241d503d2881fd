/*
 * Both calls do nothing: IssueCondemnation shows nothing, and CondemnationOffsets writes no
 * offsets and returns 0.
 */
#include "sim/flowcalls.h"

void IssueCondemnation(int16_t, int16_t, int32_t, uint8_t) {}
int16_t CondemnationOffsets(uint8_t, int32_t*, int16_t) { return 0; }
