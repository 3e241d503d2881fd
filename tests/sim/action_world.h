// A small world for hand-worked action cases: actor 20 (or the U.S.) and
// victim 21 of the same ideology 'C' (weight 80, class 5, relation 5); the
// world's military strength 1,000,000 and GNP 10,000 give the victim, whose
// army is 100,000 strong and whose GNP is 1000, military and economic
// influence 10 and so total influence 10 at world peace 3 (weights 0.6 and
// 0.4). The actor's and the U.S.'s influences are 30 and every LER 0.5
// unless a case says otherwise. The victim's ambition and ethic are 3, police
// 2, outcry 20, peace level 3, growth 0.02; its social and military anxieties
// are 0 and its political anxiety 43.875 as the anxiety pass gives them.
// Each case starts from that world; its draws are the first ones of the
// seeded generator.
#pragma once
#include "tests/seed_search.h"
#include "sim_fixture.h"

#include <functional>

#include "shell/cabinet.h"
#include "sim/ACTIONS.h"
#include "sim/RELATION.h"
#include "sim/simport.h"

class ActionCaseWorld : public SimWorld {
public:
    static constexpr int16_t A = 20, V = 21;
    static inline const std::string NOTE = "  I have prepared an executive summary.  All changes as a result of "
                                           "this action will be highlighted.\"";

    using SimWorld::Assets;
    using SimWorld::Country;
    using SimWorld::More;
    using SimWorld::Numbers;
    using SimWorld::SetAssets;
    using SimWorld::SetCountry;
    using SimWorld::SetMore;
    using SimWorld::SetNumbers;
    using SimWorld::Strategy;

    // The smallest seed whose first draws of 1..100 are these.
    static uint32_t SeedFor(const std::vector<int16_t>& draws)
    {
        std::string what = "the draws of 1..100";
        for (int16_t d : draws) what += " " + std::to_string(d);
        return seedsearch::SeedWhere(what, [&] {
            for (int16_t d : draws)
                if (RandomRange(1, 100) != d) return false;
            return true;
        }, 10000000);
    }

    // The messages shown, in order.
    static std::vector<std::string> Said(const char* prefix = "message: ")
    {
        std::vector<std::string> out;
        const size_t n = std::strlen(prefix);
        size_t at = 0;
        while ((at = SIM_Transcript.find(prefix, at)) != std::string::npos) {
            const size_t end = SIM_Transcript.find('\n', at);
            out.push_back(SIM_Transcript.substr(at + n, end - at - n));
            at = end;
        }
        return out;
    }
    static std::vector<std::string> Messages() { return Said(); }

    // The popularity hits queued, as (percent, reason).
    static std::vector<std::pair<int16_t, int16_t>> Hits()
    {
        std::vector<std::pair<int16_t, int16_t>> out;
        for (int i = 0; i < QSTUFF_QueueCount; ++i)
            if (QSTUFF_Queue[i].EventType == ET_POPULARITY_HIT)
                out.push_back({QSTUFF_Queue[i].eventcode, QSTUFF_Queue[i].ActingCountry});
        return out;
    }

    void Ideology(int c, char letter)
    {
        TCountryNumbers n = Numbers(c);
        n.Ideology = letter;
        SetNumbers(c, n);
    }
    template <typename F> void WithNumbers(int c, F f)
    {
        TCountryNumbers n = Numbers(c);
        f(n);
        SetNumbers(c, n);
    }
    template <typename F> void WithCountry(int c, F f)
    {
        TCountryRecord r = Country(c);
        f(r);
        SetCountry(c, r);
    }
    template <typename F> void WithWorld(F f)
    {
        TWorldRecord w;
        GetWorldRecord(&w);
        f(w);
        PutWorldRecord(&w);
    }

    // The world as SetUp left it, put back before each case.
    void PutBack()
    {
        for (size_t k = 0; k < std::size(FILES); ++k) {
            uint8_t* f = GetDataFile(FILES[k]);
            ASSERT_NE(f, nullptr);
            std::copy(kept[k].begin(), kept[k].end(), f);
            ReleaseDataFile(FILES[k], 1);
        }
        std::copy(keptWorld.begin(), keptWorld.end(), WORLD_Record);
        QSTUFF_QueueCount = 0;
        SortQueue();
        SIM_Transcript.clear();
        SIM_Port = TSimPort{};
        HoldCabinetPosts();
        GameState.Popularity = 50.0f;
        GameState.USGoodwill = 0;
        VORTEX_ConfirmAnswer = 1;
    }

protected:
    void SetUp() override
    {
        SimWorld::SetUp();
        SIM_Port = TSimPort{};
        SIM_Transcript.clear();
        SIM_TranscriptOn = 1;
        WithWorld([](TWorldRecord& w) {
            w.WorldMilitaryStrength = 1e6;
            w.WorldGNP = 10000;
        });
        for (int c : {(int)A, (int)V, (int)US_COUNTRY}) {
            TCountryRecord r = Country(c);
            r.MilitaryStrength = 1e5;
            r.TotalInfluence = r.MilitaryInfluence = r.EconomicInfluence = c == V ? 10 : 30;
            SetCountry(c, r);
        }
        TCountryMoreNums m = More(V);
        m.SocialProgramShare = 0.05f;
        m.HumanitarianAidReceived = 1000.0;
        SetMore(V, m);
        keptWorld.assign(WORLD_Record, WORLD_Record + WORLD_REC_BYTES);
        kept.clear();
        for (int file : FILES) {
            const uint8_t* f = GetDataFile(file);
            ASSERT_NE(f, nullptr);
            kept.emplace_back(f, f + DataFileBytes(file));
            ReleaseDataFile(file, 0);
        }
    }
    void TearDown() override
    {
        SIM_Port = TSimPort{};
        SIM_TranscriptOn = 0;
        SIM_Transcript.clear();
        HoldCabinetPosts();
        SimWorld::TearDown();
    }

private:
    std::vector<std::vector<uint8_t>> kept;
    std::vector<uint8_t> keptWorld;
    static constexpr int FILES[] = {COUNTRY_FILE, NUMBERS_FILE, STRATEGY_FILE, ASSET_FILE, MORENUMS_FILE, REGION_FILE};
};

// One hand-worked case of an executor: the draws it meets, the world it
// changes first, the result, and what it checks after.
struct TActionCase {
    const char* what;
    int16_t code, actor;
    std::vector<int16_t> draws;
    std::function<void(ActionCaseWorld&)> setup;
    int16_t result;
    std::function<void(ActionCaseWorld&)> check;
    int16_t victim = ActionCaseWorld::V;
    uint8_t report = 1;
    int16_t relation = 5;
    uint16_t crisis = 0;
    int16_t hold = 0;
    int16_t caseId = -1;
};

// Runs each case through the executor from a fresh world.
inline void RunActionCases(ActionCaseWorld& t, const std::vector<TActionCase>& cases)
{
    for (const TActionCase& c : cases) {
        SCOPED_TRACE(c.what);
        t.PutBack();
        if (c.setup) c.setup(t);
        ASSERT_EQ(RelationLevel(c.actor, c.victim), c.relation);
        Crt_Srand(ActionCaseWorld::SeedFor(c.draws));
        uint8_t who[3] = {255, 255, 255};
        const int32_t id = GameState.NextEventId++;
        EXPECT_EQ(ExecuteActionByCode((uint32_t)(GAME_EPOCH + GameState.GameSeconds), -1, id, 1.0, who, c.caseId,
                                      c.actor, c.victim, c.code, c.hold, c.crisis, c.report),
                  c.result);
        if (c.check) c.check(t);
    }
}
