// The ally gambit as a decision tree answered by scripted clicks, the
// end-of-year warning, and the actions dialog's panel and explanations.
#include <string>
#include <vector>

#include "platform/mw.h"
#include "sectors/ACTPANEL.h"
#include "sectors/AIDBOX.h"
#include "sectors/sectorservices.h"
#include "shell/sectorscreens.h"
#include "sim/QSTUFF.h"
#include "sim/simport.h"
#include "sim/simwork.h"
#include "sector_world.h"

namespace {
// SetUp makes ALLY the leader of team 2 and puts VICTIM in team 2.
constexpr int ACTOR = US_COUNTRY, VICTIM = 7, ALLY = 20, NEIGHBOUR_LEADER = 40;
constexpr uint32_t HOUR = 3600, DAY = 86400;

// A world at peace level 5 in which ALLY leads VICTIM's team and the transcript records each
// question, so tests can count what the player was asked.
class Gambit : public SectorWorld {
protected:
    void SetUp() override
    {
        SectorWorld::SetUp();
        SetWorld([](TWorldRecord& w) {
            w.WorldPeaceLevel = 5.0f;
            w.TeamLeaders[0] = 50;   // team 1, far from the victim
            w.TeamLeaders[1] = ALLY; // team 2
        });
        SetTeam(VICTIM, 2);
        SetAlly(6, 6);
        SIM_TranscriptOn = 1;
        SIM_Transcript.clear();
    }
    void TearDown() override
    {
        SIM_TranscriptOn = 0;
        SectorWorld::TearDown();
    }
    // Reads, changes and writes back the world record. Captureless lambdas convert to the function
    // pointer.
    static void SetWorld(void (*change)(TWorldRecord&))
    {
        TWorldRecord w;
        GetWorldRecord(&w);
        change(w);
        PutWorldRecord(&w);
    }
    void SetTeam(int country, int team)
    {
        TCountryRecord c = Country(country);
        c.Bloc = uint8_t(team);
        SetCountry(country, c);
    }
    void SetAlly(float ambition, float ethic) { SetTemper(ALLY, ambition, ethic); }
    void SetTemper(int country, float ambition, float ethic)
    {
        TCountryNumbers n = Numbers(country);
        n.Ambition = ambition;
        n.Ethic = ethic;
        SetNumbers(country, n);
    }
    // Rewrites only this country's record of contig.fil. Opening with r+b keeps the other records
    // intact. list must fit in Countries.
    static void SetNeighbours(int country, std::vector<int16_t> list)
    {
        TNeighbourList n{};
        n.Count = int16_t(list.size());
        for (size_t i = 0; i < list.size(); ++i) n.Countries[i] = list[i];
        uint8_t b[NEIGHBOUR_LIST_BYTES];
        EncodeNeighbourList(&n, b);
        FILE* f = std::fopen("contig.fil", "r+b");
        std::fseek(f, long(country) * NEIGHBOUR_LIST_BYTES, SEEK_SET);
        std::fwrite(b, 1, sizeof b, f);
        std::fclose(f);
    }
    // The text must match the real question, because Answer lays it out to find where the buttons
    // are.
    static std::string Warning(int ally = ALLY)
    {
        return "\"Country" + std::to_string(ally) + " has vowed to defend Country7.  Do you still wish to proceed, "
               "Mr. President?\"";
    }
    static std::string Threat()
    {
        return "\"Country20 threatens to send its own troops to fight Country162 in Country7.\tDo you still wish to "
               "proceed, Mr. President?\"";
    }
    static std::string Strike()
    {
        return "\"Our intelligence reports that Country20 is preparing to strike us if we move against Country7.  Do "
               "you wish to press on, Mr. President?\"";
    }
    // Only the first QSTUFF_QueueCount records are live.
    std::vector<TQueueRec> Entries() const { return {QSTUFF_Queue, QSTUFF_Queue + QSTUFF_QueueCount}; }
};

// One queue entry to look for, with its time bounds counted from now.
struct Expected {
    int16_t Type, Code, Acting, Victim;
    uint32_t From, To; // delay range in seconds
};

TEST_F(Gambit, TheUSAnswersEachStepAndTheAllyActsOnTheAnswers)
{
    struct Case {
        const char* what;
        float allyAmbition, allyEthic;
        std::vector<std::pair<std::string, bool>> answers;
        int16_t result;
        double lerFactor;
        std::vector<Expected> entries;
    };
    // An ally of ethic 1 strikes on any draw but 1 (seeded: it does here).
    // Peace 5: the threat step costs 1 - 5/100 of LER and 5 percent popularity,
    // the strike step 1 - 5/50 and 5 percent, or 10 percent when pressing on.
    const std::vector<Case> cases = {
        {"warned off", 6, 6, {{Warning(), false}}, 1, 0.98, {}},
        {"warning ignored, a calm ally", 6, 6, {{Warning(), true}}, 0, 1.0, {}},
        {"threat heeded",
         1,
         6,
         {{Warning(), true}, {Threat(), false}},
         1,
         0.95,
         {{ET_COUNTRY_ACTION, ACT_DEPLOY_TROOPS, ALLY, VICTIM, 3 * DAY, 10 * DAY + 23 * HOUR},
          {ET_COUNTRY_ACTION, ACT_ESPIONAGE, ALLY, VICTIM, DAY, 2 * DAY + 23 * HOUR},
          {ET_POPULARITY_HIT, -5, ACT_ATTACK, VICTIM, HOUR, 3 * HOUR}}},
        {"strike risked",
         1,
         1,
         {{Warning(), true}, {Threat(), true}, {Strike(), true}},
         0,
         1.0,
         {{ET_COUNTRY_ACTION, ACT_SURGICAL_STRIKE, ALLY, ACTOR, 0, 2 * HOUR},
          {ET_POPULARITY_HIT, -10, ACT_ATTACK, VICTIM, HOUR, 3 * HOUR}}},
        {"strike feared",
         1,
         1,
         {{Warning(), true}, {Threat(), true}, {Strike(), false}},
         1,
         0.9,
         {{ET_POPULARITY_HIT, -5, ACT_ATTACK, VICTIM, HOUR, 3 * HOUR}}},
    };
    // Each case starts from an empty queue, a U.S. LER of 0.5 and the case's ally temper, with one
    // scripted click per question it expects.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QSTUFF_QueueCount = 0;
        SortQueue();
        TCountryRecord us = Country(ACTOR);
        us.LER = 0.5;
        SetCountry(ACTOR, us);
        SetAlly(c.allyAmbition, c.allyEthic);
        std::string script;
        for (auto& [question, yes] : c.answers) script += Answer(question, yes);
        Script(script);
        SIM_Transcript.clear();
        EXPECT_EQ(ResolveAllyGambit(ACTOR, VICTIM, ACT_ATTACK), c.result);
        // "threat heeded" gives 0.5 * 0.95 = 0.475, and "warned off" gives 0.5 * 0.98 = 0.49.
        EXPECT_NEAR(Country(ACTOR).LER, 0.5 * c.lerFactor, 1e-12);
        size_t asked = 0;
        // Each match moves at past itself, so the loop counts every occurrence of "question: ".
        for (size_t at = 0; (at = SIM_Transcript.find("question: ", at)) != std::string::npos; ++at) ++asked;
        EXPECT_EQ(asked, c.answers.size()) << SIM_Transcript;
        std::vector<TQueueRec> q = Entries();
        ASSERT_EQ(q.size(), c.entries.size());
        // Queue times are absolute, so a match must fall within [now+From, now+To].
        const uint32_t now = uint32_t(GAME_EPOCH + GameState.GameSeconds);
        for (const Expected& e : c.entries) {
            bool found = false;
            // For popularity hits the cases put the percentage in Code and the action in Acting,
            // and the match compares them field by field.
            for (const TQueueRec& r : q)
                if (r.EventType == e.Type && r.eventcode == e.Code && r.ActingCountry == e.Acting &&
                    r.VictimCountry == e.Victim) {
                    found = true;
                    EXPECT_GE(r.timevalue, now + e.From);
                    EXPECT_LE(r.timevalue, now + e.To);
                    EXPECT_EQ(r.RecordStatus, RS_PENDING);
                    EXPECT_EQ(r.Parent, -1);
                    EXPECT_EQ(r.VVCaseId, -1);
                    if (e.Type == ET_COUNTRY_ACTION) {
                        // Country actions must record the ambition the ally had when it acted.
                        EXPECT_EQ(r.oldambition, c.allyAmbition);
                    }
                }
            EXPECT_TRUE(found) << "type " << e.Type << " code " << e.Code;
        }
    }
}

