// The services of the screens above the simulation (the war room, the maps,
// the budget, the advisors, the traitor game and the presidency
// cinematics) that the war, year-end and popularity rules call. The layers
// above install them at start-up; a service left null does nothing, which is
// also how the headless data tools and tests run the same rules.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "sim/simrecords.h"

struct TSimPort {
    // War room: the U.S. part in a war on the country's soil, the action
    // buttons, the LER and Tech readouts, and the settlement of a U.S. surrender.
    int16_t (*GetUSWarState)(int16_t country);
    void (*ShowWarRoomActions)(int16_t value);
    void (*DrawLerTechReadout)(int16_t country);
    void (*SettleOccupation)(int16_t participant, int16_t theatre, std::vector<TTroopRec>* troops,
                             std::vector<TConflictRec>* conflicts, uint8_t* numbers, uint8_t* countries,
                             int16_t attacker, int16_t defender);
    // Maps.
    int16_t (*IsMapScreen)();
    void (*RedrawMap)();
    void (*BuildCity)(int16_t changes);
    int16_t (*PaintCountry)(int16_t country, int16_t colour);
    void* (*SaveCountryArea)(int16_t country);
    void (*RestoreCountryArea)(int16_t country, void* block);
    void (*PlayMapSound)(int16_t slot);
    uint8_t* MapFilterShown;    // MAP_FilterShown
    uint8_t* MapCountryColour;  // MAP_CountryColour[174]
    // The shared notice window of the year end: open, show a centred line, close.
    void (*OpenNotice)();
    void (*ShowNoticeLine)(const char* line);
    void (*CloseNotice)();
    // Budget screen: the eight lines (personal, corporate, sales, tariff,
    // defense, social, foreign, investment) and the projection.
    double* EnactedBudget;
    double* BudgetLevers;
    double* BudgetReference;
    // Sets the projection inputs, runs it and gives back projected GNP growth,
    // popularity and the two rates; adds the monthly steps it is handed.
    void (*ProjectBudgetEconomy)(double gnpBase, double gnpGrowth, double popularityBase,
                                 double* projGrowth, double* projPopularity, double* projRate1,
                                 double* projRate2, double* curRate1, double* curRate2);
    void (*AddMonthlyBudgetSteps)(double growthStep, double popularityStep, double rate1Step,
                                  double rate2Step);
    // Advisors: the Chief of Staff's out-of-office byte and clip code.
    int16_t (*ChiefOfStaffCondition)();
    const char* (*ChiefOfStaffCode)();
    void (*OnTroopIncrease)(const TTroopRec* rec);
    // Voice: plays a clip file and waits; 0 when the wait was cut short.
    int16_t (*PlayVoiceClip)(const char* path, int16_t wait);
    void (*StopVoiceClip)();
    void (*FadeOutVoiceMessage)();
    void (*ShowStatusText)(const char* text, int16_t holdMs, int16_t priority);
    // Traitor game.
    int16_t (*VrellActive)();
    int8_t (*VrellPopularityFactor)();
    void (*PlayVrellTaunt)(int16_t category, int16_t leadIn);
    void (*ScheduleClueDrop)(int16_t caseId, int16_t subtype);
    int16_t (*NewestVrellCase)();
    // Presidency cinematics; each ends the presidency through the game-over menu.
    void (*LostElectionCinematic)();
    void (*ReElectedCinematic)();
    void (*RemovedFromOfficeCinematic)(int16_t flags);
    void (*AssassinatePlayer)(int16_t flags);
};
extern TSimPort SIM_Port;

// Every message, question, answer and clip the rules produce, for the
// golden-master runs (off unless a test switches it on).
extern uint8_t SIM_TranscriptOn;
extern std::string SIM_Transcript;
void TranscriptLine(const std::string& line);
