// The traitor game's state and parameter table.
#include "shell/vrellstate.h"

TVrellState VRELL_State = {0, -1, 1, 1, 0, 0, 0};
TVVEvent* VRELL_CaseHead = nullptr;
int16_t VRELL_NextCaseId = 0;
uint8_t VRELL_CoupDone = 0;
uint8_t VRELL_AssassinationDone = 0;
uint8_t VRELL_CancelWholeGame = 0;
int32_t VRELL_AssassinationMinDays = 999;
int32_t VRELL_InnocentsDisciplined = 0;
uint8_t VRELL_FinalPhase = 0;
int16_t VRELL_NukeRecipients[2] = {-1, -1};
int32_t VRELL_StopAttempts = 0;
int32_t VRELL_AlarmMode = 1;
int8_t VRELL_Values[4][23];
