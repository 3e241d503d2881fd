// The one way up out of the simulation: the routines of the sector screens,
// the advisors, the traitor game and the application that the simulation's
// rules call. The game installs them at start-up (game/wiring.cpp); a test
// installs what it needs. A hook left empty does what the comment beside it
// says, which is also how the headless data tools run the same rules.
#pragma once
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/hook.h"
#include "shell/cabinet.h"
#include "shell/vrellstate.h"
#include "sim/simrecords.h"

struct TSimPort {
    // ---- sector screens -------------------------------------------------------
    // The map: whether a map is on show, the country areas painted on it and
    // saved beneath, the whole map redrawn, the country view's picture
    // rebuilt, one of its sound slots. Empty: no map (0, null).
    int16_t (*IsMapScreen)();
    int16_t (*PaintCountry)(int16_t country, int16_t colour);
    void* (*SaveCountryArea)(int16_t country);
    int16_t (*RestoreCountryArea)(int16_t country, void* block);
    void (*RedrawMap)();
    void (*BuildCity)(int16_t changes);
    void (*PlayMapSound)(int16_t slot);
    // Around an executed action: both countries kept for the executive
    // summary, the summary offered, the quote shown. Empty: nothing shown.
    int16_t (*PreservePreActionState)(int16_t usCountry, int16_t other);
    void (*OfferActionSummary)(int16_t country, uint8_t usIsVictim, int16_t success, int16_t code);
    void (*ShowActionQuote)(int16_t actor, int16_t target, int16_t code, int16_t result);
    // 1 when an ally of the victim made the action drop. Empty: 0.
    int16_t (*ResolveAllyGambit)(int32_t eventId, int16_t actor, int16_t victim, int16_t code);
    // 0 not at war, 1 rejected, 2 accepted. Empty: 0.
    int16_t (*ResolveSurrenderDemand)(int16_t country, int16_t demander);
    // The Event Vortex's details window around the crisis options. Empty
    // FinishEventDetails: the held records reach the queue; empty
    // EventDetails_CLOSE: the Vortex is not replotted.
    void (*EventDetails)();
    void (*EventDetails_CLOSE)();
    void (*FinishEventDetails)();
    // The calendar's steps on the sector screens: the budget's year-end
    // warning and monthly adjustments, the date on the screen on show.
    void (*EndOfYearWarning)();
    void (*MonthlyAdjustments)();
    void (*DrawGameDate)(int16_t clear);
    // The budget projection of the year end: reads BUDGET_Inputs and
    // the lines, writes the projection figures (shell/budget.h). Empty: no
    // projection, the monthly steps stay as they are.
    void (*ProjectBudgetEconomy)();
    // War room: the U.S. part in a war on the country's soil (empty: 0), the
    // action buttons, the LER and Tech readouts, the settlement of a
    // surrender, and a troop build-up grown by more than 1000.
    int16_t (*GetUSWarState)(int16_t country);
    void (*ShowWarRoomActions)(int16_t value);
    void (*DrawLerTechReadout)(int16_t country);
    void (*SettleOccupation)(int16_t participant, int16_t theatre, std::vector<TTroopRec>* troops,
                             std::vector<TConflictRec>* conflicts, uint8_t* numbers, uint8_t* countries,
                             int16_t attacker, int16_t defender);
    void (*OnTroopIncrease)(const TTroopRec* rec);

    // ---- advisors -------------------------------------------------------------
    // Credit or blame for an action's outcome; an advisor's or the
    // President's scandal; the covert discipline's result.
    void (*ApplyAdviceOutcome)(int16_t outcome, int16_t country, int16_t code);
    void (*AdvisorScandal)(const char* fileName, int16_t advisorId, int16_t severity);
    void (*PresidentScandal)(const char* fileName, int16_t advisorId, int16_t kind, int16_t severity);
    void (*CovertDisciplineResult)(int16_t advisorId);
    // The calendar's advisor rules. Empty CountOverdueAgenda: 0, none overdue.
    void (*UpdateAdvisorConcerns)();
    int16_t (*CountOverdueAgenda)(TAdvisorProfile* profile, int16_t* overdue);
    void (*RemoveAdvisor)(int16_t post, int16_t other, int16_t reason, int16_t flags);
    void (*ReviveAdvisors)();
    // Saved worlds: advisors.x. Empty: nothing written, nothing read. The
    // check reads the file whole and changes nothing, its times against the
    // saved world's clock (now, on the queue's scale); empty: it reads.
    void (*SaveCabinet)(FILE* f);
    void (*LoadCabinet)(FILE* f);
    bool (*SavedCabinetReads)(FILE* f, uint32_t now);

