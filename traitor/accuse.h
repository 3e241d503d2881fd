// The accusation: the chance to convict an advisor on the evidence gathered
// and the President's standing, and the public accusation itself.
#pragma once
#include <cstdint>

struct TAdvisorProfile;

// The cases in which the current traitor is implicated: found targets where
// the traitor is a known or confirmed suspect or was named by the player;
// named (when given) counts those of the last kind.
int16_t CountImplications(int16_t* named);
// The chance in per cent (not held to 0..100) that accusing the advisor
// convicts him: the President's standing against the advisor's and the
// evidence. -1 for probes, implications or firewall counts it here (room
// probes among the advisor's room clues, CountImplications, the breach);
// named takes CountImplications' count of named rows when it is counted here.
int16_t ConvictionChance(TAdvisorProfile* advisor, int16_t probes, int16_t implications, int16_t firewall,
                         int16_t* named);

// The history record of an accusation: type and code; result 1 convicted.
constexpr int16_t ACCUSATION_EVENT_TYPE = 12;
constexpr int16_t ACCUSATION_EVENT_CODE = 1;
// The reason codes of the hits that follow an accusation.
constexpr int16_t REASON_CONVICTION = 50;
constexpr int16_t REASON_ACCUSATION = 51;

// The public accusation of the advisor (-1 for probes, implications or
// firewall counts them as ConvictionChance does); ends in the maps sector.
void AccuseAdvisor(TAdvisorProfile* a, int16_t probes, int16_t implications, int16_t firewall);
