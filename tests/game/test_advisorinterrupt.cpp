// The advisor's interrupt window, as a blinking call button opens it on the
// Event Vortex in Cabinet Wars: the advisor's request naming his item's
// country, the clock stopped while it waits; declining costs him influence
// and gives the clock back; accepting raises his influence, selects the
// country he named and opens the office with him greeting at once. Run in
// a child on the real start-up and a new world of the data set; there his
// greeting follows the hour of game time and his mood, and a colleague out
// of office is refused with a word.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "advisors/ADVISOR1.h"
#include "advisors/ADVISOR2.h"
#include "advisors/advcalls.h"
#include "advisors/interrupts.h"
#include "advisors/standing.h"
#include "engine/VEXILGUI.h"
#include "game/ENTRANC1.h"
#include "game/game_run.h"
#include "game/world_setup.h"
#include "sectors/hubcalls.h"
#include "platform/crand.h"
#include "platform/plat.h"
#include "shell/curcountry.h"

namespace {
namespace fs = std::filesystem;
using gamerun::Row;

constexpr int kSlot = 1;        // the National Security Advisor
constexpr int16_t kCountry = 37; // the country of his item

// Clicks the slot's call button while it blinks, on the Event Vortex.
void ClickBlinkingCallButton()
{
    GameState.ScreenCode = SCREEN_VORTEX;
    SetRadioSelection(MAP_CallButtonGroup, AdvisorCallButton(kSlot));
    ADV_CallBlink[kSlot].BlinksLeft = 7;
    AdvisorCallButton_CLICK(nullptr);
}

std::string LastLine(const std::string& prefix)
{
    std::string found;
    size_t at = 0;
    while (at < SIM_Transcript.size()) {
        size_t end = SIM_Transcript.find('\n', at);
        if (end == std::string::npos) end = SIM_Transcript.size();
        std::string line = SIM_Transcript.substr(at, end - at);
        if (line.rfind(prefix, 0) == 0) found = line;
        at = end + 1;
    }
    return found;
}

// His greeting by the hour of game time (UTC) and his mood: clips 1, 2 and
// 3 are the morning, afternoon and evening pairs, 4 the stressed (255:
// none). Hour 4 is evening, 5 morning, 12 and 16 afternoon, 17 and 23
// evening; a mood of 1 in 6 (below a third) the stressed clip at any hour,
// 2 in 6 the hour's; without a stressed greeting, the hour's. A mood of 33
// in 100 is a ratio of exactly 0.33, the hour's; 32 in 100 is below it, the
// stressed clip.
struct TGreet {
    const char* Name;
    int hour, mood, stressed, moodMax;
    const char* Expect;
};
const TGreet kGreets[] = {
    {"greet at 4, mood 6 of 6", 4, 6, 4, 6, "clip=3"},
    {"greet at 5, mood 6 of 6", 5, 6, 4, 6, "clip=1"},
    {"greet at 12, mood 6 of 6", 12, 6, 4, 6, "clip=2"},
    {"greet at 16, mood 6 of 6", 16, 6, 4, 6, "clip=2"},
    {"greet at 17, mood 6 of 6", 17, 6, 4, 6, "clip=3"},
    {"greet at 23, mood 6 of 6", 23, 6, 4, 6, "clip=3"},
    {"greet at 9, mood 1 of 6", 9, 1, 4, 6, "clip=4"},
    {"greet at 9, mood 2 of 6", 9, 2, 4, 6, "clip=1"},
    {"greet at 9, mood 1 of 6, no stressed greeting", 9, 1, 255, 6, "clip=1"},
    {"greet at 9, mood 33 of 100", 9, 33, 4, 100, "clip=1"},
    {"greet at 9, mood 32 of 100", 9, 32, 4, 100, "clip=4"},
};

void RunChild()
{
    worldsetup::StartGame(fs::current_path());
    worldsetup::NewWorld(7, 2);
    TAdvisorProfile* p = ADV_Cabinet[kSlot];
    p->Influence = 40.0f;
    p->Leadership = 100.0f; // no draw can exceed it: his leadership stays
    p->CurrentItem = NewAgendaItem(p, 1, 48, kCountry, 0, 0, 3);
    Row("item").Set("country", WORLD_CountryNames[kCountry]);

    ClickBlinkingCallButton();
    Row("asked")
        .Set("open", ADV_InterruptWindowOpen)
        .Set("clock", GameState.ClockIsRunning)
        .Set("screen", GameState.ScreenCode)
        .Set("said", LastLine("interrupt: "));
    Interrupt_DECLINE(nullptr);
    Row("declined")
        .Set("influence", p->Influence)
        .Set("open", ADV_InterruptWindowOpen)
        .Set("clock", GameState.ClockIsRunning)
        .Set("blinks", ADV_CallBlink[kSlot].BlinksLeft)
        .Set("screen", GameState.ScreenCode);

    p->Influence = 40.0f;
    GameState.CurrentCountry = 0;
    ClickBlinkingCallButton();
    Row("asked again").Set("open", ADV_InterruptWindowOpen);
    Interrupt_ACCEPT(nullptr);
    Row("accepted")
        .Set("influence", p->Influence)
        .Set("leadership", p->Leadership)
        .Set("screen", GameState.ScreenCode)
        .Set("current", ADV_CurrentAdvisor == p)
        .Set("greeted", ADV_Greeted)
        .Set("country", GameState.CurrentCountry)
        .Set("blinks", ADV_CallBlink[kSlot].BlinksLeft)
        .Set("open", ADV_InterruptWindowOpen);

    p->MorningGreeting = {1, 1};
    p->AfternoonGreeting = {2, 1};
    p->EveningGreeting = {3, 1};
    for (const TGreet& g : kGreets) {
        const int64_t now = int64_t(GAME_EPOCH) + GameState.GameSeconds;
        GameState.GameSeconds += int32_t(g.hour * 3600 - now % 86400);
        if (GameState.GameSeconds < 0) GameState.GameSeconds += 86400;
        p->MoodMax = int8_t(g.moodMax);
        p->Mood = int8_t(g.mood);
        p->StressedGreeting = {uint8_t(g.stressed), uint8_t(g.stressed == 255 ? 0 : 1)};
        CloseWindow(ADV_MenuWindow);
        ADV_Greeted = 0;
        GreetPresident();
        // The clip's number from its file name, "...gr<n>.cmp".
        const std::string line = LastLine("greeting: ");
        const size_t at = line.rfind("gr");
        Row(g.Name).Set("clip", at == std::string::npos ? std::string("none") : line.substr(at + 2, line.size() - at - 6));
    }

    // Another advisor out of office is refused with a word for 5 seconds;
    // the office stays with its advisor and his call button.
    TAdvisorProfile* other = ADV_Cabinet[3];
    char last[120];
    FormatAdvisorName(other, last, 4);
    Row("absent").Set("name", last);
    for (int8_t condition : {ADVCOND_KILLED, ADVCOND_RESIGNED, ADVCOND_SCANDAL}) {
        other->Condition = condition;
        SetRadioSelection(MAP_CallButtonGroup, AdvisorCallButton(3));
        const uint64_t t = Plat_NowMicros();
        AdvisorCallButton_CLICK(nullptr);
        Row("refused, condition " + std::to_string(condition))
            .Set("ms", (Plat_NowMicros() - t) / 1000)
            .Set("same office", ADV_CurrentAdvisor == p)
            .Set("chosen", GetRadioIndex(MAP_CallButtonGroup))
            .Set("said", LastLine("office refused: "));
    }
    other->Condition = ADVCOND_IN_OFFICE;
}

// The draws of the answers to an interrupt and of the visit that follows,
// each at its edge. A decline raises Ambition 3 by a tenth of what it lacks
// to 6 (3.15) on a draw of 1..100 at most Ego / 6 x 100: 50 for Ego 3. An
// accept raises Leadership 40 by a hundredth of what it lacks (40.24) on a
// draw above 40; the office it opens, the advisor at the top of the
// cabinet, raises Ego 3 to 3.15 on a draw of at most (Ambition - 2.5)^2 x 1,
// 4 for Ambition 4.5, and never draws for an Ambition of 3.5.
struct AnswerCase {
    bool accept;
    float ambition;
    int16_t first, second;
    float wantAmbition, wantLeadership, wantEgo;
};
const AnswerCase kAnswers[] = {
    {false, 3.0f, 50, 0, 3.15f, 40.0f, 3.0f}, {false, 3.0f, 51, 0, 3.0f, 40.0f, 3.0f},
    {true, 4.5f, 41, 4, 4.5f, 40.24f, 3.15f}, {true, 4.5f, 40, 5, 4.5f, 40.0f, 3.0f},
    {true, 3.5f, 41, 1, 3.5f, 40.24f, 3.0f},
};

// The answer given on the seed whose draws are the case's: the row "answer".
void AnswerChild(const AnswerCase& c)
{
    worldsetup::StartGame(fs::current_path());
    worldsetup::NewWorld(7, 2);
    TAdvisorProfile* p = ADV_Cabinet[kSlot];
    for (TAdvisorProfile* q : ADV_Cabinet) q->CurrentPower = 0.0f;
    p->Influence = 40.0f;
    p->Leadership = 40.0f;
    p->Ambition = c.ambition;
    p->Ego = 3.0f;
    RecomputeAdvisor(p);
    p->CurrentItem = NewAgendaItem(p, 1, 48, kCountry, 0, 0, 3);
    ClickBlinkingCallButton();
    gamerun::SeedWhere(
        "draws " + std::to_string(c.first) + (c.accept ? ", " + std::to_string(c.second) : ""),
        [&] { return RandomRange(1, 100) == c.first && (!c.accept || RandomRange(1, 100) == c.second); }, 1000000);
    if (c.accept) Interrupt_ACCEPT(nullptr);
    else Interrupt_DECLINE(nullptr);
    Row("answer")
        .Set("ambition", p->Ambition)
        .Set("leadership", p->Leadership)
        .Set("ego", p->Ego)
        .Set("rank", p->CabinetRank);
}

// The interrupt declined and accepted, the office's greetings and its
// refusals: one run that the tests share.
const gamerun::TReport& Interrupted()
{
    return gamerun::SharedRun("advisor_interrupt", gamerun::TGame::GameDir, RunChild);
}

} // namespace

