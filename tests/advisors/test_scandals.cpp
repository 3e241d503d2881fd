// Scandals of the advisors and the President, the traitor's attempts on the
// President, and the covert discipline of an advisor.
#include <gtest/gtest.h>

#include <array>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "adv_fixture.h"
#include "sim/QSTUFF.h"

namespace {

std::vector<std::string> g_hookCalls;

// A seed after which the next draws of RandomRange(lo, hi) give the values
// in order.
uint32_t SeedDrawing(std::initializer_list<std::array<int16_t, 3>> draws)
{
    for (uint32_t seed = 1; seed < 1000000; seed++) {
        Crt_Srand(seed);
        bool all = true;
        for (const auto& d : draws) all = all && RandomRange(d[0], d[1]) == d[2];
        if (all) return seed;
    }
    ADD_FAILURE() << "no seed draws the wanted values";
    return 1;
}

class Scandals : public AdvWorld {
protected:
    void SetUp() override
    {
        AdvWorld::SetUp();
        for (int id = COUNTRY_FILE; id <= REGION_FILE; ++id) ASSERT_EQ(MakeDataFileResident(id), DATA_OK);
        SelectCountry(US_COUNTRY);
        SeatCabinet(41);
        SIM_Transcript.clear();
        SIM_TranscriptOn = 1;
        g_hookCalls.clear();
        GameState.MessageSeconds = 1;
    }
    void TearDown() override
    {
        SIM_TranscriptOn = 0;
        AdvWorld::TearDown();
    }
    std::vector<std::string> Shown(const char* prefix)
    {
        std::vector<std::string> out;
        std::istringstream in(SIM_Transcript);
        for (std::string line; std::getline(in, line);)
            if (line.rfind(prefix, 0) == 0) out.push_back(line.substr(std::strlen(prefix)));
        return out;
    }
    int Count(int16_t type, int16_t code)
    {
        int n = 0;
        for (int i = 0; i < QSTUFF_QueueCount; i++)
            n += QSTUFF_Queue[i].EventType == type && QSTUFF_Queue[i].eventcode == code;
        return n;
    }
    const TQueueRec* Find(int16_t type, int16_t code, uint32_t at)
    {
        for (int i = 0; i < QSTUFF_QueueCount; i++)
            if (QSTUFF_Queue[i].EventType == type && QSTUFF_Queue[i].eventcode == code && QSTUFF_Queue[i].timevalue == at)
                return &QSTUFF_Queue[i];
        return nullptr;
    }
};

// Severity 10: the advisor loses 5..10 of popularity and leadership; the
// President k = hit / 2 - (0..3) points and k / 100 of the LER when k > 0.
TEST_F(Scandals, AnAdvisorsScandalHitsHimAndMaybeThePresident)
{
    TAdvisorProfile* p = ADV_Cabinet[3];
    for (uint32_t seed = 1; seed <= 8; seed++) {
        p->Popularity = p->Leadership = 60.0f;
        GameState.Popularity = 50.0f;
        CUR_USSummary->LER = 0.5;
        Crt_Srand(seed);
        RandomRange(1, int16_t(ADV_AdvisorScandalCount > 0 ? ADV_AdvisorScandalCount : ADV_ADVISOR_SCANDALS));
        const int hit = RandomRange(5, 10);
        const int k = hit / 2 - RandomRange(0, 3);
        Crt_Srand(seed);
        AdvisorScandal("scan_adv.txt", p->ID, 10);
        EXPECT_FLOAT_EQ(p->Popularity, 60.0f - hit) << "seed " << seed;
        EXPECT_FLOAT_EQ(p->Leadership, 60.0f - hit);
        EXPECT_FLOAT_EQ(GameState.Popularity, 50.0f - (k > 0 ? k : 0));
        EXPECT_NEAR(CUR_USSummary->LER, 0.5 - (k > 0 ? k / 100.0 : 0.0), 1e-9);
        uint8_t us[COUNTRY_REC_BYTES];
        ReadDataRecord(COUNTRY_FILE, us, US_COUNTRY);
        EXPECT_NEAR(GetF64(us + 169), CUR_USSummary->LER, 1e-9) << "written to the U.S. record";
    }
}

// The names are put in from the left; an advisor without a title loses the
// marker and nothing else; a marker of another letter stands for nothing.
TEST_F(Scandals, TheScandalsNamesAreTheAdvisorsAndEveryTextComesOnceBeforeRepeating)
{
    std::string file;
    for (int i = 1; i <= 15; i++) file += "#T|#F|#L|#X." + std::to_string(i) + "\n";
    WriteText("scan_adv.txt", file);
    const uint8_t seats[CABINET_POSTS] = {6, 1, 0, 3, 4, 2}; // elk, who has no title, as Chief of Staff
    std::copy(seats, seats + CABINET_POSTS, ADV_CabinetPoolIndex);
    LoadCabinetProfiles();
    TAdvisorProfile* p = ADV_Cabinet[0];
    std::set<std::string> seen;
    for (int i = 0; i < 15; i++) {
        p->Condition = ADVCOND_IN_OFFICE;
        AdvisorScandal("scan_adv.txt", p->ID, -1);
    }
    std::vector<std::string> texts = Shown("advisor scandal: ");
    ASSERT_EQ(texts.size(), 15u);
    for (const std::string& t : texts) seen.insert(t);
    EXPECT_EQ(seen.size(), 15u) << "no text repeats before all were shown";
    EXPECT_EQ(texts[0].rfind("|Frank|Delgado|.", 0), 0u) << texts[0];
    p->Condition = ADVCOND_SCANDAL;
    AdvisorScandal("scan_adv.txt", p->ID, -1);
    EXPECT_EQ(Shown("advisor scandal: ").size(), 15u) << "an advisor out of office has no scandal";
}

// Kind 2: a hit of 1 + (0..2) and line 18; kinds without a row of their own
// (8, 9) are taken as the common kind, drawn among the first fourteen.
TEST_F(Scandals, APresidentsScandalTakesItsKindsRow)
{
    Crt_Srand(3);
    const int hit = 1 + RandomRange(0, 2);
    Crt_Srand(3);
    GameState.Popularity = 50.0f;
    CUR_USSummary->LER = 0.5;
    PresidentScandal("scan_pre.txt", 99, 2, -1);
    EXPECT_FLOAT_EQ(GameState.Popularity, 50.0f - hit);
    EXPECT_NEAR(CUR_USSummary->LER, 0.5 - hit / 100.0, 1e-9);
    std::vector<std::string> texts = Shown("president scandal: ");
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0], "A poll shows growing doubt about the President's judgement in foreign affairs.");
    PresidentScandal("scan_pre.txt", 99, 8, 4);
    texts = Shown("president scandal: ");
    ASSERT_EQ(texts.size(), 2u);
    const std::string all = ReadText("scan_pre.txt");
    EXPECT_LT(all.find(texts[1]), all.find("Congress demands answers")) << "one of the first fourteen";
}

