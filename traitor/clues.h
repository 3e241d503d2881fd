// The clues of the traitor's cases: a due drop handled, the target country's
// statistic and factbook line, the suspect's dossier line, and the tracer's
// "T.R.A.C.E. Alert" windows that show them.
#pragma once
#include <cstdint>

#include "shell/vrellstate.h"

// Drops of case 0 handled in this run of the program (the tutorial's count).
extern int16_t VRELL_CaseCountOfFirst;
// The first alert of each kind in this run of the program keeps its window
// up with the tracer's remark.
extern uint8_t VRELL_FirstCountryAlert;
extern uint8_t VRELL_FirstSuspectAlert;
// A dossier clue's text with its terminator.
constexpr int VRELL_CLUE_BYTES = 1000;
// The suspect alert's text for a dossier with nothing left to give.
constexpr int16_t CLUE_DATA_RETRIEVAL_FAILED = 1000;

// A due clue drop from the world event queue: kind (CLUE_), the case, the
// rounded probability (unused), the victim (a suspect drop's row: a drop for
// a row no longer under investigation is ignored), the hold flag (1: the
// next country clue is scheduled from here).
void HandleClueDrop(int16_t kind, int32_t caseId, int32_t weight, int16_t victim, uint8_t hold);
// Picks an unrevealed statistic of the case's target country, marks it and
// answers its index; the line goes to out (when given), the weight left to
// remaining. -1 when nothing is left to reveal. out holds STAT_LINE_BYTES.
int16_t PickAClue(TVVEvent* c, int16_t country, char* out, int32_t* remaining);
// A factbook heading not revealed yet with the country's section under it
// (512 bytes, the caller frees it), or null.
char* PickFactbookLine(TVVEvent* c, int16_t country);
// An unrevealed dossier clue of the suspect row into out (VRELL_CLUE_BYTES):
// 1, or -1 when the dossier holds none.
int16_t PickSuspectClue(TVVEvent* c, int16_t row, char* out, int32_t* remaining);
void ShowCountryClueAlert(const TVVEvent* c, const char* line, const char* factbook);
void ShowSuspectClueAlert(const TVVEvent* c, const char* line, int16_t marker, int16_t country);
// Forgets the run's counts (a new program run, for the tests).
void ResetClueRun();