TEST(AdvisorInterrupt, DeclinedItGivesTheClockBackAcceptedItOpensHisOfficeOnHisCountry)
{
    const gamerun::TReport& rep = Interrupted();
    const std::string name = rep("item", "country");

    // The window is up on the Vortex, the clock stopped, the request plain
    // (his one item is not overdue).
    EXPECT_ROW(rep, "asked", {{"open", 1}, {"clock", 0}, {"screen", 100},
                              {"said", "interrupt:    \"I need to talk to you about " + name + ".\""}});
    // Declined: influence 40 x (1 - 0.1 x 40 / 100) = 38.4; the window
    // closed, the clock running again, the blinking over, still the Vortex.
    EXPECT_NEAR(rep.Number("declined", "influence"), 38.4, 1e-4);
    EXPECT_ROW(rep, "declined", "open=0|clock=1|blinks=0|screen=100");
    // Accepted: influence 40 x (1 + 0.1 x (1 - 40 / 100)) = 42.4, and the
    // visit of the office it opens adds its own share: 42.4 x (1 + 0.1 x
    // (1 - 0.424)) = 44.84224. The office is his, on the country he named,
    // and he greets at once.
    EXPECT_ROW(rep, "asked again", "open=1");
    EXPECT_NEAR(rep.Number("accepted", "influence"), 44.84224, 1e-3);
    EXPECT_ROW(rep, "accepted", {{"leadership", 100}, {"screen", SCREEN_ADVISORS}, {"current", 1}, {"greeted", 1},
                                 {"country", kCountry}, {"blinks", 0}, {"open", 0}});
}