// Each kind's row: the hit is the base plus a draw of low..high, the text the
// row's line of the file; kind 10 draws a hit of 2..10 and one of the lines
// 1, 7, 14, 15, 16 and 18.
TEST_F(Scandals, EveryPresidentsScandalKindHasItsHitAndLine)
{
    std::vector<std::string> lines{""};
    std::istringstream file(ReadText("scan_pre.txt"));
    for (std::string line; std::getline(file, line);) lines.push_back(line);
    ASSERT_EQ(lines.size(), 19u);
    struct Case {
        int16_t kind, base, low, high;
        int line;
    } cases[] = {
        {1, 4, 0, 3, 15}, {2, 1, 0, 2, 18}, {3, 2, 0, 2, 15}, {4, 4, 0, 3, 17},
        {5, 4, 0, 3, 16}, {6, 3, 0, 2, 17}, {7, 1, 0, 1, 18},
    };
    size_t shown = 0;
    for (const Case& c : cases)
        for (int16_t draw = c.low; draw <= c.high; draw++) {
            Crt_Srand(SeedDrawing({{c.low, c.high, draw}}));
            GameState.Popularity = 50.0f;
            CUR_USSummary->LER = 0.5;
            PresidentScandal("scan_pre.txt", 99, c.kind, 9);
            const int hit = c.base + draw;
            EXPECT_FLOAT_EQ(GameState.Popularity, 50.0f - hit) << "kind " << c.kind << ", draw " << draw;
            EXPECT_NEAR(CUR_USSummary->LER, 0.5 - hit / 100.0, 1e-9) << "kind " << c.kind;
            const std::vector<std::string> texts = Shown("president scandal: ");
            ASSERT_EQ(texts.size(), ++shown);
            EXPECT_EQ(texts.back(), lines[size_t(c.line)]) << "kind " << c.kind;
        }
    const int kind10[6] = {1, 7, 14, 15, 16, 18};
    for (int16_t pick = 0; pick < 6; pick++) {
        const int16_t draw = int16_t(pick == 5 ? 8 : pick); // hits 2..6 and 10
        Crt_Srand(SeedDrawing({{0, 8, draw}, {0, 5, pick}}));
        GameState.Popularity = 50.0f;
        PresidentScandal("scan_pre.txt", 99, 10, 9);
        EXPECT_FLOAT_EQ(GameState.Popularity, 50.0f - (draw + 2)) << "pick " << pick;
        const std::vector<std::string> texts = Shown("president scandal: ");
        ASSERT_EQ(texts.size(), ++shown);
        EXPECT_EQ(texts.back(), lines[size_t(kind10[pick])]) << "pick " << pick;
    }
}

