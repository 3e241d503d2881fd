// The action cinematics: a nuclear strike and the six covert actions, each
// with the return-to-game flag (screen, palette, music and background
// animation given back at the end when set).
#pragma once
#include <cstdint>

void HumanRights(uint8_t returnToGame);
void AssassinationCinematic(uint8_t returnToGame);
void CoupCinematic(uint8_t returnToGame);
void Espionage(uint8_t returnToGame);
void Sabotage(uint8_t returnToGame);
void SurgStrike(uint8_t returnToGame);
void NuclearStrikeCinematic(uint8_t returnToGame, int16_t victim, double deaths);

// The last death-toll text the nuclear strike drew ("%s Dead"), for the
// debug trace and tests.
extern char ACT_LastCounterText[48];