TEST(AdvisorInterrupt, TheOfficeGreetsByTheHourAndHisMood)
{
    gamerun::ExpectTable(Interrupted(), kGreets);
}

// Refusals: 5 seconds each, the office still his, slot 1 still chosen.
TEST(AdvisorInterrupt, AColleagueOutOfOfficeIsRefusedWithAWord)
{
    const gamerun::TReport& rep = Interrupted();
    const std::string lastName = rep("absent", "name");
    const std::pair<int, std::string> refusals[3] = {
        {ADVCOND_KILLED, "You're a little late..."},
        {ADVCOND_RESIGNED, "Sorry, but " + lastName + " has left office..."},
        {ADVCOND_SCANDAL, "Things got a little scandalous..."}};
    for (const auto& [condition, said] : refusals) {
        const std::string row = "refused, condition " + std::to_string(condition);
        EXPECT_ROW(rep, row, {{"same office", 1}, {"chosen", kSlot}, {"said", "office refused: " + said}});
        EXPECT_GE(rep.Number(row, "ms"), 5000) << row;
        EXPECT_LT(rep.Number(row, "ms"), 6000) << row;
    }
}

TEST(AdvisorInterrupt, TheAnswersAndTheVisitDrawAtTheirEdges)
{
    gamerun::TGame game(gamerun::TGame::GameDir);
    ASSERT_TRUE(game.Ready) << game.Why;
    for (const AnswerCase& c : kAnswers) {
        SCOPED_TRACE(std::string(c.accept ? "accept" : "decline") + " draws " + std::to_string(c.first) + ", " +
                     std::to_string(c.second));
        if (&c != kAnswers) game.Reset(); // each answer on a game directory as built
        const gamerun::TReport rep = game.Run([&] { AnswerChild(c); });
        EXPECT_NEAR(rep.Number("answer", "ambition"), c.wantAmbition, 1e-4);
        EXPECT_NEAR(rep.Number("answer", "leadership"), c.wantLeadership, 1e-4);
        EXPECT_NEAR(rep.Number("answer", "ego"), c.wantEgo, 1e-4);
        EXPECT_ROW(rep, "answer", "rank=1");
    }
}