TEST_F(Scandals, TheTraitorsAttemptKillsThePresidentOrIsTriedAgain)
{
    SIM_Port.AssassinatePlayer = [](uint8_t) { g_hookCalls.push_back("AssassinatePlayer"); };
    VRELL_State.CabPos = 2;
    const int16_t traitor = ADV_Cabinet[2]->ID;
    AttemptAssassination(1.0, int16_t(ADV_Cabinet[3]->ID)); // not the traitor
    EXPECT_TRUE(g_hookCalls.empty());
    AttemptAssassination(0.0, traitor);
    EXPECT_TRUE(g_hookCalls.empty());
    EXPECT_NE(Find(ET_VV_ACTION, 4, Now() + 999u * 86400u), nullptr) << "again after the shortest delay (999 days)";
    QueueAssassinationAttempt(-1, 0.5f, traitor, 3);
    EXPECT_EQ(AssassinationMinDays, 3);
    QueueAssassinationAttempt(-1, 0.5f, traitor, 5);
    EXPECT_EQ(AssassinationMinDays, 3) << "only a shorter delay is kept";
    ADV_Cabinet[2]->Condition = ADVCOND_KILLED;
    AttemptAssassination(1.0, traitor);
    EXPECT_TRUE(g_hookCalls.empty()) << "a traitor out of office tries nothing";
    AttemptAssassination(1.0, NO_ADVISOR_ID);
    EXPECT_EQ(g_hookCalls, std::vector<std::string>{"AssassinatePlayer"});
    EXPECT_EQ(GAME_EndReason, 2666);
    GAME_EndReason = 0;
}