    // ---- traitor game ---------------------------------------------------------
    // Suspects of an entry (empty: the action's own post first, no others)
    // and the case of a traitor entry (empty: no suspects).
    void (*PickSuspects)(uint8_t withTraitor, int16_t code, uint8_t out[3]);
    void (*BuildEventClueList)(TQueueRec* entry, int16_t queueIndex, uint8_t out[3]);
    void (*RecomputeVrellAlarm)();
    void (*UpdateVVEvent)(int16_t caseId, int32_t reference, int16_t status);
    // Empty: no case.
    TVVEvent* (*FindVVEvent)(int16_t caseId);
    void (*RecordStoppedVrellEvent)(TQueueRec* entry);
    // Empty: 4 (the entry is no traitor target).
    int16_t (*GetVrellTargetState)(TQueueRec* entry);
    void (*AdvanceVrellPlot)(TQueueRec* entry, uint8_t stopped);
    void (*PlayVrellTaunt)(int16_t category, int16_t leadIn);
    void (*NukeAid)(uint32_t time, int32_t parent, int32_t eventId, double probability, uint8_t* whoKnew,
                    int16_t caseId, int16_t country);
    void (*NukeLevelIncrease)(uint32_t time, int32_t parent, int32_t eventId, double probability,
                              uint8_t* whoKnew, int16_t caseId, int16_t country);
    void (*NukeUnitedStates)(int32_t parent, int32_t eventId, double probability, int32_t further,
                             int16_t caseId, int16_t acting, uint8_t saveScreen);
    void (*HandleSeedEspionage)(int16_t acting, int16_t victim, int32_t parent, int16_t amount);
    void (*AttemptAssassination)(double chance, int16_t advisorId);
    void (*HandleClueDrop)(int16_t code, int32_t caseId, int32_t weight, int16_t country, uint8_t amount);
    void (*TriggerVrellAlarm)();
    void (*EnterVrellPhase)(uint8_t saveScreen);
    void (*ShowTracerMessage)(int16_t n);
    // The powers of the press test and the stop chance. Empty: 0.
    double (*PresidentCurrentPower)();
    double (*VrellPower)();
    double (*VrellAdvisorCurrentPower)();
    // The factor of a positive popularity hit while the traitor plays.
    // Empty: 1 (no change).
    int8_t (*VrellPopularityFactor)();
    // The next country clue of a case, and the newest case (empty: the
    // entry's own).
    void (*ScheduleClueDrop)(int16_t caseId, int16_t subtype);
    int16_t (*NewestVrellCase)();
    // The alarm bar on the screen (the clock redraws it every game hour).
    void (*DrawVrellAlarm)(int16_t clear, int16_t fill, int16_t colour);
    // Saved worlds: vrell.x, and the state of a world that carries none.
    // The check reads the file whole and changes nothing; empty: it reads.
    void (*SaveVexilVrell)(FILE* f);
    void (*LoadVexilVrell)(FILE* f);
    bool (*SavedVrellReads)(FILE* f);
    void (*ResetVrellState)();

    // ---- the application ------------------------------------------------------
    // The presidency cinematics; each ends the presidency through the
    // game-over menu unless told to return to the game.
    void (*ReElectedCinematic)(uint8_t returnToGame);
    void (*LostElectionCinematic)(uint8_t returnToGame);
    void (*RemovedFromOfficeCinematic)(uint8_t returnToGame);
    void (*AssassinatePlayer)(uint8_t returnToGame);
};
extern TSimPort SIM_Port;

// Every message, question, answer and clip the rules produce, for the
// golden-master runs (off unless a test switches it on).
extern uint8_t SIM_TranscriptOn;
extern std::string SIM_Transcript;
void TranscriptLine(const std::string& line);
