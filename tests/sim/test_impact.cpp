// The impact of a proposed U.S. action on the presidency: for each code the
// figures it previews, the score and the rating, worked by hand.
#include "sim_fixture.h"

#include <functional>

#include "platform/crand.h"
#include "sim/IMPACT.h"
#include "sim/RELATION.h"

namespace {
class ImpactRating : public SimWorld {
protected:
    void Fresh()
    {
        ResetDataStore();
        WriteWorld();
        ReadDataRecord(WORLD_FILE, WORLD_Record, 0);
        GameState.Popularity = 60;
    }
    // Country 21 as the current country, the U.S. summary from its records.
    void Current()
    {
        GameState.CurrentCountry = 21;
        uint8_t b[MAX_REC_BYTES];
        ReadDataRecord(COUNTRY_FILE, b, 21);
        std::memcpy(CUR_CountryRec, b, COUNTRY_REC_BYTES);
        ReadDataRecord(NUMBERS_FILE, b, 21);
        std::memcpy(CUR_NumbersRec, b, NUMBERS_REC_BYTES);
        ReadDataRecord(MORENUMS_FILE, b, 21);
        std::memcpy(CUR_MoreNumsRec, b, MORENUMS_REC_BYTES);
        TCountryRecord us = Country(US_COUNTRY);
        TCountryNumbers un = Numbers(US_COUNTRY);
        CUR_USSummary->LER = us.LER;
        CUR_USSummary->TotalInfluence = us.TotalInfluence;
        CUR_USSummary->Ethic = un.Ethic;
        CUR_USSummary->Ideology = un.Ideology;
    }
    void WorldPeace(float w)
    {
        TWorldRecord r;
        GetWorldRecord(&r);
        r.WorldPeaceLevel = w;
        PutWorldRecord(&r);
    }
};
} // namespace