// The hit scales the live U.S. LER, the U.S. summary's, and writes it to the
// U.S. record: -20 per cent of 0.5 leaves 0.4 in both, and selecting
// another country, which writes the summary back, keeps it; -200 per cent
// leaves 0.
TEST_F(Scandals, ALeadershipHitScalesTheLER)
{
    uint8_t rec[COUNTRY_REC_BYTES];
    ReadDataRecord(COUNTRY_FILE, rec, US_COUNTRY);
    PutF64(rec + 169, 0.9);
    WriteDataRecord(COUNTRY_FILE, rec, US_COUNTRY);
    ASSERT_EQ(GameState.CurrentCountry, US_COUNTRY);
    CUR_USSummary->LER = 0.5;
    ApplyLeadershipHit(0, -1, 0, 1.0, -1, -20, 0, 0);
    EXPECT_NEAR(CUR_USSummary->LER, 0.4, 1e-12);
    ReadDataRecord(COUNTRY_FILE, rec, US_COUNTRY);
    EXPECT_NEAR(GetF64(rec + 169), 0.4, 1e-12);
    SelectCountry(7);
    ReadDataRecord(COUNTRY_FILE, rec, US_COUNTRY);
    EXPECT_NEAR(GetF64(rec + 169), 0.4, 1e-12) << "the summary written back keeps the hit";
    ApplyLeadershipHit(0, -1, 0, 1.0, -1, -200, 0, 0);
    EXPECT_EQ(CUR_USSummary->LER, 0.0);
    ReadDataRecord(COUNTRY_FILE, rec, US_COUNTRY);
    EXPECT_EQ(GetF64(rec + 169), 0.0);
}

// An innocent advisor always dies; three President scandals follow two,
// three and four days later, and an attempt on the President two days later.
TEST_F(Scandals, TheCovertDisciplineOfAnInnocentCostsThePresident)
{
    VRELL_State.CabPos = 1;
    const int16_t traitor = ADV_Cabinet[1]->ID;
    TAdvisorProfile* p = ADV_Cabinet[4];
    const int32_t histories = HistoryRecordCount();
    CovertDisciplineResult(p->ID);
    EXPECT_EQ(p->Condition, ADVCOND_KILLED);
    for (uint32_t d : {2u, 3u, 4u}) {
        const TQueueRec* q = Find(ET_SCANDAL, 0, Now() + d * 86400u);
        ASSERT_NE(q, nullptr) << d << " days";
        EXPECT_EQ(q->ActingCountry, p->ID);
        EXPECT_EQ(q->VictimCountry, 10);
    }
    const TQueueRec* attempt = Find(ET_VV_ACTION, 4, Now() + 2u * 86400u);
    ASSERT_NE(attempt, nullptr);
    EXPECT_EQ(attempt->ActingCountry, traitor);
    EXPECT_DOUBLE_EQ(attempt->Probability, 0.5);
    EXPECT_EQ(InnocentsDisciplined, 1);
    EXPECT_EQ(HistoryRecordCount(), histories + 1);
    THistoryRec h;
    ASSERT_TRUE(ReadHistory(&h, histories));
    EXPECT_EQ(h.EventType, ET_ADVISOR_ASSASSINATION);
    EXPECT_EQ(h.CausedBy, traitor);
    EXPECT_EQ(h.HappenedTo, p->ID);
    EXPECT_EQ(h.TextIndices[0], -1);
    CovertDisciplineResult(p->ID);
    EXPECT_EQ(Count(ET_SCANDAL, 0), 3) << "an advisor out of office is left alone";
}

// The traitor unmasked in phase 1: the post is refilled from the pool, the
// plot moves to phase 2 through the traitor game's hooks.
TEST_F(Scandals, TheTraitorsRemovalMovesThePlotOn)
{
    ADV_Port.InitPhase2 = [] { g_hookCalls.push_back("InitPhase2"); };
    ADV_Port.EnterVrellPhase = [](uint8_t) { g_hookCalls.push_back("EnterVrellPhase"); };
    VRELL_State.Active = 1;
    VRELL_State.Phase = 1;
    VRELL_State.CabPos = 2;
    const int16_t old = ADV_Cabinet[2]->ID;
    RemoveTraitor();
    EXPECT_NE(ADV_Cabinet[2]->ID, old);
    EXPECT_EQ(ADV_Cabinet[2]->Gender, 'F');
    EXPECT_EQ(ADV_Cabinet[2]->Condition, ADVCOND_IN_OFFICE);
    EXPECT_EQ(VRELL_State.Phase, 2);
    EXPECT_EQ(VRELL_State.Number, 2);
    EXPECT_EQ(VRELL_State.AssassinationDone, 1);
    EXPECT_EQ(VRELL_CancelWholeGame, 1);
    EXPECT_EQ(g_hookCalls, (std::vector<std::string>{"InitPhase2", "EnterVrellPhase"}));
    EXPECT_FLOAT_EQ(Numbers(US_COUNTRY).Ethic, 3.0f * 0.75f);
}

