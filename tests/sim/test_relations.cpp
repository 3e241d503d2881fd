// How two countries stand towards each other: the ideology table and the
// relation level, each case worked out by hand from the rules.
#include "sim_fixture.h"

#include <algorithm>

#include "sim/RELATION.h"
#include "platform/crand.h"

namespace {
// One side of a pair; unset figures are a small, moderate, teamless
// capitalist country.
struct Side {
    double ti = 2, mi = 2, ei = 2, ri = 0;
    int16_t standing = 0;
    uint8_t bloc = 0;
    float ethic = 3, ambition = 3;
    char ideo = 'A';
    bool dominant = false;
};

class Relations : public SimWorld {
protected:
    void Place(int16_t c, const Side& s)
    {
        TCountryRecord r = Country(c);
        r.TotalInfluence = s.ti;
        r.MilitaryInfluence = s.mi;
        r.EconomicInfluence = s.ei;
        r.RegionalInfluence = s.ri;
        r.IdeologyStanding = s.standing;
        r.Bloc = s.bloc;
        SetCountry(c, r);
        TCountryNumbers n = Numbers(c);
        n.Ethic = s.ethic;
        n.Ambition = s.ambition;
        n.Ideology = s.ideo;
        SetNumbers(c, n);
    }
    void Pair(int16_t a, const Side& A, int16_t b, const Side& B)
    {
        Place(a, A);
        Place(b, B);
        TWorldRecord w;
        GetWorldRecord(&w);
        for (int16_t& d : w.DominantMilitaryGroup) d = -1;
        int k = 0;
        if (A.dominant) w.DominantMilitaryGroup[k++] = a;
        if (B.dominant) w.DominantMilitaryGroup[k++] = b;
        PutWorldRecord(&w);
    }
};
} // namespace

// Every pair of letters: h hostile, f friendly, . neutral; a row is the
// second letter, a column the first, both in the order ABCDEFGHJKLM.
TEST(Judgements, IdeologyAffinityForEveryPairOfLetters)
{
    const struct {
        char y;
        const char* row;
    } rows[] = {
        {'A', "fh.h.hf.f..."}, // hostile BDF, friendly AGJ
        {'B', "h.hhhh.hh..h"}, // hostile CAHJDEFM, friendly none
        {'C', ".hf....h...."}, // hostile HB, friendly C
        {'D', "hh.f.hh....."}, // hostile BGFA, friendly D
        {'E', ".h..fh.h...."}, // hostile HFB, friendly E
        {'F', "hh.hhf.h...."}, // hostile EHADB, friendly F
        {'G', "f..h.....hhh"}, // hostile DMKL, friendly A
        {'H', ".hh.hh..hhh."}, // hostile KLBCJEF, friendly none
        {'J', "fh.....h...."}, // hostile BH, friendly A
        {'K', "......hh.f.."}, // hostile HG, friendly K
        {'L', "......hh...."}, // hostile HG, friendly none
        {'M', ".h....h....f"}, // hostile GB, friendly M
    };
    const char* letters = "ABCDEFGHJKLM";
    for (const auto& r : rows)
        for (int k = 0; k < 12; ++k) {
            const int16_t expected = r.row[k] == 'h' ? AFF_HOSTILE : r.row[k] == 'f' ? AFF_FRIENDLY : AFF_NEUTRAL;
            EXPECT_EQ(IdeologyAffinity(letters[k], r.y), expected) << letters[k] << " in the eyes of " << r.y;
        }
}