// The U.S. against country 21 in the small world: LER 0.5, ethic 3,
// ambition 3, peace 3, growth 0.02 both, total and military influence 2,
// world peace 3, popularity 60, trade status 3, relation 7. The ideological
// distance e: 'C' against 'C' 3; 'A' against 'B' (hostile) 0, 'C' against
// 'A' (neutral) 1, 'G' against 'A' (friendly) 2. A first draw of 1 (seed
// 181) succeeds wherever the estimate is at least 1, a draw of 100 (seed 72)
// fails wherever it is below 100. Unchanged figures read -1.
TEST_F(ImpactRating, EachCodePreviewsItsFiguresAndScores)
{
    const uint32_t OK = 181, FAIL = 72;
    struct Case {
        const char* what;
        int16_t code;
        uint32_t seed;
        char us, target;
        std::function<void()> setup;
        // ethic, ambition, LER, peace, world peace
        double ethic, ambition, ler, peace, world;
        int32_t trade, secrecy, score;
        int16_t rating;
    };
    auto pop = [this](float p) { return [this, p] { GameState.Popularity = p; }; };
    auto usLER = [this](double l) { return [this, l] { Set(US_COUNTRY, [l](TCountryRecord& r) { r.LER = l; }); }; };
    auto usEthic = [this](float e) { return [this, e] { SetN(US_COUNTRY, [e](TCountryNumbers& n) { n.Ethic = e; }); }; };
    auto none = [] {};
    const Case cases[] = {
        // 0.5 < 0.6: x 1.01; 3 + 3 x 0.01; row 1
        {"social reform", 0, OK, 'C', 'C', none, 3.03, -1, 0.505, -1, -1, -1, -1, 0, 3},
        {"social reform, hostile", 0, OK, 'A', 'B', none, 3.03, -1, 0.505, -1, -1, -1, -1, 4, 4},
        {"social reform, LER 0.6", 0, OK, 'C', 'C', usLER(0.6), 3.03, -1, -1, -1, -1, -1, -1, 0, 3},
        {"social reform fails", 0, FAIL, 'C', 'C', none, -1, -1, -1, -1, -1, -1, -1, -2, 2},
        // neutral: row 27 gives -1
        {"social reform fails, neutral", 0, FAIL, 'C', 'A', none, -1, -1, -1, -1, -1, -1, -1, -1, 3},
        // equal ethics: estimate 0, rated 3 whatever the score (row 28: -2)
        {"human rights, no chance", 1, OK, 'C', 'C', none, -1, -1, 0.495, -1, -1, -1, -1, -2, 3},
        // ethic 4: 4 + 2 x 0.02; LER x 1.02
        {"human rights", 1, OK, 'C', 'C', usEthic(4), 4.04, -1, 0.51, -1, -1, -1, -1, 0, 3},
        {"human rights fails", 1, FAIL, 'C', 'C', usEthic(4), -1, -1, 0.495, -1, -1, -1, -1, -2, 2},
        {"human rights fails, friendly", 1, FAIL, 'G', 'A', usEthic(4), -1, -1, 0.495, -1, -1, -1, -1, -1, 3},
        // ethic x 1.01, ambition x 0.99; world (2 / 100 + 1) x 3 = 3.06;
        // 40 < 3.06 x 15: 2
        {"envoy, popularity 40", 2, OK, 'C', 'C', pop(40), 3.03, 2.97, 0.505, -1, 3.06, -1, -1, 2, 4},
        {"envoy, popularity 60", 2, OK, 'C', 'C', none, 3.03, 2.97, 0.505, -1, 3.06, -1, -1, 0, 3},
        // failed: 20 < 3 x 8: 1
        {"envoy fails, popularity 20", 2, FAIL, 'C', 'C', pop(20), 3.03, 2.97, 0.4975, -1, -1, -1, -1, 1, 3},
        // 25 is not below 3 x 8 = 24: 0
        {"envoy fails, popularity 25", 2, FAIL, 'C', 'C', pop(25), 3.03, 2.97, 0.4975, -1, -1, -1, -1, 0, 3},
        {"envoy fails, popularity 30", 2, FAIL, 'C', 'C', pop(30), 3.03, 2.97, 0.4975, -1, -1, -1, -1, 0, 3},
        {"cultural exchange, popularity 40", 3, OK, 'C', 'C', pop(40), 3.03, 2.985, -1, -1, -1, -1, -1, 1, 3},
        // 3.03 below the target's 4: x 1.02
        {"cultural exchange, a higher ethic", 3, OK, 'C', 'C', [&] { SetN(21, [](TCountryNumbers& n) { n.Ethic = 4; }); },
         3.0906, 2.985, -1, -1, -1, -1, -1, 0, 3},
        {"cultural exchange fails", 3, FAIL, 'C', 'C', none, 3.03, 2.985, 0.4975, -1, -1, -1, -1, 0, 3},
        {"presence", 4, OK, 'C', 'C', none, 3.03, 2.97, -1, 3.015, -1, -1, -1, 0, 3},
        {"presence, a higher ethic", 4, OK, 'C', 'C', [&] { SetN(21, [](TCountryNumbers& n) { n.Ethic = 4; }); }, 3.0603,
         2.97, -1, 3.015, -1, -1, -1, 0, 3},
        {"presence fails", 4, FAIL, 'C', 'C', none, 3.03, -1, 0.4975, -1, -1, -1, -1, 0, 3},
        {"economic ties", 5, OK, 'C', 'C', none, 3.003, -1, -1, 3.006, -1, -1, -1, 0, 3},
        {"economic ties fail", 5, FAIL, 'C', 'C', none, 3.003, -1, 0.4975, -1, -1, -1, -1, 0, 3},
        // relation 7 > 4: -2
        {"condemnation", 6, OK, 'C', 'C', none, -1, -1, -1, -1, -1, -1, -1, -2, 2},
        // two teamless countries of influence 2 stand at 7, the neutral
        // limit makes it 5, still above 4: -2 (popularity 60)
        {"condemnation, neutral", 6, OK, 'C', 'A', none, -1, -1, -1, -1, -1, -1, -1, -2, 2},
        // relation 3, popularity 40, ambition 6: trunc((6 - 2) x 0.5)
        {"condemnation, hostile", 6, OK, 'A', 'B',
         [&] {
             GameState.Popularity = 40;
             SetN(21, [](TCountryNumbers& n) { n.Ambition = 6; });
         },
         -1, -1, -1, -1, -1, -1, -1, 2, 4},
        // ambition 5: trunc((5 - 2) x 0.5) = trunc(1.5) = 1
        {"condemnation, hostile, ambition 5", 6, OK, 'A', 'B',
         [&] {
             GameState.Popularity = 40;
             SetN(21, [](TCountryNumbers& n) { n.Ambition = 5; });
         },
         -1, -1, -1, -1, -1, -1, -1, 1, 3},
        // d = |trunc(52 - 2)| = 50: x (1 - 50 / 1000)
        {"condemnation fails", 6, FAIL, 'C', 'C', [&] { Set(21, [](TCountryRecord& r) { r.TotalInfluence = 52; }); }, -1,
         -1, 0.475, -1, -1, -1, -1, 0, 3},
        // LER 0.35 above 0.3: x (1 - 50 / 1000) = 0.3325
        {"condemnation fails, LER 0.35", 6, FAIL, 'C', 'C',
         [&] {
             Set(21, [](TCountryRecord& r) { r.TotalInfluence = 52; });
             Set(US_COUNTRY, [](TCountryRecord& r) { r.LER = 0.35; });
         },
         -1, -1, 0.3325, -1, -1, -1, -1, 0, 3},
        {"condemnation fails, LER 0.3", 6, FAIL, 'C', 'C',
         [&] {
             Set(21, [](TCountryRecord& r) { r.TotalInfluence = 52; });
             Set(US_COUNTRY, [](TCountryRecord& r) { r.LER = 0.3; });
         },
         -1, -1, -1, -1, -1, -1, -1, 0, 3},
        {"investment", 7, OK, 'C', 'C', none, -1, -1, -1, -1, -1, -1, -1, 0, 3},
        {"investment, hostile", 7, OK, 'A', 'B', none, -1, -1, -1, -1, -1, -1, -1, -2, 2},
        {"investment fails", 7, FAIL, 'C', 'C', none, -1, -1, 0.495, -1, -1, -1, -1, -1, 3},
        {"investment fails, hostile", 7, FAIL, 'A', 'B', none, -1, -1, 0.495, -1, -1, -1, -1, -3, 2},
        // 0.027 > 0.02 x 1.34: x 0.995, nothing else (and estimate 0)
        {"investment in a faster economy", 7, OK, 'C', 'C',
         [&] { SetN(21, [](TCountryNumbers& n) { n.GNPGrowth = 0.027f; }); }, -1, -1, 0.4975, -1, -1, -1, -1, 0, 3},
        // 3 raised to 4 at relation 7: x (1 + 2 / 300); 2
        {"most favoured", 8, OK, 'C', 'C', none, -1, -1, 0.5 * (1 + 2 / 300.0), -1, -1, 4, -1, 2, 4},
        // 3 lowered to 2: x (1 - 2 / 300); -6
        {"restricted", 10, OK, 'C', 'C', none, -1, -1, 0.5 * (1 - 2 / 300.0), -1, -1, 2, -1, -6, 1},
        {"regulated as it is", 9, OK, 'C', 'C', none, -1, -1, -1, -1, -1, 3, -1, 0, 3},
        // relation 3: the LER stays; raised, hostile: -3
        {"most favoured, hostile", 8, OK, 'A', 'B', none, -1, -1, -1, -1, -1, 4, -1, -3, 2},
        {"restricted, friendly", 10, OK, 'G', 'A', none, -1, -1, 0.5 * (1 - 2 / 300.0), -1, -1, 2, -1, -3, 2},
        // ethic x 0.95; LER x (1 + 4 / 200) or x (1 - 4 / 300)
        {"arms to rebels", 12, OK, 'C', 'C', none, 2.85, -1, 0.51, -1, -1, -1, -1, 0, 3},
        {"arms to rebels fails", 12, FAIL, 'C', 'C', none, 2.85, -1, 0.5 * (1 - 4 / 300.0), -1, -1, -1, -1, 0, 3},
        // k 2: ethic x 0.98, peace x 0.99; secrecy min(50 + 25, 90); the
        // U.S. influence 12 against 2 and no political anxiety (ambition 0):
        // IE = 10 x 3 x 80 / 10000 = 0.24, ambition x 1.024; LER x 1.05
        {"sabotage", 14, OK, 'C', 'C',
         [&] {
             Set(US_COUNTRY, [](TCountryRecord& r) { r.TotalInfluence = 12; });
             SetN(21, [](TCountryNumbers& n) { n.Ambition = 0; });
         },
         2.94, 3.072, 0.525, 2.97, -1, -1, 75, 0, 3},
        // ethic x 0.98 twice, LER x 0.98
        {"sabotage fails", 14, FAIL, 'C', 'C', none, 2.8812, -1, 0.49, 2.97, -1, -1, 75, 0, 3},
        // k 8: ethic x 0.92, peace x 0.99 twice, LER x 1.2
        {"assassination", 16, OK, 'C', 'C', none, 2.76, 3, 0.6, 2.9403, -1, -1, 75, 0, 3},
        // k 4, LER 0.8: secrecy 105 held at 90; LER x 0.96, ethic x 0.96 twice
        {"coup fails, LER 0.8", 15, FAIL, 'C', 'C', usLER(0.8), 2.7648, -1, 0.768, 2.97, -1, -1, 90, 0, 3},
        {"coup fails, LER 0.3", 15, FAIL, 'C', 'C', usLER(0.3), 2.7648, -1, 0.288, 2.97, -1, -1, 55, 0, 3},
        // the estimate -1 never lets a peace offer succeed: 0, 0, trunc(3 /
        // 3), trunc(3 x 0.5)
        {"peace, hostile", 17, OK, 'A', 'B', none, -1, -1, -1, -1, -1, -1, -1, 0, 3},
        {"peace, neutral", 17, OK, 'C', 'A', none, -1, -1, -1, -1, -1, -1, -1, 0, 3},
        {"peace, friendly", 17, OK, 'G', 'A', none, -1, -1, -1, -1, -1, -1, -1, 1, 3},
        {"peace, same", 17, OK, 'C', 'C', none, -1, -1, -1, -1, -1, -1, -1, 1, 3},
        // world peace 2: trunc((6 - 2) / 3) = 1; trunc((6 - 2) x 0.5) = 2
        {"peace, friendly, world peace 2", 17, OK, 'G', 'A', [&] { WorldPeace(2); }, -1, -1, -1, -1, -1, -1, -1, 1, 3},
        {"peace, same, world peace 2", 17, OK, 'C', 'C', [&] { WorldPeace(2); }, -1, -1, -1, -1, -1, -1, -1, 2, 4},
        {"discourage military", 18, OK, 'C', 'C', none, -1, -1, 0.51, 3.03, -1, -1, -1, 0, 3},
        {"discourage military, hostile", 18, OK, 'A', 'B', none, -1, -1, 0.51, 3.03, -1, -1, -1, 4, 4},
        {"discourage military fails, hostile", 18, FAIL, 'A', 'B', none, -1, -1, 0.495, -1, -1, -1, -1, 1, 3},
        {"encourage military", 19, OK, 'C', 'C', none, -1, -1, 0.505, 2.985, -1, -1, -1, 2, 4},
        {"encourage military, hostile", 19, OK, 'A', 'B', none, -1, -1, 0.505, 2.985, -1, -1, -1, -10, 1},
        {"encourage military fails, hostile", 19, FAIL, 'A', 'B', none, -1, -1, 0.495, -1, -1, -1, -1, -5, 1},
        {"encourage military fails, neutral", 19, FAIL, 'C', 'A', none, -1, -1, 0.495, -1, -1, -1, -1, -1, 3},
        // world 3 x (1 - 2 x 2 / 100); s = 3: LER x 1.03, ethic x 0.9,
        // peace x 0.99; same: trunc(-30)
        {"surgical strike", 20, OK, 'C', 'C', none, 2.7, -1, 0.515, 2.97, 2.88, -1, -1, -30, 1},
        // influence 9: s = 10; world 3 x (1 - 18 / 100); LER x 1.1;
        // -10 x 10 = -100 held at -80
        {"surgical strike, influence 9", 20, OK, 'C', 'C', [&] { Set(21, [](TCountryRecord& r) { r.TotalInfluence = 9; }); },
         2.7, -1, 0.55, 2.97, 2.46, -1, -1, -80, 1},
        {"surgical strike, friendly", 20, OK, 'G', 'A', none, 2.7, -1, 0.515, 2.97, 2.88, -1, -1, -9, 1},
        // hostile, ambition 5: (5 - 3) x 4
        {"surgical strike, hostile", 20, OK, 'A', 'B', [&] { SetN(21, [](TCountryNumbers& n) { n.Ambition = 5; }); }, 2.7,
         -1, 0.515, 2.97, 2.88, -1, -1, 8, 5},
        // missed: ambition x 1.05, LER and ethic x 0.95; -2 x 3; 2 x -20
        // held at -20; 2 x -32 held at -50
        {"surgical strike misses, hostile", 20, FAIL, 'A', 'B', none, 2.85, 3.15, 0.475, -1, 2.88, -1, -1, -6, 1},
        {"surgical strike misses, friendly", 20, FAIL, 'G', 'A', none, 2.85, 3.15, 0.475, -1, 2.88, -1, -1, -20, 1},
        {"surgical strike misses, same", 20, FAIL, 'C', 'C', none, 2.85, 3.15, 0.475, -1, 2.88, -1, -1, -50, 1},
        // -(3 - 1) x (2 + 10) / 3 = -8
        {"attack, hostile", 21, OK, 'A', 'B', none, -1, -1, -1, -1, -1, -1, -1, -8, 1},
        // (5 - 3) x 6 = 12
        {"attack, neutral", 21, OK, 'C', 'A', [&] { SetN(21, [](TCountryNumbers& n) { n.Ambition = 5; }); }, -1, -1, -1, -1,
         -1, -1, -1, 12, 5},
        // -(2 + 5) x 3 = -21; -(2 + 10) x 3 = -36
        {"attack, friendly", 21, OK, 'G', 'A', none, -1, -1, -1, -1, -1, -1, -1, -21, 1},
        {"attack, same", 21, OK, 'C', 'C', none, -1, -1, -1, -1, -1, -1, -1, -36, 1},
        // 3 x 0.15 = 0.45 is not above 0.5: LER unchanged; peace and ethic
        // x 1.05; trunc(3)
        {"discourage nuclear", 22, OK, 'C', 'C', none, 3.15, -1, -1, 3.15, -1, -1, -1, 3, 4},
        {"discourage nuclear, LER 0.4", 22, OK, 'C', 'C', usLER(0.4), 3.15, -1, 0.42, 3.15, -1, -1, -1, 3, 4},
        {"discourage nuclear, ethic 6", 22, OK, 'C', 'C', usEthic(6), 6.3, -1, -1, 3.15, -1, -1, -1, 6, 5},
        // failed: LER x 0.995 above 0.4, peace and ethic x 1.01;
        // trunc(3.03 x 0.25) = 0; trunc(6.06 x 0.25) = 1
        {"discourage nuclear fails", 22, FAIL, 'C', 'C', none, 3.03, -1, 0.4975, 3.03, -1, -1, -1, 0, 3},
        {"discourage nuclear fails, ethic 6", 22, FAIL, 'C', 'C', usEthic(6), 6.06, -1, 0.4975, 3.03, -1, -1, -1, 1, 3},
        // LER 0.3 x (1.1 - 4 x 3); trunc(2 - 3); ethic 3 x 0.95
        {"encourage nuclear, LER 0.3", 23, OK, 'C', 'C', usLER(0.3), 2.85, -1, 0.3 * (1.1 - 12), -1, -1, -1, -1, -1, 3},
        // LER 0.45 is not below 0.4: unchanged
        {"encourage nuclear, LER 0.45", 23, OK, 'C', 'C', usLER(0.45), 2.85, -1, -1, -1, -1, -1, -1, -1, 3},
        {"encourage nuclear, ethic 6", 23, OK, 'C', 'C', usEthic(6), 5.7, -1, -1, -1, -1, -1, -1, -4, 2},
        // trunc(-(1.5 + 1))
        {"encourage nuclear fails", 23, FAIL, 'C', 'C', none, 2.85, -1, 0.495, -1, -1, -1, -1, -2, 2},
        {"encourage nuclear fails, LER 0.4", 23, FAIL, 'C', 'C', usLER(0.4), 2.85, -1, -1, -1, -1, -1, -1, -2, 2},
        {"encourage nuclear, ethic 2", 23, OK, 'C', 'C', usEthic(2), -1, -1, -1, -1, -1, -1, -1, 0, 3},
        // ambition 3 + 2, ethic 3 - 2, LER x 0.9, peace 1; -3 x 5, 1, 2, 4
        {"nuclear strike, same", 24, OK, 'C', 'C', none, 1, 5, 0.45, 1, -1, -1, -1, -15, 1},
        {"nuclear strike, hostile", 24, OK, 'A', 'B', none, 1, 5, 0.45, 1, -1, -1, -1, -3, 2},
        {"nuclear strike, neutral", 24, OK, 'C', 'A', none, 1, 5, 0.45, 1, -1, -1, -1, -6, 1},
        {"nuclear strike, friendly", 24, OK, 'G', 'A', none, 1, 5, 0.45, 1, -1, -1, -1, -12, 1},
        // world peace 2: ambition 2 - 1 + 3, ethic 3 - 1; -2 x 5 = -10
        {"nuclear strike, same, peace 2", 24, OK, 'C', 'C',
         [&] {
             TWorldRecord w;
             GetWorldRecord(&w);
             w.WorldPeaceLevel = 2;
             PutWorldRecord(&w);
         },
         2, 4, 0.45, 1, -1, -1, -1, -10, 1},
        // ambition 5 + 2 held at 6
        {"nuclear strike, ambition 5", 24, OK, 'C', 'C',
         [&] { SetN(US_COUNTRY, [](TCountryNumbers& n) { n.Ambition = 5; }); }, 1, 6, 0.45, 1, -1, -1, -1, -15, 1},
        {"espionage", 13, OK, 'C', 'C', none, -1, -1, -1, -1, -1, -1, -1, 0, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fresh();
        SetN(US_COUNTRY, [&](TCountryNumbers& n) { n.Ideology = c.us; });
        SetN(21, [&](TCountryNumbers& n) { n.Ideology = c.target; });
        c.setup();
        Current();
        if (c.code == 6 || c.code == 8 || c.code == 10) {
            ASSERT_EQ(RelationLevel(US_COUNTRY, 21) > 4, c.us == c.target || c.us == 'G' || c.target == 'A');
        }
        TImpactDetail d;
        std::memset(&d, 0x55, sizeof d);
        Crt_Srand(c.seed);
        EXPECT_EQ(ImpactOnPres(nullptr, c.code, &d), c.rating);
        EXPECT_NEAR(d.NewEthic, c.ethic, 1e-5);
        EXPECT_NEAR(d.NewAmbition, c.ambition, 1e-5);
        EXPECT_NEAR(d.NewLER, c.ler, 1e-9);
        EXPECT_NEAR(d.NewPeaceLevel, c.peace, 1e-9);
        EXPECT_NEAR(d.NewWorldPeace, c.world, 1e-5);
        EXPECT_EQ(d.NewTradeStatus, c.trade);
        EXPECT_EQ(d.SecrecyChance, c.secrecy);
        EXPECT_EQ(d.Score, c.score);
    }
}

// The detail's old figures are the President's own; one draw decides
// success against the estimate.
TEST_F(ImpactRating, TheOldFiguresAndTheDraw)
{
    Fresh();
    SetN(US_COUNTRY, [](TCountryNumbers& n) { n.Ambition = 4; });
    Set(US_COUNTRY, [](TCountryRecord& r) { r.PeaceLevel = 2.5; });
    TCountryMoreNums m = More(21);
    m.TradeStatus[0] = 2;
    SetMore(21, m);
    Current();
    // the condemnation's estimate is 70: a draw of 70 succeeds, 71 fails
    struct {
        uint32_t seed;
        int draw;
        uint8_t succeeded;
    } cases[] = {{50, 70, 1}, {15, 71, 0}};
    for (const auto& c : cases) {
        Crt_Srand(c.seed);
        ASSERT_EQ(RandomRange(1, 100), c.draw);
        TImpactDetail d;
        Crt_Srand(c.seed);
        ImpactOnPres(nullptr, ACT_CONDEMNATION, &d);
        EXPECT_EQ(d.Succeeded, c.succeeded);
        EXPECT_EQ(d.OldEthic, 3.0f);
        EXPECT_EQ(d.OldAmbition, 4.0f);
        EXPECT_EQ(d.OldLER, 0.5);
        EXPECT_EQ(d.OldPeaceLevel, 2.5);
        EXPECT_EQ(d.OldWorldPeace, 3.0f);
        EXPECT_EQ(d.OldTradeStatus, 2);
    }
}

// A friendly pair at relation 4 (ideological standing 4 apart: 7 - 4 = 3,
// lifted to 4 for moderate friends) sits between the two LER rules of a
// trade change: the LER stays, only the score moves (e = 2).
TEST_F(ImpactRating, TradeAtRelationFourLeavesTheLER)
{
    struct {
        const char* what;
        int16_t code;
        int32_t trade, score;
        int16_t rating;
    } cases[] = {
        {"most favoured", 8, 4, 1, 3}, // 3 raised to 4: +1
        {"restricted", 10, 2, -3, 2},  // 3 lowered to 2: -3
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Fresh();
        SetN(US_COUNTRY, [](TCountryNumbers& n) { n.Ideology = 'G'; });
        SetN(21, [](TCountryNumbers& n) { n.Ideology = 'A'; });
        Set(21, [](TCountryRecord& r) { r.IdeologyStanding = 4; });
        Current();
        ASSERT_EQ(RelationLevel(US_COUNTRY, 21), 4);
        TImpactDetail d;
        Crt_Srand(181);
        EXPECT_EQ(ImpactOnPres(nullptr, c.code, &d), c.rating);
        EXPECT_EQ(d.NewLER, -1.0);
        EXPECT_EQ(d.NewTradeStatus, c.trade);
        EXPECT_EQ(d.Score, c.score);
    }
}