// The traitor dies of a discipline roll of 1..50 and escapes it from 51 on:
// the attempt at 51 costs the President as an innocent's death would, with
// an attempt on his life one day later; the attempt at 50 removes him.
TEST_F(Scandals, TheTraitorsDisciplineSucceedsOnARollOfFiftyOrLess)
{
    ADV_Port.InitPhase2 = [] {};
    ADV_Port.EnterVrellPhase = [](uint8_t) {};
    VRELL_State.Active = 1;
    VRELL_State.Phase = 1;
    VRELL_State.CabPos = 2;
    TAdvisorProfile* t = ADV_Cabinet[2];
    const int16_t id = t->ID;
    Crt_Srand(SeedDrawing({{1, 100, 51}}));
    CovertDisciplineResult(id);
    EXPECT_EQ(ADV_Cabinet[2], t);
    EXPECT_EQ(t->Condition, ADVCOND_IN_OFFICE);
    EXPECT_EQ(VRELL_State.Phase, 1);
    const TQueueRec* attempt = Find(ET_VV_ACTION, 4, Now() + 86400u);
    ASSERT_NE(attempt, nullptr);
    EXPECT_EQ(attempt->ActingCountry, id);
    EXPECT_EQ(Count(ET_SCANDAL, 0), 3);
    EXPECT_EQ(InnocentsDisciplined, 1);
    Crt_Srand(SeedDrawing({{1, 100, 50}}));
    CovertDisciplineResult(id);
    EXPECT_NE(ADV_Cabinet[2]->ID, id);
    EXPECT_EQ(VRELL_State.Phase, 2);
    EXPECT_EQ(InnocentsDisciplined, 1);
}

// In the last phase nothing else is drawn before the removal's scandal
// roll: a draw of 0..49 queues a President's scandal of kind 10 in one or
// two days, tied to the traitor; 50 and above none.
TEST_F(Scandals, TheTraitorsRemovalBringsAScandalOnADrawBelowFifty)
{
    for (int16_t draw : {int16_t(49), int16_t(50), int16_t(0), int16_t(99)}) {
        ResetAdvisors();
        SeatCabinet(41);
        ADV_Active = 1;
        ADV_Port.EndVrellGame = [] {};
        ADV_Port.EnterVrellPhase = [](uint8_t) {};
        VRELL_State.Active = 1;
        VRELL_State.Phase = 3;
        VRELL_State.CabPos = 4;
        const int16_t id = ADV_Cabinet[4]->ID;
        const int before = Count(ET_SCANDAL, 0);
        Crt_Srand(SeedDrawing({{0, 99, draw}}));
        RemoveTraitor();
        EXPECT_EQ(VRELL_State.Phase, 4);
        EXPECT_EQ(ADV_Cabinet[4]->Condition, ADVCOND_RESIGNED);
        ASSERT_EQ(Count(ET_SCANDAL, 0), before + (draw < 50 ? 1 : 0)) << "draw " << draw;
        if (draw >= 50) continue;
        const TQueueRec* q = Find(ET_SCANDAL, 0, Now() + 86400u);
        if (!q) q = Find(ET_SCANDAL, 0, Now() + 2u * 86400u);
        ASSERT_NE(q, nullptr) << "one or two days later";
        EXPECT_EQ(q->ActingCountry, id);
        EXPECT_EQ(q->VictimCountry, 10);
        EXPECT_EQ(q->HoldAmount, 0);
    }
}