TEST_F(Gambit, ComputerActorsDecideByTheirAmbition)
{
    // Country 30 is not the U.S., so it decides without being asked.
    const int actor = 30;
    // Ambition above 3: the draw 1..3 never reaches it, so it always backs down.
    SetTemper(actor, 4, 3);
    EXPECT_EQ(ResolveAllyGambit(actor, VICTIM, ACT_SURGICAL_STRIKE), 1);
    // Backing down costs 2 percent of LER: 0.5 * 0.98 = 0.49.
    EXPECT_NEAR(Country(actor).LER, 0.5 * 0.98, 1e-12);
    // Ambition 1 goes on, and a calm ally lets it through.
    SetTemper(actor, 1, 3);
    EXPECT_EQ(ResolveAllyGambit(actor, VICTIM, ACT_DEPLOY_TROOPS), 0);
    EXPECT_TRUE(SIM_Transcript.empty()) << "no one was asked";
    EXPECT_EQ(QSTUFF_QueueCount, 0);
}

TEST_F(Gambit, WhoStandsByTheVictim)
{
    // Other actions pass without a gambit.
    EXPECT_EQ(ResolveAllyGambit(ACTOR, VICTIM, ACT_ESPIONAGE), 0);
    EXPECT_TRUE(SIM_Transcript.empty());

    // A victim that leads its team is its own ally.
    SetWorld([](TWorldRecord& w) { w.TeamLeaders[1] = VICTIM; });
    Script(Answer(Warning(VICTIM), true));
    ResolveAllyGambit(ACTOR, VICTIM, ACT_ATTACK);
    EXPECT_NE(SIM_Transcript.find("Country7 has vowed to defend Country7"), std::string::npos) << SIM_Transcript;

    // A team led by the U.S., and no team leader among the neighbours: no gambit.
    SIM_Transcript.clear();
    // Team 2 is now led by the U.S., and country 40 leads team 3 but is not yet a neighbour.
    SetWorld([](TWorldRecord& w) {
        w.TeamLeaders[1] = US_COUNTRY;
        w.TeamLeaders[2] = NEIGHBOUR_LEADER;
    });
    EXPECT_EQ(ResolveAllyGambit(30, VICTIM, ACT_ATTACK), 0);
    EXPECT_TRUE(SIM_Transcript.empty());

    // A neighbouring team leader steps in instead (team order, not the U.S., not the actor).
    SetNeighbours(VICTIM, {3, NEIGHBOUR_LEADER, US_COUNTRY});
    Script(Answer(Warning(NEIGHBOUR_LEADER), false));
    EXPECT_EQ(ResolveAllyGambit(ACTOR, VICTIM, ACT_ATTACK), 1);
    EXPECT_NE(SIM_Transcript.find("Country40 has vowed"), std::string::npos) << SIM_Transcript;

    // The victim's own team leader attacking it is no ally against itself.
    SIM_Transcript.clear();
    // Country 40 now leads the victim's team and is also the actor.
    SetWorld([](TWorldRecord& w) { w.TeamLeaders[1] = NEIGHBOUR_LEADER; });
    SetTeam(VICTIM, 2);
    SetNeighbours(VICTIM, {3, NEIGHBOUR_LEADER});
    SetTemper(NEIGHBOUR_LEADER, 1, 3);
    EXPECT_EQ(ResolveAllyGambit(NEIGHBOUR_LEADER, VICTIM, ACT_ATTACK), 0);
    EXPECT_EQ(QSTUFF_QueueCount, 0);
    // No question, queue entry or LER change follows.
    EXPECT_NEAR(Country(NEIGHBOUR_LEADER).LER, 0.5, 1e-12);
}

