// The war room's orders carried out at once (new government, surrender
// demand) and the war routines the war module calls: the U.S. war state of a
// country, the settlement of a queued surrender demand and of an occupation
// when the U.S. surrenders.
#pragma once
#include <cstdint>
#include <vector>

#include "sim/simrecords.h"

// A war is going on in the selected country (any active conflict with it as theatre).
extern uint8_t WAR_WarHere;
// The ideology names of the war room's messages, in the order of "ABCDEFGHJKLM".
extern const char* const WAR_IdeologyNames[12];

// 1 when the U.S. takes part in a war whose theatre is the country; sets WAR_WarHere.
int16_t GetUSWarState(int16_t country);
// The selected country, owned by the U.S., gets its own government back.
void ReturnOccupiedCountry();
// The war room's demand that the side the U.S. fights in the selected country surrender.
void DemandSurrender();
// A queued demand: 0 no war in the country, 1 refused, 2 the war ended.
int16_t ResolveSurrenderDemand(int16_t country, int16_t demander);
// One participant's part in the theatre when the U.S. surrenders: its conflict
// records end and an occupied theatre passes on (victor, installer).
void SettleOccupation(int16_t participant, int16_t theatre, std::vector<TTroopRec>* troops,
                      std::vector<TConflictRec>* conflicts, uint8_t* numbers, uint8_t* countries, int16_t victor,
                      int16_t installer);
