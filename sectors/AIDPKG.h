// The foreign aid package: kind by kind the target accepts or refuses the
// change of the U.S. amounts, the money moves between the U.S. budget lines
// and the target's needs, both countries' records change, and a reaction
// closes the result table.
#pragma once
#include <cstdint>

void EvaluateAidPackage();
// "Transmitting..." with a turning spinner until the seconds have passed.
void ShowTransmitting(float seconds, int16_t x, int16_t y);
// The reaction case 0..6 of a package: the sums of the U.S. amounts before,
// requested and after, the target's remaining needs (all five, and the
// humanitarian and economic ones) and whether the ideologies are hostile.
int16_t AidReactionCase(int32_t before, int32_t requested, int32_t after, double needs, double basicNeeds,
                        bool hostile);
// The first and last line of aidreact.fil for a case.
extern const int16_t AID_ReactionLines[7][2];
