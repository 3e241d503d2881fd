// The action command box's texts (the panel of the actions dialog and the
// explanation of one action), the ally gambit that may call off a strike, an
// attack or a troop deployment, and the end-of-year warning.
#pragma once
#include <cstdint>

// Entry 0..size-1 of the open category: its explanation; anything else
// clears the explanation area.
void ShowActionAdvice(int16_t entry);
void DrawActionPanel(int32_t category);
// 1 when the actor backs down (the action is dropped); codes other than 20,
// 21 and 25 return 0 at once.
int16_t ResolveAllyGambit(int16_t actor, int16_t victim, int16_t code);
// The simulation's hook form (the event id goes unused).
int16_t ResolveAllyGambitHook(int32_t eventId, int16_t actor, int16_t victim, int16_t code);
// A framed text box for MessageSeconds (nothing under Auto-Pilot).
void ShowModalTextBox(const char* text);
void EndOfYearWarning();

// The category titles and the trade status names (1..4).
extern const char* const ACTPANEL_CategoryTitles[5];
extern const char* const ACTPANEL_TradeStatus[5];
