#include "traitor/vrellcalls.h"

uint8_t VRELL_IntroPending = 0;
uint8_t VRELL_CoupDone = 0;
uint8_t VRELL_AssassinationDone = 0;
int16_t VRELL_DoubleClueWeight = 180;
TVVEvent* VRELL_CaseHead = nullptr;
TVVEvent* VRELL_CaseTail = nullptr;
int16_t VRELL_NextCaseId = 0;
int16_t VRELL_ClosedCases = 0;
uint8_t INTRUDE_SoundFill = 0;

void PlayVrellIntro() {}
void StartVrellGame() { VRELL_IntroPending = 1; }
void FreeVVEventList(TVVEvent*) {}

static const uint8_t kTaunt0[] = {14, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14};
static const uint8_t kTaunt1[] = {9, 15, 16, 17, 18, 19, 20, 21, 22, 23};
static const uint8_t kTaunt2[] = {5, 24, 25, 26, 27, 28};
static const uint8_t kTaunt3[] = {2, 29, 30};
static const uint8_t kTaunt4[] = {6, 31, 32, 33, 34, 35, 36};
static const uint8_t kTaunt5[] = {4, 37, 38, 39, 40};
static const uint8_t kTaunt6[] = {1, 41};
static const uint8_t kTaunt7[] = {1, 42};
const uint8_t* VRELL_TauntClips[VRELL_TAUNT_CATEGORIES] = {kTaunt0, kTaunt1, kTaunt2, kTaunt3,
                                                          kTaunt4, kTaunt5, kTaunt6, kTaunt7};
uint32_t VRELL_TauntClipsUsed[VRELL_TAUNT_CATEGORIES];
const char* const VRELL_TauntFlicPrefixes[10] = {"orv", "ixm", "dwy", "ogw", "vos",
                                                "ewb", "elk", "saq", "yzo", "hux"};
