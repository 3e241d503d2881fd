// The accusation: implications, the chance of a conviction and the public accusation.
#include "traitor/accuse.h"

#include "shell/vrellstate.h"

int16_t CountImplications(int16_t* named)
{
    int16_t n = 0, byName = 0;
    const int8_t traitor = VRELL_State.CabPos;
    for (const TVVEvent* e = VRELL_CaseListHead; e; e = e->Next) {
        if (!e->TargetFound) continue;
        for (const TVVSuspect& s : e->Suspects) {
            const bool known = s.Advisor == uint8_t(traitor) && (s.State == SUSPECT_KNOWN || s.State == SUSPECT_CONFIRMED);
            const bool namedRight = s.State == uint8_t(traitor);
            if (known || namedRight) {
                n++;
                if (namedRight && !known) byName++;
                break;
            }
        }
    }
    if (named) *named = byName;
    return n;
}