TEST_F(Gambit, TheSelectedUSKeepsItsNewLER)
{
    SelectCountry(US_COUNTRY);
    Script(Answer(Warning(), false));
    EXPECT_EQ(ResolveAllyGambit(ACTOR, VICTIM, ACT_ATTACK), 1);
    // Switching selection writes the U.S. buffers back, so the check reads 0.5 * 0.98 from the
    // stored record.
    SelectCountry(3); // writes the U.S. buffers back
    EXPECT_NEAR(Country(ACTOR).LER, 0.49, 1e-12);
}

// ---- the end-of-year warning ------------------------------------------------------

class YearEnd : public SectorWorld {
protected:
    // The first line of the copied EOYWARN.TXT with its line ending trimmed. Answer needs the same
    // text to place the click.
    std::string Question()
    {
        std::vector<std::string> lines;
        std::FILE* f = std::fopen("EOYWARN.TXT", "r");
        char buf[2048];
        std::string q = std::fgets(buf, sizeof buf, f) ? buf : "";
        std::fclose(f);
        // If the line holds only CR and LF, npos + 1 wraps to 0 and the whole string is erased.
        q.erase(q.find_last_not_of("\r\n") + 1);
        return q;
    }
};

TEST_F(YearEnd, AYesStopsTheClockAndShowsTheWarning)
{
    GameState.ClockOn = 1;
    Script(Answer(Question(), false));
    EndOfYearWarning();
    EXPECT_EQ(GameState.ClockOn, 1);

    // Yes, then Enter to dismiss the warning that follows.
    Script(Answer(Question(), true) + "wait 30\nkey Enter\n");
    EndOfYearWarning();
    EXPECT_EQ(GameState.ClockOn, 0);
    EXPECT_TRUE(Headless_ScriptFinished()) << "the warning waited for the key";
}

