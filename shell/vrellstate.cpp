// The traitor game's state record, its parameter table and the flags beside them.
#include "shell/vrellstate.h"

#include <cstring>

#include "shell/gamestate.h"

// Copied whole into VRELL_Values during static initialisation; this table itself is never written.
const int8_t VRELL_BuiltInValues[VRELL_VALUE_ROWS][VRELL_VALUES_PER_ROW] = {
    {4, 4, 7, 4, -25, 0, 4, 10, 100, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 5, 60, 60, 1},
    {4, 4, 7, 4, 60, 4, 4, 4, 4, 4, 4, -25, 0, 6, 0, 10, 100, 0, 0, 0, 0, 0, 0},
    {4, 4, 7, 7, 60, 14, 14, 7, 14, 7, 7, 50, 1, 7, 7, 4, -25, 0, 4, 0, 0, 4, 100},
    {1, 7, 7, 7, 7, 25, 60, 15, 5, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
};

static TVrellState NewWorldState()
{
    TVrellState s;
    // Zeroing the whole record first means every field not set below starts at 0, including
    // padding bytes, the reserved fields and the target state arrays (TARGET_IDLE).
    std::memset(&s, 0, sizeof s);
    s.CabPos = -1;
    s.Phase = 1;
    s.PhaseStart = GAME_EPOCH;
    s.Number = 1;
    s.DoubleClueWeight = 180;
    s.FinalTargetIndex = -1;
    s.EventLimit = 1000;
    for (auto& c : s.AssassinationList) c = -1;
    for (auto& c : s.CoupList) c = -1;
    for (auto& c : s.NuclearList) c = -1;
    s.AssassinationCountry = s.CoupCountry = s.NuclearCountry = -1;
    s.AssassinationRegion = s.CoupRegion = s.NuclearRegion = -1;
    return s;
}

TVrellState VRELL_State = NewWorldState();
int8_t VRELL_Values[VRELL_VALUE_ROWS][VRELL_VALUES_PER_ROW];
// The comma expression performs the copy during this file's dynamic initialisation, after
// VRELL_Values has been zero-initialised. ClearVrellState does not repeat the copy.
static const bool g_builtInValuesSet = (std::memcpy(VRELL_Values, VRELL_BuiltInValues, sizeof VRELL_Values), true);
uint8_t VRELL_AlarmShown = 0;
uint8_t VRELL_CancelWholeGame = 1;
int32_t VRELL_Step6AlarmMode = 1;
int32_t AssassinationMinDays = 999;
int32_t InnocentsDisciplined = 0;
TVVEvent* VRELL_CaseListHead = nullptr;
TVVEvent* VRELL_CaseListTail = nullptr;

// Replaces only the record; the flags, the case list pointers and the parameter table keep their
// values.
void ClearVrellState() { VRELL_State = NewWorldState(); }
