// The presidency's milestones and the traitor game's levels as a "terminal"
// of text panels with recorded voice, and the assassination scenes. Each
// takes the return-to-game flag: set, the game goes on afterwards.
#pragma once
#include <cstdint>

void ReElectedCinematic(uint8_t returnToGame);
void LostElectionCinematic(uint8_t returnToGame);
void RemovedFromOfficeCinematic(uint8_t returnToGame);
void TracerIntro(uint8_t returnToGame);
void LevelOneDoneCinematic(uint8_t returnToGame);
void LevelTwoDoneCinematic(uint8_t returnToGame);
void LevelThreeDoneCinematic(uint8_t returnToGame);
void OutroCinematic(uint8_t returnToGame);
void AssassinatePlayer(uint8_t returnToGame);

// The panel figures.
double YearsInOffice(int64_t gameSeconds); // years of 364 days
int GameYear(int64_t gameSeconds);
// The text lines of the last panel drawn (for the debug trace and tests).
extern char CIN_LastPanelLines[5][40];