TEST_F(YearEnd, AutoPilotAsksNothing)
{
    // With MessageSeconds at 5 instead of the fixture's 32767, the dialog never opens and the
    // preset answer of 1 leaves the clock running.
    GameState.MessageSeconds = 5;
    VORTEX_ConfirmAnswer = 1;
    GameState.ClockOn = 1;
    EndOfYearWarning();
    EXPECT_EQ(GameState.ClockOn, 1);
    EXPECT_EQ(VORTEX_ConfirmWindow->OpenCount, 0);
}

// ---- the actions dialog's panel ------------------------------------------------------

class Panel : public SectorWorld {
protected:
    // Both corners are inclusive.
    static int CountColour(int x1, int y1, int x2, int y2, uint8_t colour)
    {
        int n = 0;
        for (int y = y1; y <= y2; ++y)
            for (int x = x1; x <= x2; ++x) n += Pixel(x, y) == colour;
        return n;
    }
    static void Fill(int x1, int y1, int x2, int y2, uint8_t colour)
    {
        MW_PenColor(colour);
        // MW_PaintRect's far edge is exclusive, so the +1 makes Fill inclusive like CountColour.
        MW_PaintRect(x1, y1, x2 + 1, y2 + 1);
    }
};

TEST_F(Panel, TheExplanationShowsForAnEntryOfTheCategoryAndClearsOtherwise)
{
    // The dialog's default place: (100, 66); the area is (106, 265)-(509, 325).
    AIDBOX_Category = ACTCAT_MILITARY;
    // Painting colour 9 first shows which pixels the call repainted.
    Fill(106, 265, 509, 325, 9);
    ShowActionAdvice(3);
    EXPECT_GT(CountColour(108, 275, 506, 325, 4), 50) << "the text is drawn";
    EXPECT_EQ(CountColour(106, 265, 509, 325, 9), 0);
    // Entry 4 lies past the military list's four entries; -1 is no entry.
    for (int16_t e : {int16_t(4), int16_t(-1)}) {
        Fill(106, 265, 509, 325, 9);
        ShowActionAdvice(e);
        // 404 * 61 is every pixel of (106, 265)-(509, 325), all cleared to 0.
        EXPECT_EQ(CountColour(106, 265, 509, 325, 0), 404 * 61) << e;
    }
}

TEST_F(Panel, TheEconomicPanelShowsTheTradeStatusAndBothLERs)
{
    SelectCountry(5);
    DrawActionPanel(ACTCAT_ECONOMIC);
    EXPECT_EQ(ActionPanelShown, 1);
    // "Trade Status: Regulated" ends at x 510 on the title's baseline (y 81).
    EXPECT_GT(CountColour(300, 70, 510, 82, 26), 20);
    EXPECT_EQ(CountColour(511, 70, 530, 82, 26), 0);
    // The five economic names in colour 50, one every 20 rows from y 101.
    for (int i = 0; i < 5; ++i) EXPECT_GT(CountColour(140, 92 + 20 * i, 400, 102 + 20 * i, 50), 20) << i;
    // The sixth slot stays empty.
    EXPECT_EQ(CountColour(140, 192, 400, 202, 50), 0);
    // The LER values ("50%") in colour 4 at x 480.
    EXPECT_GT(CountColour(480, 232, 520, 242, 4), 10);
    EXPECT_GT(CountColour(480, 247, 520, 257, 4), 10);
    // Resets the flag so it does not carry into later tests.
    ActionPanelShown = 0;
}
} // namespace
