// Reactions to actions: the answer table appact.fil and the queued answer.
#pragma once
#include <cstdint>

constexpr int APPACT_VALUES = 390;
// The class of an action code: 0 friendly, 1 other, 2 hostile.
int16_t ActionClass(int16_t code);
int16_t PickReaction(int16_t code, int16_t actor, int16_t reactor, int16_t nuclearLevel, double ethic, double ambition,
                     double militaryInfluence);
void PostReaction(int32_t eventId, int16_t actor, int16_t reactor, int16_t code, double ethic, double ambition,
                  int16_t nuclearLevel, double militaryInfluence, int16_t onBehalfOf);
