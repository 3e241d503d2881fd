// The assessment of an action, the advisors' opinion clips and the written
// staff situation analysis with its line fitting.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "adv_fixture.h"
#include "advisors/analysis.h"
#include "advisors/opinions.h"
#include "sim/assess.h"
#include "sim/ELECTION.h"
#include "sim/RELATION.h"
#include "sim/simworld.h"

namespace {

// The State Department's analysis of an envoy to a country at relation 5
// (a friendly action to a friend: stance class 2), seed 1.
const char* const GOLDEN_ANALYSIS =
    "\"Strengthening our bond with Country20 is time well spent. An envoy to Country20 opens a channel we may need "
    "in a crisis, and it commits us to nothing.\"";

class Opinions : public AdvWorld {
protected:
    void SetUp() override
    {
        AdvWorld::SetUp();
        for (int id = COUNTRY_FILE; id <= REGION_FILE; ++id) ASSERT_EQ(MakeDataFileResident(id), DATA_OK);
        SelectCountry(20);
    }
};

// The trade codes take their direction from the present status: Most
// Favored towards a partner already there is neutral, a block against a
// Regulated partner hostile.
TEST_F(Opinions, TheAssessmentOfATradeActionFollowsThePresentStatus)
{
    const int16_t slot = MajorPowerSlot(US_COUNTRY);
    ASSERT_GE(slot, 0);
    TCountryMoreNums m = More(20);
    m.TradeStatus[slot] = 4;
    SetMore(20, m);
    TActionAssessment a;
    EXPECT_EQ(AssessAction(ACT_MOST_FAVORED_NATION, US_COUNTRY, 20, &a), 0);
    EXPECT_EQ(a.Direction, 0);
    EXPECT_EQ(a.SuccessPercent, 100);
    EXPECT_EQ(std::abs(a.StanceClass), 2);
    m.TradeStatus[slot] = 3;
    SetMore(20, m);
    EXPECT_EQ(AssessAction(ACT_BLOCK_TRADE, US_COUNTRY, 20, &a), 2);
    EXPECT_EQ(a.Direction, -1);
    EXPECT_EQ(std::abs(a.StanceClass), 1);
    EXPECT_EQ(AssessAction(ACT_ATTACK, US_COUNTRY, 20, &a), 6);
    EXPECT_EQ(a.Direction, -1);
    EXPECT_EQ(a.ActionCode, ACT_ATTACK);
}

// A nuclear strike at relation 3 is refused outright (class 3) unless the
// world is still in the years after a strike.
TEST_F(Opinions, TheStanceClassOfANuclearStrikeDependsOnTheWorldsShock)
{
    struct Case {
        int16_t code;
        int32_t direction, relation;
        uint8_t shockYears;
        int32_t want;
    } cases[] = {
        {ACT_NUCLEAR_STRIKE, -1, 3, 0, 3},  {ACT_NUCLEAR_STRIKE, -1, 3, 4, -1}, {ACT_NUCLEAR_STRIKE, -1, 5, 4, 1},
        {ACT_ATTACK, -1, 3, 0, -1},         {ACT_ATTACK, -1, 4, 0, 1},          {ACT_CULTURAL_EXCHANGE, 1, 6, 0, 2},
        {ACT_CULTURAL_EXCHANGE, 1, 2, 0, -2}, {ACT_INVESTMENT, 0, 2, 0, -2},
    };
    for (const Case& c : cases) {
        NuclearAftermathYears = c.shockYears;
        EXPECT_EQ(StanceClassOf(c.code, c.direction, c.relation), c.want)
            << c.code << " " << c.direction << " " << c.relation << " " << int(c.shockYears);
    }
    NuclearAftermathYears = 0;
}

TEST_F(Opinions, TheSuccessRangeIsFivePointsEachWayWithinZeroAndAHundred)
{
    const std::pair<int, const char*> cases[] = {{0, "unknown"},    {-4, "unknown"},     {3, "0 - 8%"},
                                                  {50, "45 - 55%"},  {94, "89 - 99%"},    {97, "92 - 100%"},
                                                  {100, "95 - 100%"}};
    for (auto [p, want] : cases) {
        char text[40];
        SuccessRangeText(p, text, sizeof text);
        EXPECT_STREQ(text, want) << p;
    }
    const std::pair<int, const char*> analysis[] = {
        {3, "0 - 8%"},    {0, "unknown"},  {1, "0 - 6%"},      {5, "0 - 10%"},     {6, "1 - 11%"},
        {94, "89 - 99%"}, {95, "90 - 100%"}, {97, "92 - 100%"}, {99, "94 - 100%"}, {100, "95 - 100%"},
    };
    for (auto [p, want] : analysis) EXPECT_EQ(AnalysisRangeText(p), std::string("Probability of Success: ") + want) << p;
}

TEST_F(Opinions, NobodyOnScreenHasAStanceOfThree)
{
    ADV_CurrentAdvisor = nullptr;
    EXPECT_EQ(AdvisorStance(ACT_ATTACK), 3);
}

// The stance by the class of the assessment and the advisor's ethic; where
// the rule draws, every value it may give turns up over many draws and no
// other.
TEST_F(Opinions, TheStanceFollowsTheClassAndTheEthic)
{
    // A foe far from the U.S. in ideology and of low ethic and high
    // ambition: relation 1 or 2.
    const int16_t foe = 30;
    TCountryRecord r = Country(foe);
    r.IdeologyStanding = int16_t(Country(US_COUNTRY).IdeologyStanding + 40);
    SetCountry(foe, r);
    TCountryNumbers n = Numbers(foe);
    n.Ethic = 1.0f;
    n.Ambition = 5.5f;
    n.Ideology = 'H';
    SetNumbers(foe, n);
    ASSERT_LE(RelationLevel(US_COUNTRY, foe), 2);
    // The same distance with moderate figures and an ideology neither
    // friendly nor hostile to ours: relation 3.
    const int16_t wary = 32;
    r = Country(wary);
    r.IdeologyStanding = int16_t(Country(US_COUNTRY).IdeologyStanding + 40);
    SetCountry(wary, r);
    n = Numbers(wary);
    n.Ethic = 3.0f;
    n.Ambition = 3.0f;
    for (char ideology : std::string("ABCDEFGHJKLM")) {
        n.Ideology = ideology;
        SetNumbers(wary, n);
        if (RelationLevel(US_COUNTRY, wary) == 3) break;
    }
    ASSERT_EQ(RelationLevel(US_COUNTRY, wary), 3);
    int16_t friend_ = -1; // relation 4..7
    for (int16_t c = 0; c < NUM_COUNTRIES && friend_ < 0; ++c)
        if (c != US_COUNTRY && RelationLevel(US_COUNTRY, c) >= 4) friend_ = c;
    ASSERT_GE(friend_, 0);
    // A world at peace (above 1) refuses a strike outright: class 3.
    const float peace = GetF32(WORLD_Record + 302);
    PutF32(WORLD_Record + 302, 3.0f);
    NuclearAftermathYears = 0;
    TAdvisorProfile p{};
    struct Case {
        int16_t country, action;
        int32_t stanceClass;
        float ethic;
        std::set<int> want;
    } cases[] = {
        // A hostile act against a friend.
        {friend_, ACT_ATTACK, 1, 3.6f, {1}},
        {friend_, ACT_ATTACK, 1, 3.5f, {1, 2}},
        // A friendly act towards a friend.
        {friend_, ACT_CULTURAL_EXCHANGE, 2, 4.6f, {5}},
        {friend_, ACT_CULTURAL_EXCHANGE, 2, 4.5f, {4, 5}},
        // A hostile act against a foe, by the act's severity: espionage 2,
        // sabotage 3, a coup 4, an attack 5.
        {foe, ACT_ESPIONAGE, -1, 4.0f, {4, 5}},
        {foe, ACT_SABOTAGE, -1, 4.0f, {2, 3}},
        {foe, ACT_COUP, -1, 4.0f, {2, 3}},
        {foe, ACT_ATTACK, -1, 4.0f, {1, 2}},
        // Restricting trade 2, blocking it and arms to rebels 3, a surgical
        // strike 4, the leader's assassination 5.
        {foe, ACT_RESTRICT_TRADE, -1, 4.0f, {4, 5}},
        {foe, ACT_BLOCK_TRADE, -1, 4.0f, {2, 3}},
        {foe, ACT_ARMS_TO_REBELS, -1, 4.0f, {2, 3}},
        {foe, ACT_SURGICAL_STRIKE, -1, 4.0f, {2, 3}},
        {foe, ACT_ASSASSINATE_LEADER, -1, 4.0f, {1, 2}},
        {foe, ACT_COUP, -1, 3.9f, {4, 5}},
        {foe, ACT_ATTACK, -1, 3.9f, {1, 2}},
        {foe, ACT_ATTACK, -1, 2.6f, {1, 2}},
        {foe, ACT_ATTACK, -1, 2.5f, {5}},
        // A friendly act towards a foe.
        {foe, ACT_CULTURAL_EXCHANGE, -2, 4.1f, {3, 4}},
        {foe, ACT_CULTURAL_EXCHANGE, -2, 4.0f, {1, 2}},
        {foe, ACT_CULTURAL_EXCHANGE, -2, 2.6f, {1, 2}},
        {foe, ACT_CULTURAL_EXCHANGE, -2, 2.5f, {1}},
        // A nuclear strike: refused from an ethic of 3 on, and against a
        // country at relation 3 or more; else 5 - relation x ethic (0.5:
        // 4 for relation 1 or 2) in ten is for it.
        {foe, ACT_NUCLEAR_STRIKE, 3, 3.0f, {1}},
        {wary, ACT_NUCLEAR_STRIKE, 3, 0.5f, {1}},
        {friend_, ACT_NUCLEAR_STRIKE, 3, 0.5f, {1}},
        {foe, ACT_NUCLEAR_STRIKE, 3, 0.5f, {1, 5}},
    };
    for (const Case& c : cases) {
        SelectCountry(c.country);
        TActionAssessment a;
        AssessAction(c.action, US_COUNTRY, c.country, &a);
        ASSERT_EQ(a.StanceClass, c.stanceClass) << c.action << " " << c.country;
        p.Ethic = c.ethic;
        ADV_CurrentAdvisor = &p;
        std::set<int> seen;
        for (uint32_t seed = 1; seed <= 200; ++seed) {
            Crt_Srand(seed);
            seen.insert(AdvisorStance(c.action));
        }
        EXPECT_EQ(seen, c.want) << c.action << " class " << c.stanceClass << " ethic " << c.ethic;
    }
    // A strike on the foe at ethic 0.5: 5 - relation x 0.5 is 4 for relation
    // 1 or 2, so four draws of 1..10 in ten are for it.
    SelectCountry(foe);
    p.Ethic = 0.5f;
    ADV_CurrentAdvisor = &p;
    int fors = 0;
    for (uint32_t seed = 1; seed <= 4000; ++seed) {
        Crt_Srand(seed);
        fors += AdvisorStance(ACT_NUCLEAR_STRIKE) == 5;
    }
    EXPECT_NEAR(fors / 4000.0, 0.4, 0.03);
    ADV_CurrentAdvisor = nullptr;
    PutF32(WORLD_Record + 302, peace);
}

// orv refuses a strike: her "no" clip answers when she is strongly against;
// ewb does not: his "no" clip answers when he is strongly for it.
TEST_F(Opinions, TheOpinionClipFollowsTheStanceAndTheNuclearTable)
{
    SeatCabinet(2);
    char path[160];
    TAdvisorProfile orv{}, ewb{};
    std::strcpy(orv.FileID, "orv");
    orv.ID = 0;
    orv.NumNukeResponses = 1;
    std::strcpy(ewb.FileID, "ewb");
    ewb.ID = 5;
    ewb.NumNukeResponses = 1;
    OpinionClipPath(&orv, ACT_NUCLEAR_STRIKE, 1, path, sizeof path);
    EXPECT_STREQ(path, "advisors\\orv\\orvno1.cmp");
    OpinionClipPath(&ewb, ACT_NUCLEAR_STRIKE, 5, path, sizeof path);
    EXPECT_STREQ(path, "advisors\\ewb\\ewbno1.cmp");
    std::set<std::string> clips;
    for (uint32_t seed = 1; seed <= 30; seed++) {
        Crt_Srand(seed);
        OpinionClipPath(&orv, ACT_NUCLEAR_STRIKE, 3, path, sizeof path);
        clips.insert(path);
    }
    EXPECT_EQ(clips, (std::set<std::string>{"advisors\\orv\\orvoa4a.cmp", "advisors\\orv\\orvoa5a.cmp",
                                            "advisors\\orv\\orvoa5c.cmp"}));
    orv.DialogMatrix[3] = TClipRange{4, 2};
    clips.clear();
    for (uint32_t seed = 1; seed <= 60; seed++) {
        Crt_Srand(seed);
        OpinionClipPath(&orv, ACT_ESPIONAGE, 4, path, sizeof path);
        clips.insert(path);
    }
    EXPECT_EQ(clips.size(), 6u) << "clips 4 and 5, letters a to c";
    EXPECT_EQ(OpinionGestureMask(1), 6);
    EXPECT_EQ(OpinionGestureMask(3), 2);
    EXPECT_EQ(OpinionGestureMask(5), 3);
}

// ---- the analysis --------------------------------------------------------------------------

// Ten characters a line: the line ends at the last blank before the limit,
// a hyphen at the break is dropped, and the text itself is not changed.
TEST_F(Opinions, LinesBreakAtBlanksAndHyphens)
{
    const TTextArea area{0, 0, 80, 30};
    const std::string text = "hello world well-known fact";
    std::vector<std::string> lines;
    size_t pos = 0;
    std::string line;
    while (TakeLineForArea(text, &pos, area, &line)) lines.push_back(line);
    EXPECT_EQ(lines, (std::vector<std::string>{"hello", "world", "well", "known fact"}));
    EXPECT_EQ(text, "hello world well-known fact");
    EXPECT_TRUE(FitTextInBox(text, area)) << "four lines do not fit three";
    EXPECT_FALSE(FitTextInBox("hello world well", area));
    EXPECT_FALSE(FitTextInBoxes(text, TTextArea{0, 0, 80, 20}, TTextArea{0, 0, 80, 20}));
}

// An explanation that overflows the speaker's areas is taken out again,
// leaving the spaces that follow it.
TEST_F(Opinions, AnExplanationThatDoesNotFitIsTakenOut)
{
    std::string text = "\"";
    ExplainAction(text, ACT_DIPLOMATIC_ENVOY, TTextArea{0, 0, 80, 10}, TTextArea{0, 0, 80, 10});
    EXPECT_EQ(text, "\"  ");
    text = "\"";
    ExplainAction(text, ACT_DIPLOMATIC_ENVOY, SPEAKER_TEXT_AREAS[0], SPEAKER_TEXT_AREAS[1]);
    const bool first = text.find("An envoy to Country20 opens a channel") != std::string::npos;
    const bool second = text.find("Talking costs little. Not talking can cost a great deal.") != std::string::npos;
    EXPECT_TRUE(first != second) << text;
}

// The election a day away: the timing sentence ends with the number 1 and
// " day", then the eleventh line.
TEST_F(Opinions, TheTimingSentenceCountsTheDaysToTheElection)
{
    int guard = 0;
    while (DaysToElection() != 1 && guard++ < 2000) GameState.GameSeconds += 86400;
    ASSERT_EQ(DaysToElection(), 1);
    std::string text;
    BuildTimingSentence(text, SPEAKER_TEXT_AREAS[0], ACT_CULTURAL_EXCHANGE, 2);
    EXPECT_EQ(text,
              "A friendly move is welcome at any time, but the sooner the better, before events overtake us. Remember "
              "the election is only 1 day away; the voters will judge us on this. Every decision now is also a "
              "campaign decision. ");
    // Two days and more are "days"; a year and more away there is no word
    // of the election.
    for (int16_t days : {2, 364, 365}) {
        guard = 0;
        GameState.GameSeconds = 0;
        while (DaysToElection() != days && guard++ < 2000) GameState.GameSeconds += 86400;
        ASSERT_EQ(DaysToElection(), days);
        text.clear();
        BuildTimingSentence(text, SPEAKER_TEXT_AREAS[0], ACT_CULTURAL_EXCHANGE, 2);
        EXPECT_EQ(text.find("the election is only " + std::to_string(days) + " days away") != std::string::npos,
                  days < 365)
            << text;
        EXPECT_EQ(text.find("election") != std::string::npos, days < 365) << text;
    }
    GameState.GameSeconds = 0;
    ASSERT_GE(DaysToElection(), 365);
    text.clear();
    BuildTimingSentence(text, SPEAKER_TEXT_AREAS[0], ACT_CULTURAL_EXCHANGE, 1);
    EXPECT_EQ(text, "Timing matters for a move like this; we should wait until our allies are informed and the press is "
                    "prepared. ");
}

TEST_F(Opinions, TheAnalysisNamesItsSpeakersToAnAdvisorNotAmongThem)
{
    SeatCabinet(4);
    uint8_t answer[3] = {};
    // The envoy's speakers: State, NSA, Chief of Staff.
    EXPECT_EQ(BuildSituationAnalysis(POST_ECONOMIC, ACT_DIPLOMATIC_ENVOY, 4, answer), "");
    EXPECT_EQ(answer[0], POST_STATE);
    EXPECT_EQ(answer[1], POST_NSA);
    EXPECT_EQ(answer[2], POST_CHIEF_OF_STAFF);
    EXPECT_EQ(BuildSituationAnalysis(POST_STATE, -1, 4, answer), "");
    EXPECT_EQ(answer[0], 255);
    SelectCountry(US_COUNTRY);
    EXPECT_EQ(BuildSituationAnalysis(POST_STATE, ACT_DIPLOMATIC_ENVOY, 4, answer), "");
    EXPECT_EQ(answer[0], 254);
}

// A golden text for a seeded analysis: it guards the order of the draws
// and pieces; the pieces themselves are checked above.
TEST_F(Opinions, TheConsultedSpeakersAnalysisIsQuoted)
{
    SeatCabinet(4);
    uint8_t answer[3] = {};
    Crt_Srand(1);
    const std::string text = BuildSituationAnalysis(POST_STATE, ACT_DIPLOMATIC_ENVOY, 5, answer);
    ASSERT_GE(text.size(), 3u);
    EXPECT_EQ(text.front(), '"');
    EXPECT_EQ(text.back(), '"');
    EXPECT_NE(text[text.size() - 2], ' ');
    EXPECT_TRUE(text.find("envoy") != std::string::npos || text.find("Talking") != std::string::npos) << text;
    EXPECT_EQ(text, GOLDEN_ANALYSIS) << "the draws or pieces of the analysis changed";
}

// The trade part of an explanation: q = (12 - code) - the present status
// steps; the U.S. effect u = |F88 / 300 x q x (F136 x 0.5 + 1)| = |600 / 300
// x q x 1.5| and the partner's v = |30 / 300 x q| (0 when its F88 is 0);
// the larger effect is named first when trade worsens, and a smaller effect
// of 0 becomes "less than 1" in place of the phrase's last seven characters.
TEST_F(Opinions, TheTradePartWeighsBothEconomies)
{
    const int16_t slot = MajorPowerSlot(US_COUNTRY);
    ASSERT_GE(slot, 0);
    auto setF = [](int country, double f88, double f136) {
        uint8_t rec[COUNTRY_REC_BYTES];
        ASSERT_TRUE(ReadDataRecord(COUNTRY_FILE, rec, country));
        PutF64(rec + 88, f88);
        PutF64(rec + 136, f136);
        WriteDataRecord(COUNTRY_FILE, rec, country);
    };
    setF(US_COUNTRY, 600.0, 1.0);
    const std::string lead = "\"A change of trade terms moves money in both directions. ";
    struct Case {
        int16_t Code;
        uint8_t Status;
        double PartnerF88;
        std::string Text;
    };
    const Case cases[] = {
        // q = 4 - 2 = 2: u = 6, v = 0.2.
        {ACT_MOST_FAVORED_NATION, 2, 30.0,
         lead + "Better terms would help their economy and lift their economy by about 20% of their growth, while ours "
                "gains 600%.  "},
        // q = 0: no change.
        {ACT_MOST_FAVORED_NATION, 4, 30.0, lead + "Trade with Country20. The move changes nothing in our trade as it stands.  "},
        // q = 2 - 4 = -2: u = 6, v = 0.2.
        {ACT_RESTRICT_TRADE, 4, 30.0,
         "\" Tightening trade with Country20 hurts their economy most, with a loss of 600%. our economy would lose "
         "around 20%.  "},
        // q = -2, v = 0.
        {ACT_RESTRICT_TRADE, 4, 0.0,
         "\" Tightening trade with Country20 hurts their economy most, with a loss of 600%. our economy would lose "
         "less than 1%.  "},
    };
    for (const Case& c : cases) {
        setF(20, c.PartnerF88, 0.0);
        TCountryMoreNums m = More(20);
        m.TradeStatus[slot] = c.Status;
        SetMore(20, m);
        std::string text = "\"";
        ExplainAction(text, c.Code, SPEAKER_TEXT_AREAS[0], SPEAKER_TEXT_AREAS[1]);
        EXPECT_EQ(text, c.Text) << c.Code << " at " << int(c.Status);
    }
}

// The Part's table by code: direction and severity of the actions that the
// trade codes do not decide; the opinion's gesture lists by stance.
TEST_F(Opinions, EachActionHasItsDirectionAndSeverity)
{
    const struct {
        int16_t Code;
        int32_t Direction, Class;
    } cases[] = {{ACT_CONDEMNATION, -1, 0}, {ACT_INVESTMENT, 0, 0},          {ACT_ARMS_TO_REBELS, -1, 2},
                 {ACT_ESPIONAGE, -1, 3},    {ACT_COUP, -1, 4},               {ACT_ASSASSINATE_LEADER, -1, 5},
                 {ACT_NEGOTIATE_PEACE, 1, 0}, {ACT_ENCOURAGE_MILITARY, -1, 3}, {ACT_SURGICAL_STRIKE, -1, 5},
                 {ACT_DISCOURAGE_NUCLEAR, 1, 0}, {ACT_ENCOURAGE_NUCLEAR, -1, 3}, {ACT_NUCLEAR_STRIKE, -1, 6}};
    for (const auto& c : cases) {
        TActionAssessment a;
        EXPECT_EQ(AssessAction(c.Code, US_COUNTRY, 20, &a), c.Class) << c.Code;
        EXPECT_EQ(a.Direction, c.Direction) << c.Code;
    }
    const int masks[5] = {6, 6, 2, 3, 3};
    for (int16_t stance = 1; stance <= 5; stance++) EXPECT_EQ(OpinionGestureMask(stance), masks[stance - 1]) << stance;
}

// Outside the years of shock a strike at relation 2 becomes class 3 only
// when the world's Peace/War level is above 1.0.
TEST_F(Opinions, ANuclearStrikeAtRelationTwoWeighsTheWorldsPeace)
{
    ASSERT_NE(WORLD_Record, nullptr);
    const float kept = GetF32(WORLD_Record + 302);
    NuclearAftermathYears = 0;
    PutF32(WORLD_Record + 302, 1.0f);
    EXPECT_EQ(StanceClassOf(ACT_NUCLEAR_STRIKE, -1, 2), -1);
    PutF32(WORLD_Record + 302, 1.5f);
    EXPECT_EQ(StanceClassOf(ACT_NUCLEAR_STRIKE, -1, 2), 3);
    PutF32(WORLD_Record + 302, kept);
}

// The speakers' digits: 0..3 name their own post, 4..6 the post below. The
// timing sentence goes to the second speaker when its "A" stands before the
// line's ninth character, the worded advice to the third when its "W" is
// past it.
TEST_F(Opinions, TheSpeakersAndTheirSentencesFollowTheControlLine)
{
    SeatCabinet(4);
    uint8_t answer[3] = {};
    // Arms to rebels: "5   1 A 3 W".
    EXPECT_EQ(BuildSituationAnalysis(POST_STATE, ACT_ARMS_TO_REBELS, 4, answer), "");
    EXPECT_EQ(answer[0], POST_CIA);
    EXPECT_EQ(answer[1], POST_NSA);
    EXPECT_EQ(answer[2], POST_DEFENSE);
    // Economic ties: "6   2 A 0 W".
    EXPECT_EQ(BuildSituationAnalysis(POST_NSA, ACT_ECONOMIC_TIES, 4, answer), "");
    EXPECT_EQ(answer[0], POST_ECONOMIC);
    EXPECT_EQ(answer[1], POST_STATE);
    EXPECT_EQ(answer[2], POST_CHIEF_OF_STAFF);
    // The envoy to a friend (stance class 2): "2   1 A 0 W".
    GameState.GameSeconds = 0;
    ASSERT_GE(DaysToElection(), 365);
    const std::string second = BuildSituationAnalysis(POST_NSA, ACT_DIPLOMATIC_ENVOY, 5, answer);
    EXPECT_NE(second.find("A friendly move is welcome at any time, but the sooner the better, before events overtake us."),
              std::string::npos)
        << second;
    const std::string third = BuildSituationAnalysis(POST_CHIEF_OF_STAFF, ACT_DIPLOMATIC_ENVOY, 5, answer);
    EXPECT_EQ(third.find("A friendly move"), std::string::npos) << third;
}

// A hostile act of severity K = 6 with the world at 5.5: K - 1 is not above
// it, but a region at 4 (below K - 1) is too unsettled; a region at 5 leaves
// the world's level to judge, and K is above it.
TEST_F(Opinions, TheWordedAdviceWeighsTheRegionsPeace)
{
    ASSERT_NE(WORLD_Record, nullptr);
    const float kept = GetF32(WORLD_Record + 302);
    const int16_t region = GameState.CurrentRegion;
    ASSERT_GE(region, 0);
    const int16_t keptRegion = RegionPeaceLevels[region];
    PutF32(WORLD_Record + 302, 5.5f);
    RegionPeaceLevels[region] = 4;
    std::string text;
    WordAdvisorAdvice(text, SPEAKER_TEXT_AREAS[2], ACT_ATTACK, -1);
    EXPECT_EQ(text, "The world is too unsettled for an act this severe; it could tip the region into open war. ");
    RegionPeaceLevels[region] = 5;
    text.clear();
    WordAdvisorAdvice(text, SPEAKER_TEXT_AREAS[2], ACT_ATTACK, -1);
    EXPECT_TRUE(text == "Tensions are already high. This would raise them further. " ||
                text == "Given the present climate, this could easily escalate. ")
        << text;
    RegionPeaceLevels[region] = keptRegion;
    PutF32(WORLD_Record + 302, kept);
}

// A hostile act of class K (an attack: 6) by the world's peace P and the
// region's Q: past K - 1 above P or Q below K - 1 the world is too unsettled;
// else K above P says tensions are high; else an American ethic above 6 - K
// speaks of conscience; else the selected country's standing in its team.
TEST_F(Opinions, TheWordedAdviceOfAHostileActByItsBounds)
{
    ASSERT_NE(WORLD_Record, nullptr);
    const float kept = GetF32(WORLD_Record + 302);
    const int16_t region = GameState.CurrentRegion;
    ASSERT_GE(region, 0);
    const int16_t keptRegion = RegionPeaceLevels[region];
    enum Kind { UNSETTLED, TENSE, CONSCIENCE, TEAM };
    auto kindOf = [](const std::string& t) {
        if (t.rfind("The world is too unsettled", 0) == 0) return UNSETTLED;
        if (t.rfind("Tensions are already high.", 0) == 0 || t.rfind("Given the present climate,", 0) == 0) return TENSE;
        if (t.empty() || t.rfind("Country20", 0) == 0) return TEAM;
        return CONSCIENCE;
    };
    struct Case {
        float world;
        int16_t region;
        float usEthic;
        Kind kind;
    };
    const Case cases[] = {
        {4.9f, 6, 3, UNSETTLED}, {5, 4, 3, UNSETTLED}, {5, 5, 3, TENSE},  {5.9f, 6, 3, TENSE},
        {6, 6, 3, CONSCIENCE},   {6, 6, 0.1f, CONSCIENCE}, {6, 6, 0, TEAM},
    };
    const TCountryNumbers us = Numbers(US_COUNTRY);
    for (const Case& c : cases) {
        PutF32(WORLD_Record + 302, c.world);
        RegionPeaceLevels[region] = c.region;
        TCountryNumbers n = us;
        n.Ethic = c.usEthic;
        SetNumbers(US_COUNTRY, n);
        for (uint32_t seed = 1; seed <= 3; seed++) {
            Crt_Srand(seed);
            std::string text;
            WordAdvisorAdvice(text, SPEAKER_TEXT_AREAS[2], ACT_ATTACK, -1);
            EXPECT_EQ(kindOf(text), c.kind) << c.world << " " << c.region << " " << c.usEthic << ": " << text;
        }
    }
    SetNumbers(US_COUNTRY, us);
    RegionPeaceLevels[region] = keptRegion;
    PutF32(WORLD_Record + 302, kept);
}

// Against a member of another bloc (led by country 30) the advice names its
// leader and says they "do" see a threat when our military influence is
// below three times the target's, else "don't".
TEST_F(Opinions, TheWordedAdviceAgainstAnotherBlocWeighsOurMightAgainstAThird)
{
    ASSERT_NE(WORLD_Record, nullptr);
    const std::vector<uint8_t> world(WORLD_Record, WORLD_Record + WORLD_REC_BYTES);
    const int16_t region = GameState.CurrentRegion;
    const int16_t keptRegion = RegionPeaceLevels[region];
    // Past the peace and conscience tests: the bloc's words.
    PutF32(WORLD_Record + 302, 6.0f);
    RegionPeaceLevels[region] = 6;
    TWorldRecord w;
    DecodeWorldRecord(WORLD_Record, &w);
    w.TeamLeaders[1] = 30;
    EncodeWorldRecord(&w, WORLD_Record);
    const TCountryNumbers usNum = Numbers(US_COUNTRY);
    TCountryNumbers n = usNum;
    n.Ethic = 0;
    SetNumbers(US_COUNTRY, n);
    TCountryRecord us = Country(US_COUNTRY), target = Country(20);
    const TCountryRecord keptUS = us, keptTarget = target;
    us.Bloc = 1;
    us.MilitaryInfluence = 30;
    target.Bloc = 2;
    SetCountry(US_COUNTRY, us);
    struct Case {
        double might;
        const char* verb;
    };
    for (Case c : {Case{12, " do "}, {10.5, " do "}, {10, " don't "}, {9, " don't "}}) {
        target.MilitaryInfluence = c.might;
        SetCountry(20, target);
        std::string text;
        WordAdvisorAdvice(text, SPEAKER_TEXT_AREAS[2], ACT_ATTACK, -1);
        EXPECT_EQ(text.rfind("Country20 is a member of the bloc led by Country30.", 0), 0u) << text;
        EXPECT_NE(text.find("Country30" + std::string(c.verb) + "see this as a threat"), std::string::npos)
            << c.might << ": " << text;
    }
    SetCountry(US_COUNTRY, keptUS);
    SetCountry(20, keptTarget);
    SetNumbers(US_COUNTRY, usNum);
    RegionPeaceLevels[region] = keptRegion;
    std::copy(world.begin(), world.end(), WORLD_Record);
}

// A coup's covert part quotes the U.S. LER in whole per cent.
TEST_F(Opinions, ACoupsExplanationQuotesTheLeadershipRating)
{
    CUR_USSummary->LER = 0.25;
    std::string text = "\"";
    ExplainAction(text, ACT_COUP, SPEAKER_TEXT_AREAS[0], SPEAKER_TEXT_AREAS[1]);
    EXPECT_NE(text.find("With our leadership rating at 25%, a failed coup would be hard to explain away."),
              std::string::npos)
        << text;
}

// Any action but a nuclear strike speaks clip N of the stance's pair
// (first, count) of the dialog table, N = first + a draw of 1..count - 1,
// with a letter a to c: the pair (4, 2) of stance 4 gives clips 4 and 5,
// the pair (7, 1) of stance 1 clip 7 only.
TEST_F(Opinions, TheOpinionClipIsOneOfTheStancesOwnClips)
{
    TAdvisorProfile orv{};
    std::strcpy(orv.FileID, "orv");
    orv.ID = 0;
    orv.DialogMatrix[3] = TClipRange{4, 2};
    orv.DialogMatrix[0] = TClipRange{7, 1};
    struct Case {
        int16_t stance;
        std::set<std::string> clips;
    } cases[] = {
        {4, {"4a", "4b", "4c", "5a", "5b", "5c"}},
        {1, {"7a", "7b", "7c"}},
    };
    for (const Case& c : cases) {
        std::set<std::string> heard;
        char path[160];
        for (uint32_t seed = 1; seed <= 80; seed++) {
            Crt_Srand(seed);
            OpinionClipPath(&orv, ACT_ESPIONAGE, c.stance, path, sizeof path);
            const std::string s = path;
            ASSERT_EQ(s.rfind("advisors\\orv\\orvoa", 0), 0u) << s;
            heard.insert(s.substr(18, s.size() - 18 - 4));
        }
        EXPECT_EQ(heard, c.clips) << "stance " << c.stance;
    }
}

// Every recommendation sentence by stance class and choice, for Country20
// (C): the lines of AdvActRl.FIL the class's table names, then a blank.
const struct {
    int32_t StanceClass;
    std::vector<std::string> Sentences; // by choice
} kRecommendations[] = {
    // A hostile act against a friend.
    {1,
     {"I cannot recommend a hostile act against a friendly nation.",                  // L1
      "This would damage a relationship we have worked hard to build.",               // L2
      "Country20 has been a good friend to us; let us not repay it this way.",        // C L3
      "If we move against Country20, our other allies will wonder if they are next.", // L4 C L5
      "I strongly advise against it.",                                                // L6
      "There are better ways to make our point."}},                                   // L7
    // A friendly act towards a friend.
    {2,
     {"I fully support this gesture towards Country20.",             // L9 C "."
      "A friendly act towards a friend: I see no downside.",         // L10
      "Country20 will appreciate it, and so will our allies.",       // C L11
      "Strengthening our bond with Country20 is time well spent.",   // L12 C L13
      "I recommend we go ahead, and soon.",                          // L14 L15
      "This is the kind of action that builds lasting friendships."}}, // L16
    // A friendly act towards a foe.
    {-2,
     {"Reaching out to Country20 may be premature, but it could open doors.", // L18 C L19
      "I am not convinced Country20 deserves our generosity yet.",            // L20 C L21
      "A friendly gesture to an unfriendly nation may be read as weakness.",  // L22 L23
      "Let us see how Country20 responds to smaller steps first."}},          // L24 C L25
    // A nuclear strike refused outright.
    {3,
     {"A nuclear strike on Country20 would be a catastrophe for us as much as for them.", // L27 C L28
      "I cannot in good conscience support a nuclear strike.",                            // L29
      "There is no target worth the end of the world as we know it.",                     // L30 L31 L32
      "History would never forgive us.",                                                  // L33
      "Mr. President, I urge you to reconsider.",                                         // L34
      "If you order this, I will have to consider my position."}},                        // L35 L36
    // A hostile act against a foe.
    {-1,
     {"A firm hand with Country20 is overdue.",                                        // L38 C L39
      "They have given us little reason to hold back.",                                // L40
      "Country20 has been testing us; this is a fitting answer.",                      // C L41
      "I see no reason to protect Country20.",                                         // L42 C "."
      "If we are careful, Country20 will get the message without a wider conflict."}}, // L43 C L44
};

const std::vector<std::string>& Recommendations(int32_t stanceClass)
{
    for (const auto& r : kRecommendations)
        if (r.StanceClass == stanceClass) return r.Sentences;
    static const std::vector<std::string> none;
    ADD_FAILURE() << "no sentences of class " << stanceClass;
    return none;
}

TEST_F(Opinions, EachStanceClassSpeaksItsOwnRecommendationSentences)
{
    for (const auto& r : kRecommendations)
        for (int choice = 0; choice < int(r.Sentences.size()); ++choice) {
            std::string text = "\"";
            BuildRecommendationSentence(text, choice, ACT_CULTURAL_EXCHANGE, r.StanceClass);
            EXPECT_EQ(text, "\"" + r.Sentences[size_t(choice)] + " ")
                << "class " << r.StanceClass << " choice " << choice;
        }
}

// A trade action (codes 8..11) speaks no sentence, not even the blank, when
// the present status is already the one it sets (12 - code) or lies outside
// 1..4; the codes beside them always speak.
TEST_F(Opinions, ATradeActionThatChangesNothingHasNoRecommendation)
{
    const int16_t slot = MajorPowerSlot(US_COUNTRY);
    ASSERT_GE(slot, 0);
    const std::string spoken = "\"Reaching out to Country20 may be premature, but it could open doors. "; // -2, 0
    struct Case {
        int16_t code;
        uint8_t status;
        bool speaks;
    } cases[] = {
        {ACT_MOST_FAVORED_NATION, 4, false}, // 12 - 8 = 4: already there
        {ACT_MOST_FAVORED_NATION, 3, true},
        {ACT_MOST_FAVORED_NATION, 1, true},  // the lowest valid status
        {ACT_MOST_FAVORED_NATION, 0, false}, // below 1
        {ACT_REGULATE_TRADE, 3, false},      // 12 - 9
        {ACT_REGULATE_TRADE, 4, true},
        {ACT_RESTRICT_TRADE, 2, false},      // 12 - 10
        {ACT_RESTRICT_TRADE, 3, true},
        {ACT_BLOCK_TRADE, 1, false},         // 12 - 11
        {ACT_BLOCK_TRADE, 2, true},
        {ACT_BLOCK_TRADE, 4, true},          // the highest valid status
        {ACT_BLOCK_TRADE, 5, false},         // above 4
        {ACT_INVESTMENT, 0, true},           // code 7: not a trade code
        {ACT_ARMS_TO_REBELS, 0, true},       // code 12: not a trade code
    };
    for (const Case& c : cases) {
        TCountryMoreNums m = More(20);
        m.TradeStatus[slot] = c.status;
        SetMore(20, m);
        std::string text = "\"";
        BuildRecommendationSentence(text, 0, c.code, -2);
        EXPECT_EQ(text, c.speaks ? spoken : "\"") << c.code << " at " << int(c.status);
    }
}

// The three speakers draw three different sentences of their class, each
// of them turning up over the seeds and none outside the class: six for the
// classes 1, 2 and 3, four for -2, five for -1, the fifth included.
TEST_F(Opinions, TheSpeakersDrawDifferentSentencesAmongAllOfTheirClass)
{
    SeatCabinet(4);
    NuclearAftermathYears = 0;
    const float peace = GetF32(WORLD_Record + 302);
    PutF32(WORLD_Record + 302, 3.0f); // a world at peace: a strike is class 3
    struct Case {
        int16_t code;
        int32_t relation, stanceClass;
    } cases[] = {
        {ACT_ATTACK, 4, 1},             // an attack (hostile) on a country at relation 4 (above 3)
        {ACT_CULTURAL_EXCHANGE, 5, 2},  // a cultural exchange (friendly) at relation 5
        {ACT_CULTURAL_EXCHANGE, 3, -2}, // the same at relation 3 (not above 3)
        {ACT_NUCLEAR_STRIKE, 3, 3},     // a strike at relation 3 with the world above 1.0
        {ACT_ATTACK, 3, -1},            // an attack at relation 3
        {ACT_ESPIONAGE, 2, -1},         // espionage at relation 2
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        ASSERT_EQ(StanceClassOf(c.code, ASSESS_Direction[c.code], c.relation), c.stanceClass);
        const std::vector<std::string>& sentences = Recommendations(c.stanceClass);
        uint8_t speakers[3] = {};
        ASSERT_EQ(BuildSituationAnalysis(-1, c.code, c.relation, speakers), "");
        // Which of the class's sentences a speaker's text opens with; -1 none.
        auto opening = [&sentences](const std::string& text) {
            for (size_t i = 0; i < sentences.size(); i++)
                if (text.rfind("\"" + sentences[i] + " ", 0) == 0) return int(i);
            return -1;
        };
        std::set<int> drawn;
        for (uint32_t seed = 1; seed <= 60; seed++) {
            int choice[3];
            for (int i = 0; i < 3; i++) {
                uint8_t answer[3];
                Crt_Srand(seed);
                choice[i] = opening(BuildSituationAnalysis(speakers[i], c.code, c.relation, answer));
                drawn.insert(choice[i]);
            }
            EXPECT_TRUE(choice[0] != choice[1] && choice[0] != choice[2] && choice[1] != choice[2])
                << "class " << c.stanceClass << " seed " << seed << ": " << choice[0] << " " << choice[1] << " "
                << choice[2];
        }
        std::set<int> all;
        for (int i = 0; i < int(sentences.size()); i++) all.insert(i);
        EXPECT_EQ(drawn, all) << "class " << c.stanceClass;
    }
    PutF32(WORLD_Record + 302, peace);
}

// The timing words by the kind of act: a friendly act (class 2 or -2) is
// welcome at any time (L2 L3 L4), any other waits for the allies (L5 L6
// L7), a nuclear strike is beyond timing (L0 L1) and says nothing of the
// election even a day before it.
TEST_F(Opinions, TheTimingSentenceFollowsTheKindOfAct)
{
    const std::string friendly =
        "A friendly move is welcome at any time, but the sooner the better, before events overtake us. ";
    const std::string wait =
        "Timing matters for a move like this; we should wait until our allies are informed and the press is prepared. ";
    const std::string strike = "The timing of a nuclear strike is irrelevant; its consequences will last for decades. ";
    GameState.GameSeconds = 0;
    ASSERT_GE(DaysToElection(), 365);
    const struct {
        int16_t code;
        int32_t stanceClass;
        const std::string& text;
    } cases[] = {
        {ACT_CULTURAL_EXCHANGE, 2, friendly}, {ACT_CULTURAL_EXCHANGE, -2, friendly}, {ACT_ATTACK, 1, wait},
        {ACT_ATTACK, -1, wait},               {ACT_NUCLEAR_STRIKE, 3, strike},      {ACT_NUCLEAR_STRIKE, -1, strike},
    };
    for (const auto& c : cases) {
        std::string text;
        BuildTimingSentence(text, SPEAKER_TEXT_AREAS[2], c.code, c.stanceClass);
        EXPECT_EQ(text, c.text) << c.code << " class " << c.stanceClass;
    }
    int guard = 0;
    while (DaysToElection() != 1 && guard++ < 2000) GameState.GameSeconds += 86400;
    ASSERT_EQ(DaysToElection(), 1);
    std::string text;
    BuildTimingSentence(text, SPEAKER_TEXT_AREAS[2], ACT_NUCLEAR_STRIKE, 3);
    EXPECT_EQ(text, strike);
    GameState.GameSeconds = 0;
}

// A speaker left with nothing to say (a Most Favored Nation status offered
// to a partner that has it: no sentence, no timing, worded advice of a
// neutral act a single blank) gives no text at all: two quotation marks
// are fewer than three characters. The first speaker still explains.
TEST_F(Opinions, ASpeakerWithNothingToSayGivesNoText)
{
    SeatCabinet(4);
    const int16_t slot = MajorPowerSlot(US_COUNTRY);
    ASSERT_GE(slot, 0);
    TCountryMoreNums m = More(20);
    m.TradeStatus[slot] = 4;
    SetMore(20, m);
    uint8_t speakers[3] = {};
    ASSERT_EQ(BuildSituationAnalysis(-1, ACT_MOST_FAVORED_NATION, 5, speakers), "");
    uint8_t answer[3];
    EXPECT_EQ(BuildSituationAnalysis(speakers[1], ACT_MOST_FAVORED_NATION, 5, answer), "");
    EXPECT_EQ(BuildSituationAnalysis(speakers[2], ACT_MOST_FAVORED_NATION, 5, answer), "");
    EXPECT_EQ(BuildSituationAnalysis(speakers[0], ACT_MOST_FAVORED_NATION, 5, answer).rfind("\"A change of trade terms", 0),
              0u);
}

} // namespace
