// The presentation comes with the popularity rules; until then a due change
// is taken off the pending list without being shown.
#include "sim/POPWARN.h"

#include "sim/QSTUFF.h"

void ShowThresholdWarning(int16_t, int16_t, int16_t, float, float) {}
void ShowPendingPopularityChange() { TakePendingPopularity(); }
