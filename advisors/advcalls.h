// What the game flow (start menu, hub, hot keys, voice queue, debug menu)
// calls in the advisors, and the pool of advisor characters. Declared with
// their final forms; until the advisors' screens and rules are built they
// show and change nothing.
#pragma once
#include <cstdint>

#include "advisors/advservices.h"

extern uint8_t ADV_Active;          // the advisors act on their own (Cabinet Wars, Gambit)
extern uint8_t ADV_NervousGestures; // developer switch

// The pool of the ten advisor characters that fill the cabinet. A character
// that ever entered the cabinet stays marked for the rest of the world.
constexpr int ADVISOR_POOL_SIZE = 10;
constexpr int ADV_POOL_SIZE = ADVISOR_POOL_SIZE;
constexpr uint8_t ADVPOOL_FREE = 0xFF;
constexpr uint8_t ADVPOOL_IN_CABINET = 0xFE;
struct TAdvisorPoolEntry {
    uint8_t State;   // ADVPOOL_FREE, ADVPOOL_IN_CABINET
    char FileCode[4]; // three letters: the advisor's folder and file names
    char Gender;      // 'M' or 'F'
};
extern TAdvisorPoolEntry ADV_Pool[ADVISOR_POOL_SIZE];
extern int16_t ADV_PoolCount;

void ChooseCabinet();
void LoadCabinetProfiles();
void ScheduleAdvisorInterrupt(TAdvisorProfile* profile);
void CheckAdvisorInterrupt(int16_t poolId);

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
// The parts of the advisor's name, one blank apart: bit 1 the title (left
// out when he has none), bit 2 the first name, bit 4 the last name.
char* FormatAdvisorName(TAdvisorProfile* profile, char* buffer, int16_t parts);
void PauseAdvisorAnimation(int16_t resume);
void PlayDepartureCinematic(TAdvisorProfile* profile, uint8_t saveScreen);
void PlayVerdictCinematic(const char* fileCode, uint8_t saveScreen, uint8_t guilty);
void PostAccusationCinematic(const char* fileCode, uint8_t saveScreen, int16_t kind);