// The departed traitor's advice leaves the index with him: committing the
// action he advised on reads no freed record (the sanitizer would stop the
// test) and credits nobody, his successor least of all; nothing of his can
// be raised again.
TEST_F(Scandals, TheDepartedTraitorsAdviceLeavesWithHim)
{
    ADV_Port.InitPhase2 = [] {};
    ADV_Port.EnterVrellPhase = [](uint8_t) {};
    VRELL_State.Active = 1;
    VRELL_State.Phase = 1;
    VRELL_State.CabPos = 2;
    TAdvisorProfile* t = ADV_Cabinet[2];
    IndexRecommendation(t, NewRecommendation(t, 40, ACT_ESPIONAGE, 4, 9, 432000));
    IndexRecommendation(t, NewRecommendation(t, 41, ACT_COUP, 4, 9, 432000));
    RemoveTraitor();
    TAdvisorProfile* successor = ADV_Cabinet[2];
    ASSERT_NE(successor, t);
    for (int country = 0; country < 174; country++) EXPECT_EQ(ADV_RecommendationIndex[country][2], nullptr) << country;
    successor->Leadership = 50.0f;
    ApplyAdviceOutcome(OUTCOME_TAKEN, 40, ACT_ESPIONAGE);
    ApplyAdviceOutcome(OUTCOME_FAILED, 41, ACT_COUP);
    EXPECT_FLOAT_EQ(successor->Leadership, 50.0f);
    EXPECT_EQ(ReraiseRecommendation(successor, 40, 9), nullptr);
    // The successor's own advice is indexed as anyone's: taken in time, his
    // Leadership of 50 gains 0.15 of what it lacks.
    IndexRecommendation(successor, NewRecommendation(successor, 40, ACT_ESPIONAGE, 2, 0, 432000));
    ApplyAdviceOutcome(OUTCOME_TAKEN, 40, ACT_ESPIONAGE);
    EXPECT_FLOAT_EQ(successor->Leadership, 53.75f);
}

// A popularity hit comes 2..5 days and 0..23 hours later as drawn, a
// leadership hit the same way; both carry what they were given.
TEST_F(Scandals, AConsequenceComesAfterItsDrawnDaysAndHours)
{
    for (int16_t type : {int16_t(ET_POPULARITY_HIT), int16_t(ET_LEADERSHIP_HIT)}) {
        Crt_Srand(SeedDrawing({{2, 5, 4}, {0, 23, 7}}));
        if (type == ET_POPULARITY_HIT) QueueConsequenceEvent(-1, 12, 0.25f, 3, 9, -15, 2, 5, 0, 23);
        else QueueLeadershipHit(-1, 12, 0.25f, 3, 9, -15, 2, 5, 0, 23);
        const TQueueRec* q = Find(type, -15, Now() + 4u * 86400u + 7u * 3600u);
        ASSERT_NE(q, nullptr) << type;
        EXPECT_EQ(q->ActingCountry, 3);
        EXPECT_EQ(q->VictimCountry, 9);
        EXPECT_EQ(q->VVCaseId, 12);
        EXPECT_EQ(q->Parent, -1);
        EXPECT_FLOAT_EQ(float(q->Probability), 0.25f);
        EXPECT_EQ(q->RecordStatus, RS_PENDING);
        EXPECT_EQ(q->HoldAmount, 0);
    }
}

