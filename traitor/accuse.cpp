// The accusation: implications, the chance of a conviction and the public accusation.
#include "traitor/accuse.h"

#include "shell/cabinet.h"
#include "shell/datastore.h"
#include "shell/gamestate.h"
#include "shell/records.h"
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

int16_t ConvictionChance(TAdvisorProfile* a, int16_t probes, int16_t implications, int16_t firewall, int16_t* named)
{
    if (!a) return 0;
    if (probes < 0) {
        probes = 0;
        for (int k = 0; k < a->NumRoomClues && k < ADV_ROOM_PROBES; k++)
            if (a->RoomProbes[k]) probes++;
    }
    if (implications < 0) implications = CountImplications(named);
    if (firewall < 0) firewall = a->FirewallBreached ? 1 : 0;
    const float V = float(VRELL_Values[0][21]);
    const float W = float(VRELL_Values[0][20]);
    double ler = 0.0;
    uint8_t rec[COUNTRY_REC_BYTES];
    if (ReadDataRecord(COUNTRY_FILE, rec, US_COUNTRY)) {
        TCountryRecord us;
        DecodeCountryRecord(rec, &us);
        ler = us.LER;
    }
    const int phase = VRELL_State.Phase;
    const float rankBonus = a->CabinetRank == 1 ? 25.0f : a->CabinetRank <= 3 ? 0.0f : -25.0f;
    const float S = V - 10.0f * float(phase - 1) + (float(ler) * 100.0f + GameState.Popularity) / 2.0f -
                    (a->CurrentPower + rankBonus);
    float E = 0.0f;
    const int n = implications, r = probes;
    if (phase <= 2) {
        E = float(firewall ? 1 : 0) * V / 3.0f;
        if (phase <= 1) {
            static const float kProbes1[6] = {-1.0f / 6, 0.0f, 1.0f / 12, 1.0f / 6, 1.0f / 3, 2.0f / 3};
            E += V * kProbes1[r < 5 ? r : 5];
        } else {
            static const float kProbes2[6] = {-1.0f / 3, 0.0f, 1.0f / 3, 2.0f / 3, 5.0f / 6, 55.0f / 60};
            E += V * kProbes2[r < 5 ? r : 5];
        }
        static const float kImplied[6] = {-1.0f / 3, 0.0f, 1.0f / 6, 1.0f / 3, 2.0f / 3, 5.0f / 6};
        E += V * kImplied[n < 5 ? n : 5];
    } else {
        static const float kImplied3[7] = {0.0f, 1.0f / 2, 1.0f, 5.0f / 4, 17.0f / 12, 3.0f / 2, 19.0f / 12};
        E = V * kImplied3[n < 6 ? n : 6];
    }
    return int16_t(W * S / 100.0f + (100.0f - W) * E / 100.0f);
}
