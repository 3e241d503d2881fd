// The sector screens' side of an executed action comes with those screens;
// until then nothing is shown and no ally or peace demand changes an action.
#include "sectors/sectsim.h"

#include "sim/GENACTON.h"

int32_t VORTEX_PanelMode = 0;
uint8_t VORTEX_Replot = 0;
int16_t VORTEX_SelectedEvent = -1;

void PreservePreActionState(int16_t, int16_t) {}
void OfferActionSummary(int16_t, uint8_t, int16_t, int16_t) {}
void ShowActionQuote(int16_t, int16_t, int16_t, int16_t) {}
int16_t ResolveAllyGambit(int32_t, int16_t, int16_t, int16_t) { return 0; }
void PlayMapSound(int16_t) {}
void RedrawMap() {}
int16_t ResolveSurrenderDemand(int16_t, int16_t) { return 0; }
// The held records reach the queue when the details are left.
void FinishEventDetails()
{
    FlushQRecList();
    FreeQRecList();
}
void EventDetails_CLOSE() { VORTEX_Replot = 0; }
void EventDetails() {}