// Unmasked in phase 2 with no character left for the post and nobody else
// in office: the coup is off too, the plot moves to phase 3, and an attempt
// that cannot fail comes a day later; the U.S. ethic falls to three
// quarters in the summary and in the numbers.
TEST_F(Scandals, TheSecondPhasesTraitorLeavesNobodyToSpeakForHim)
{
    ADV_Port.InitPhase3 = [] { g_hookCalls.push_back("InitPhase3"); };
    ADV_Port.EnterVrellPhase = [](uint8_t) { g_hookCalls.push_back("EnterVrellPhase"); };
    SIM_Port.AssassinatePlayer = [](uint8_t) { g_hookCalls.push_back("AssassinatePlayer"); };
    VRELL_State.Active = 1;
    VRELL_State.Phase = 2;
    VRELL_State.Number = 2;
    VRELL_State.CabPos = 3;
    for (TAdvisorPoolEntry& e : ADV_Pool) e.State = ADVPOOL_IN_CABINET;
    for (TAdvisorProfile* q : ADV_Cabinet)
        if (q->CabPos != 3) q->Condition = ADVCOND_KILLED;
    CUR_USSummary->Ethic = 4.0f;
    RemoveTraitor();
    EXPECT_EQ(VRELL_State.Phase, 3);
    EXPECT_EQ(VRELL_State.Number, 3);
    EXPECT_EQ(VRELL_State.CoupDone, 1);
    EXPECT_EQ(VRELL_State.AssassinationDone, 1);
    EXPECT_EQ(VRELL_CancelWholeGame, 1);
    EXPECT_EQ(g_hookCalls, (std::vector<std::string>{"InitPhase3", "EnterVrellPhase"}));
    const TQueueRec* attempt = Find(ET_VV_ACTION, 4, Now() + 86400u);
    ASSERT_NE(attempt, nullptr);
    EXPECT_EQ(attempt->ActingCountry, NO_ADVISOR_ID);
    EXPECT_DOUBLE_EQ(attempt->Probability, 1.0);
    EXPECT_FLOAT_EQ(CUR_USSummary->Ethic, 3.0f);
    EXPECT_FLOAT_EQ(Numbers(US_COUNTRY).Ethic, 3.0f * 0.75f);
    AttemptAssassination(attempt->Probability, attempt->ActingCountry);
    EXPECT_EQ(g_hookCalls.back(), "AssassinatePlayer") << "whether or not anyone is in office";
    GAME_EndReason = 0;
}

// Without a severity an advisor loses 5 + (0..9) and a President 2 + (0..8):
// draws of 9 and 0 cost the advisor 14 and the President 7 (14 / 2 - 0);
// a President's scandal drawn at 8 costs him 10 and 0.10 of the LER.
TEST_F(Scandals, AScandalWithoutASeverityDrawsItsOwnHit)
{
    TAdvisorProfile* p = ADV_Cabinet[3];
    p->Popularity = p->Leadership = 60.0f;
    GameState.Popularity = 50.0f;
    CUR_USSummary->LER = 0.5;
    Crt_Srand(SeedDrawing({{1, 15, 1}, {0, 9, 9}, {0, 3, 0}}));
    AdvisorScandal("scan_adv.txt", p->ID, -1);
    EXPECT_FLOAT_EQ(p->Popularity, 46.0f);
    EXPECT_FLOAT_EQ(p->Leadership, 46.0f);
    EXPECT_FLOAT_EQ(GameState.Popularity, 43.0f);
    EXPECT_NEAR(CUR_USSummary->LER, 0.43, 1e-9);
    GameState.Popularity = 50.0f;
    CUR_USSummary->LER = 0.5;
    Crt_Srand(SeedDrawing({{0, 8, 8}, {1, 14, 1}}));
    PresidentScandal("scan_pre.txt", p->ID, 0, -1);
    EXPECT_FLOAT_EQ(GameState.Popularity, 40.0f);
    EXPECT_NEAR(CUR_USSummary->LER, 0.4, 1e-9);
}