TEST_F(Relations, LevelsWorkedOutByHand)
{
    // A and J befriend each other, A and C are neutral, A and B hostile.
    // Friendly: below 4 becomes 4 (moderate) or 3; neutral: above 5 becomes
    // 5, below 3 becomes 3 (moderate) or 2; hostile: 4 or more becomes 3.
    const struct {
        int16_t a;
        Side A;
        int16_t b;
        Side B;
        int16_t level;
        const char* why;
    } cases[] = {
        {10, {.ti = 50, .ethic = 5.5f}, 11, {.ideo = 'J'}, 6, "influence 50: trunc(1 + 5.5) = 6"},
        {10, {.bloc = 1}, 11, {.ideo = 'J'}, 6,
         "a tie makes b stronger: teamless, the weaker 10 in a team: 6 (10 stronger would give 7)"},
        {10, {.ti = 20, .dominant = true}, 11, {.ti = 10, .ideo = 'J', .dominant = true}, 7,
         "both dominant: 9, clamped to 7"},
        {0, {.ti = 20, .dominant = true}, 11, {.ti = 10, .ideo = 'J'}, 5, "only the stronger (country 0) dominant: 5"},
        {10, {.ti = 20}, 11, {.ti = 10, .ambition = 5, .ideo = 'C', .dominant = true}, 2,
         "only the weaker dominant: 2; neutral, ambition 5 is not moderate: 2 stays"},
        {10, {.ti = 20}, 11, {.mi = 6, .ideo = 'C'}, 4, "weaker's military influence 6 counts: neither dominant, 4"},
        {10, {.ti = 10}, 11, {.ei = 4.4, .ideo = 'J'}, 6, "same team (both none), weaker's economic influence 4.4: 6"},
        {10, {.ti = 10}, 11, {.ti = 3.9, .ei = 4.3, .ri = 10, .ideo = 'J'}, 5,
         "same team, 4.3 < 4.4, 3.9 < 4.0, regional 10 not above 10: 5"},
        {10, {.ti = 10}, 11, {.ri = 15, .bloc = 2, .ideo = 'J'}, 5, "weaker in a team of its own, regional 15: 5"},
        {10, {.ti = 10, .bloc = 1}, 11, {.ri = 4.9, .ideo = 'J'}, 7, "weaker in no team, regional 4.9: 7"},
        {10, {.ti = 10, .bloc = 129}, 11, {.bloc = 1, .ideo = 'J'}, 5,
         "teams 129 and 1 are team 1 once masked: same team, weak figures: 5"},
        {10, {.ti = 3, .bloc = 1}, 11, {.bloc = 1, .ideo = 'J'}, 6, "stronger 1..5 in a team, same team, weaker >= 1: 6"},
        {10, {.ti = 3, .bloc = 1}, 11, {.ti = 0.5, .bloc = 1, .ideo = 'J'}, 5,
         "stronger 1..5 in a team, same team, weaker below 1: 5"},
        {10, {.ti = 3}, 11, {.ideo = 'J'}, 7, "stronger 1..5 in no team, weaker in none, weaker >= 1: 7"},
        {10, {.ti = 3}, 11, {.ti = 0.5, .ideo = 'J'}, 5, "stronger 1..5 in no team, weaker in none, below 1: 5"},
        {10, {.ti = 0.5, .ethic = 1.5f}, 11, {.ti = 0.4, .ethic = 1.5f, .ideo = 'J'}, 6,
         "both below 1, same team: trunc(1.5 + 3 + 1.5) = 6"},
        {10, {.ti = 0.5, .ri = 0, .bloc = 1, .ethic = 6}, 11, {.ti = 0.4, .ri = 10, .bloc = 2, .ethic = 6, .ideo = 'J'}, 4,
         "both below 1, other teams, the stronger's regional influence below 5: 4"},
        {10, {.ti = 3, .standing = 2}, 11, {.ideo = 'J'}, 5, "standings 2 apart: 7 - 2 = 5"},
        {10, {.ti = 3, .bloc = 1}, 11, {.ti = 0.5, .bloc = 1}, 6, "the same letter: 5 + 1 = 6"},
        {162, {.ti = 3, .bloc = 1}, 75, {.ti = 0.5, .bloc = 1, .ideo = 'J'}, 6, "the U.S. and Israel: 5 + 1 = 6"},
        {10, {.ti = 3, .bloc = 1, .ideo = 'H'}, 11, {.ti = 0.5, .bloc = 1}, 4, "an H: 5 - 1 = 4 (H and A neutral)"},
        {10, {.ti = 3, .bloc = 1, .ideo = 'L'}, 75, {.ti = 0.5, .bloc = 1}, 3,
         "Israel the weaker of an L: trunc(5 x 0.5) = 2, neutral moderate: 3"},
        {75, {.ti = 3, .bloc = 1}, 10, {.ti = 0.5, .bloc = 1, .ideo = 'K'}, 3,
         "Israel the stronger of a K: trunc(5 x 0.5) = 2, neutral moderate: 3"},
        {70, {.ti = 3}, 118, {.ideo = 'J'}, 5, "India and Pakistan: 7 - 2 = 5"},
        {167, {.ti = 3}, 31, {.ideo = 'J'}, 4, "Vietnam and China: 7 - 3 = 4"},
        {31, {.ti = 3}, 70, {.ideo = 'J'}, 4, "China and India: 7 - 3 = 4"},
        {156, {.ti = 3}, 60, {.ideo = 'J'}, 4, "Turkey and Greece: 7 - 3 = 4"},
        {10, {.ti = 0.5, .standing = 5, .bloc = 1}, 11, {.ti = 0.4, .bloc = 2, .ideo = 'B'}, 1,
         "hostile: 4 - 5 = -1, clamped to 1"},
        {10, {.ti = 3, .standing = 3}, 11, {.ideo = 'B'}, 3, "hostile: 7 - 3 = 4 becomes 3"},
        {10, {.ti = 20, .ethic = 2}, 11, {.ti = 10, .ideo = 'C', .dominant = true}, 2,
         "neutral 2 with an ethic of exactly 2 (not moderate): 2"},
        {10, {.ti = 20}, 11, {.ti = 10, .ideo = 'C', .dominant = true}, 3, "neutral 2, moderate: 3"},
        {10, {.ti = 20}, 11, {.ti = 10, .ideo = 'J', .dominant = true}, 4, "friendly 2, moderate: 4"},
        {10, {.ti = 20, .ambition = 5}, 11, {.ti = 10, .ideo = 'J', .dominant = true}, 3, "friendly 2, not moderate: 3"},
        {10, {.ti = 3, .bloc = 1}, 11, {.bloc = 1, .ideo = 'C'}, 5, "neutral 6: 5"},
    };
    for (const auto& c : cases) {
        Pair(c.a, c.A, c.b, c.B);
        EXPECT_EQ(RelationLevel(c.a, c.b), c.level) << c.why;
    }
}

TEST_F(Relations, TwoSmallRivalsOfOneRegionDrawTheirLevel)
{
    // Both below 1, in other teams, the stronger's regional influence 5:
    // trunc((1 + 1) x 0.5) + RandomRange(0, 3) = 1..4; A and C are neutral
    // and an ethic of 1 is not moderate, so below 3 becomes 2.
    Pair(10, {.ti = 0.5, .ri = 5, .bloc = 1, .ethic = 1}, 11, {.ti = 0.4, .bloc = 2, .ethic = 1, .ideo = 'C'});
    int fours = 0;
    for (uint32_t seed = 1; seed <= 40; ++seed) {
        Crt_Srand(seed);
        const int16_t r = RandomRange(0, 3);
        Crt_Srand(seed);
        const int16_t level = RelationLevel(10, 11);
        EXPECT_EQ(level, std::max(2, 1 + r)) << "seed " << seed;
        fours += level == 4;
    }
    EXPECT_GT(fours, 0) << "a draw of 3 gives 4";
}
