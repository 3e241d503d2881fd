// What the game flow (start menu, hub, hot keys, debug menu) calls in the
// advisors. Declared with their final forms; a routine not built yet has an
// empty body and its row in docs/empty-services.md.
#pragma once
#include <cstdint>

#include "advisors/advservices.h"

extern uint8_t ADV_Active;          // the advisors act on their own (Cabinet Wars, Gambit)
extern uint8_t ADV_NervousGestures; // developer switch

void ChooseCabinet();
void LoadCabinetProfiles();
void ScheduleAdvisorInterrupt(TAdvisorProfile* profile);

// The advisors' screen (701).
enum : int16_t { ADV_FROM_NONE = 0, ADV_FROM_MAPS = 1, ADV_FROM_VORTEX = 2 };
extern int16_t ADV_EnteredFrom;
extern int16_t ADV_LastConsulted; // cabinet post of the advisor last consulted
extern uint8_t ADV_InterruptWindowOpen;
void CloseAdvisorInterruptWindow();
void AdvisorScreenOpen();
void AdvisorScreen_CLOSE(int16_t flags);

void TestAdvisor();
void AdvisorScreen_OPINION();
void PauseAdvisorAnimation(int16_t resume);
void PlayDepartureCinematic(TAdvisorProfile* profile, uint8_t saveScreen);
void PlayVerdictCinematic(const char* fileCode, uint8_t saveScreen, uint8_t guilty);
void PostAccusationCinematic(const char* fileCode, uint8_t saveScreen, int16_t kind);