// A President's scandal of the common kind with a severity of 8 hits him
// by 4..8, drawn: 4 takes 50 down to 46 and an LER of 0.5 to 0.46; 8 takes
// a popularity of 3 to 0, not below, and an LER of 0.05 to 0, written so
// to the U.S. record.
TEST_F(Scandals, APresidentsScandalOfASeverityKeepsHisFiguresInRange)
{
    struct Case {
        int16_t draw;
        float popularity;
        double ler;
        float wantPopularity;
        double wantLer;
    } cases[] = {{4, 50.0f, 0.5, 46.0f, 0.46}, {8, 50.0f, 0.5, 42.0f, 0.42}, {8, 3.0f, 0.05, 0.0f, 0.0}};
    for (const Case& c : cases) {
        GameState.Popularity = c.popularity;
        CUR_USSummary->LER = c.ler;
        Crt_Srand(SeedDrawing({{4, 8, c.draw}}));
        PresidentScandal("scan_pre.txt", 99, 0, 8);
        EXPECT_FLOAT_EQ(GameState.Popularity, c.wantPopularity) << "draw " << c.draw;
        EXPECT_NEAR(CUR_USSummary->LER, c.wantLer, 1e-9) << "draw " << c.draw;
        uint8_t us[COUNTRY_REC_BYTES];
        ASSERT_TRUE(ReadDataRecord(COUNTRY_FILE, us, US_COUNTRY));
        EXPECT_NEAR(GetF64(us + 169), c.wantLer, 1e-9);
    }
}

// An attempt at one chance in two kills on a draw of 0..49 and fails on 50.
TEST_F(Scandals, AnEvenChanceAttemptFailsOnFifty)
{
    SIM_Port.AssassinatePlayer = [](uint8_t) { g_hookCalls.push_back("AssassinatePlayer"); };
    VRELL_State.CabPos = 2;
    const int16_t traitor = ADV_Cabinet[2]->ID;
    Crt_Srand(SeedDrawing({{0, 99, 50}}));
    AttemptAssassination(0.5, traitor);
    EXPECT_TRUE(g_hookCalls.empty());
    EXPECT_EQ(Count(ET_VV_ACTION, 4), 1) << "queued again";
    Crt_Srand(SeedDrawing({{0, 99, 49}}));
    AttemptAssassination(0.5, traitor);
    EXPECT_EQ(g_hookCalls, std::vector<std::string>{"AssassinatePlayer"});
    EXPECT_EQ(GAME_EndReason, 2666);
    GAME_EndReason = 0;
}

// The traitor disciplined while the war room is open: his removal waits for
// the room to close, where it moves the plot on and opens the maps sector;
// outside the room an innocent's death opens the maps at once.
TEST_F(Scandals, ADisciplineInTheWarRoomLeavesTheRemovalForItsClose)
{
    ADV_Port.InitPhase2 = [] { g_hookCalls.push_back("InitPhase2"); };
    ADV_Port.EnterVrellPhase = [](uint8_t) {};
    ADV_Port.OpenMapsSector = [] { g_hookCalls.push_back("OpenMapsSector"); };
    VRELL_State.Active = 1;
    VRELL_State.Phase = 1;
    VRELL_State.CabPos = 2;
    const int16_t id = ADV_Cabinet[2]->ID;
    GameState.InWarRoom = 1;
    Crt_Srand(SeedDrawing({{1, 100, 1}}));
    CovertDisciplineResult(id);
    GameState.InWarRoom = 0;
    EXPECT_EQ(ADV_TraitorRemovalPending, 1);
    EXPECT_EQ(VRELL_State.Phase, 1) << "the plot waits";
    EXPECT_TRUE(g_hookCalls.empty());
    RemoveTraitor();
    EXPECT_EQ(VRELL_State.Phase, 2);
    EXPECT_EQ(ADV_TraitorRemovalPending, 0);
    EXPECT_EQ(g_hookCalls, (std::vector<std::string>{"InitPhase2", "OpenMapsSector"}));
    g_hookCalls.clear();
    CovertDisciplineResult(ADV_Cabinet[4]->ID);
    EXPECT_EQ(g_hookCalls, std::vector<std::string>{"OpenMapsSector"});
}

} // namespace
