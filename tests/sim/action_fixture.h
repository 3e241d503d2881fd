// The action executors on the small world: countries whose influence,
// ideology, team and arms a case sets, the executor called as the queue calls
// it, and what it left behind read back (the follow-ups it queued, the report
// the player read, the advisors it took out of office).
#pragma once
#include "sim_fixture.h"

#include <vector>

#include "shell/cabinet.h"
#include "shell/vrellstate.h"
#include "sim/ACTIONS.h"
#include "sim/COMBAT.h"
#include "sim/GENACTON.h"
#include "sim/RELATION.h"
#include "sim/simport.h"

struct TRemoval {
    int16_t Post, Reason, Flags;
};

class ActionWorld : public SimWorld {
protected:
    static inline std::vector<TRemoval> removed;

    void SetUp() override
    {
        SimWorld::SetUp();
        SIM_Port.RemoveAdvisor = [](int16_t post, int16_t, int16_t reason, int16_t flags) {
            removed.push_back({post, reason, flags});
            ADV_Cabinet[post]->Condition = 1;
        };
        NuclearAftermathYears = 0;
        std::free(WORLD_Fallout);
        WORLD_Fallout = (int16_t*)std::calloc(NUM_COUNTRIES, sizeof(int16_t));
        FreshState();
    }
    // What one case of a table changes, put back for the next.
    void FreshState()
    {
        ClearQueue();
        for (const char* f : {"CONFLICT.FIL", "TROOPS.FIL", "DAMAGE.FIL"}) std::remove(f);
        for (TAdvisorProfile* a : ADV_Cabinet) a->Condition = ADVCOND_IN_OFFICE;
        removed.clear();
        ClearVrellState();
        NuclearAftermathYears = 0;
        GameState.USGoodwill = 10;
        // At 60 a hit of two points or more is queued; one point is applied
        // at once (0.6 < 1).
        GameState.Popularity = 60.0f;
        SIM_Transcript.clear();
        SIM_TranscriptOn = 1;
        std::fill(WORLD_Fallout, WORLD_Fallout + NUM_COUNTRIES, int16_t(0));
    }
    // The whole small world written afresh.
    void FreshWorld()
    {
        ResetDataStore();
        WriteWorld();
        ReadDataRecord(WORLD_FILE, WORLD_Record, 0);
        BuildRegions();
        FreshState();
    }
    void TearDown() override
    {
        SIM_Port.RemoveAdvisor = nullptr;
        for (TAdvisorProfile* a : ADV_Cabinet) a->Condition = ADVCOND_IN_OFFICE;
        NuclearAftermathYears = 0;
        ClearVrellState();
        std::free(WORLD_Fallout);
        WORLD_Fallout = nullptr;
        SIM_TranscriptOn = 0;
        SIM_Transcript.clear();
        SimWorld::TearDown();
    }

    // The last report shown to the player, as the transcript holds it.
    static std::string LastReport()
    {
        const std::string mark = "message: ";
        size_t at = SIM_Transcript.rfind("\n" + mark);
        at = at == std::string::npos ? (SIM_Transcript.compare(0, mark.size(), mark) == 0 ? 0 : std::string::npos)
                                     : at + 1;
        if (at == std::string::npos) return "";
        const size_t from = at + mark.size(), end = SIM_Transcript.find('\n', from);
        return SIM_Transcript.substr(from, end == std::string::npos ? std::string::npos : end - from);
    }

    // The executor of the code, called as the queue calls it (report asked).
    int16_t Act(int16_t code, int16_t actor, int16_t victim, int16_t hold = 0, uint16_t crisis = 0,
                uint8_t report = 1, int16_t caseId = -1, double probability = 1.0)
    {
        uint8_t who[3] = {255, 255, 255};
        int32_t id = GameState.NextEventId++;
        return code >= 21 ? ExecuteMilitaryEvent(GAME_EPOCH + 10, -1, id, probability, who, caseId, actor, victim,
                                                 code, hold, crisis, report)
                          : ExecuteCovertEvent(GAME_EPOCH + 10, -1, id, probability, who, caseId, actor, victim,
                                               code, hold, crisis, report);
    }

    // The popularity hits queued, soonest first.
    static std::vector<int> Hits()
    {
        std::vector<int> out;
        for (const TQueueRec& q : Queued(ET_POPULARITY_HIT)) out.push_back(q.eventcode);
        return out;
    }
    static uint32_t Delay(const TQueueRec& q) { return q.timevalue - (uint32_t)(GAME_EPOCH + GameState.GameSeconds); }
    static void ClearQueue()
    {
        QSTUFF_QueueCount = 0;
        SortQueue();
    }

    // The victim's influences as the executor works them out afresh: its
    // military and economic influence both ti, so its total influence is ti
    // at any world peace level.
    void VictimInfluence(int c, double ti)
    {
        TCountryRecord r = Country(c);
        r.MilitaryStrength = Numbers(c).Manpower * r.MilitaryEfficiency;
        r.TotalInfluence = r.MilitaryInfluence = r.EconomicInfluence = ti;
        SetCountry(c, r);
        TWorldRecord w;
        GetWorldRecord(&w);
        w.WorldMilitaryStrength = r.MilitaryStrength * 100.0 / ti;
        w.WorldGNP = r.GNP * 100.0 / ti;
        PutWorldRecord(&w);
    }
    void SetIdeology(int c, char letter)
    {
        TCountryNumbers n = Numbers(c);
        n.Ideology = letter;
        SetNumbers(c, n);
    }
    void SetTeam(int c, uint8_t team)
    {
        TCountryRecord r = Country(c);
        r.Bloc = team;
        SetCountry(c, r);
    }
    void SetLeader(int team, int16_t leader)
    {
        TWorldRecord w;
        GetWorldRecord(&w);
        w.TeamLeaders[team - 1] = leader;
        PutWorldRecord(&w);
    }
    void SetWorldPeace(double p)
    {
        TWorldRecord w;
        GetWorldRecord(&w);
        w.WorldPeaceLevel = (float)p;
        PutWorldRecord(&w);
    }
    static TWorldRecord World()
    {
        TWorldRecord w;
        GetWorldRecord(&w);
        return w;
    }
    // A strong actor next door to a weak victim: an attack starts a war.
    void ReadyForWar(int16_t actor, int16_t victim)
    {
        SetNeighbours(actor, {victim});
        SetNeighbours(victim, {actor});
        TCountryNumbers a = Numbers(actor), v = Numbers(victim);
        a.Manpower = 400000;
        v.Manpower = 2000;
        SetNumbers(actor, a);
        SetNumbers(victim, v);
        SetTroopLevel(actor, actor, 400000);
        SetTroopLevel(victim, victim, 2000);
    }
};
