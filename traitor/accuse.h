// The accusation: the chance to convict an advisor on the evidence gathered
// and the President's standing, and the public accusation itself.
#pragma once
#include <cstdint>

struct TAdvisorProfile;

// The cases in which the current traitor is implicated: found targets where
// the traitor is a known or confirmed suspect or was named by the player;
// named (when given) counts those of the last kind.
int16_t CountImplications(int16_t* named);
