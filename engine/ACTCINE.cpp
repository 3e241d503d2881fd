/*
 * Cinematic entry points for covert actions, coups and nuclear strikes; each ignores its arguments
 * and does nothing.
 */
#include "engine/ACTCINE.h"

void HumanRights(uint8_t) {}
void AssassinationCinematic(uint8_t) {}
void CoupCinematic(uint8_t) {}
void Espionage(uint8_t) {}
void Sabotage(uint8_t) {}
void SurgStrike(uint8_t) {}
void NuclearStrikeCinematic(uint8_t, int16_t, double) {}
