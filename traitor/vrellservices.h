// What the shell calls and reads in the traitor game. Declared with their
// final forms; until the traitor game is built they change nothing.
#pragma once
#include <cstdint>
#include <cstdio>

// The fields of the traitor state that the shell sets and reads.
struct TVrellState {
    uint8_t Active;
    int8_t CabPos; // the traitor's cabinet post, -1 none
    int16_t Phase; // 1..3
    int8_t Number;
    uint8_t AlarmShown;     // the alarm bar is on screen
    uint32_t AlarmDeadline; // 0 none
};
extern TVrellState VRELL_State;

// Reads vrell.txt; a missing file ends the program.
void LoadVrellValues();
void DrawVrellAlarm(int16_t clear, int16_t fill, int16_t colour);
void ResetVrellState();
// vrell.x of a saved world.
void SaveVexilVrell(FILE* f);
void LoadVexilVrell(FILE* f);
void BuildVrellDebugDialog();
void BuildIntrusionHotspots();
// Main loop service: the intrusion countdown and its warnings.
void ServiceIntrusionCountdown();
