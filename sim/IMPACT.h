// The likely impact of a proposed U.S. action on the presidency.
#pragma once
#include <cstdint>

struct TImpactDetail {
    float OldEthic, OldAmbition;
    double OldLER, OldPeaceLevel;
    float OldWorldPeace;
    int32_t OldTradeStatus;
    float NewEthic, NewAmbition;
    double NewLER, NewPeaceLevel;
    float NewWorldPeace;
    int32_t NewTradeStatus;
    int32_t Score;
    int32_t SecrecyChance;
    uint8_t Succeeded;
};

extern const int8_t ImpactTable[53][4];
// 1 (very bad) .. 5 (very good); the advisor argument is not used.
int16_t ImpactOnPres(const void* advisor, int16_t code, TImpactDetail* detail);
