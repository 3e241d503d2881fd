// What the world simulation calls in the sector screens: the executive
// action summary, quotes and map effects around an executed action, the
// allies' answer to an attack, peace demands, and the Event Vortex's
// selected event and details window around the crisis options.
#pragma once
#include <cstdint>

struct TQueueRec;

void PreservePreActionState(int16_t usCountry, int16_t other);
void OfferActionSummary(int16_t country, uint8_t usIsVictim, int16_t success, int16_t code);
void ShowActionQuote(int16_t actor, int16_t target, int16_t code, int16_t result);
// 1 when an ally of the victim made the action drop.
int16_t ResolveAllyGambit(int32_t eventId, int16_t actor, int16_t victim, int16_t code);
void PlayMapSound(int16_t slot);
void RedrawMap();
// 0 not at war, 1 rejected, 2 accepted.
int16_t ResolveSurrenderDemand(int16_t country, int16_t demander);

// The Event Vortex around the crisis options.
extern int32_t VORTEX_PanelMode;
extern uint8_t VORTEX_Replot;
// The queue index of the event the browsed slot points at, -1 none.
extern int16_t VORTEX_SelectedEvent;
void FinishEventDetails();
void EventDetails_CLOSE();
void EventDetails();
