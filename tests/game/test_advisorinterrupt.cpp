// The advisor's interrupt window, as a blinking call button opens it on the
// Event Vortex in Cabinet Wars: the advisor's request naming his item's
// country, the clock stopped while it waits; declining costs him influence
// and gives the clock back; accepting raises his influence, selects the
// country he named and opens the office with him greeting at once. Run in
// a child on the real start-up and a new world of the data set; there his
// greeting follows the hour of game time and his mood, and a colleague out
// of office is refused with a word.
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <vector>
#include <string>

#include <gtest/gtest.h>

#include "advisors/ADVISOR1.h"
#include "advisors/ADVISOR2.h"
#include "advisors/advcalls.h"
#include "advisors/interrupts.h"
#include "advisors/standing.h"
#include "engine/VEXILGUI.h"
#include "game/ENTRANC1.h"
#include "game/world_run.h"
#include "sectors/hubcalls.h"
#include "platform/crand.h"
#include "platform/plat.h"
#include "shell/curcountry.h"

namespace {
namespace fs = std::filesystem;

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

[[noreturn]] void RunChild(const fs::path& dir, const fs::path& result)
{
    worldrun::StartGame(dir);
    worldrun::NewWorld(7, 2);
    std::ofstream r(result);
    TAdvisorProfile* p = ADV_Cabinet[kSlot];
    p->Influence = 40.0f;
    p->Leadership = 100.0f; // no draw can exceed it: his leadership stays
    p->CurrentItem = NewAgendaItem(p, 1, 48, kCountry, 0, 0, 3);
    r << "name " << WORLD_CountryNames[kCountry] << "\n";

    ClickBlinkingCallButton();
    r << "open " << int(ADV_InterruptWindowOpen) << " clock " << int(GameState.ClockIsRunning) << " screen "
      << GameState.ScreenCode << "\n";
    r << "text " << LastLine("interrupt: ") << "\n";
    Interrupt_DECLINE(nullptr);
    r << "declined " << p->Influence << " open " << int(ADV_InterruptWindowOpen) << " clock "
      << int(GameState.ClockIsRunning) << " blinks " << ADV_CallBlink[kSlot].BlinksLeft << " screen "
      << GameState.ScreenCode << "\n";

    p->Influence = 40.0f;
    GameState.CurrentCountry = 0;
    ClickBlinkingCallButton();
    r << "reopen " << int(ADV_InterruptWindowOpen) << "\n";
    Interrupt_ACCEPT(nullptr);
    r << "accepted " << p->Influence << " leadership " << p->Leadership << " screen " << GameState.ScreenCode
      << " current " << (ADV_CurrentAdvisor == p) << " greeted " << int(ADV_Greeted) << " country "
      << GameState.CurrentCountry << " blinks " << ADV_CallBlink[kSlot].BlinksLeft << " open "
      << int(ADV_InterruptWindowOpen) << "\n";

    // His greeting by the hour of game time (UTC) and his mood: clips 1, 2
    // and 3 are the morning, afternoon and evening pairs, 4 the stressed.
    p->MorningGreeting = {1, 1};
    p->AfternoonGreeting = {2, 1};
    p->EveningGreeting = {3, 1};
    struct Greet {
        int hour, mood, stressed, moodMax = 6;
    } greets[] = {{4, 6, 4}, {5, 6, 4}, {12, 6, 4}, {16, 6, 4}, {17, 6, 4}, {23, 6, 4},
                  {9, 1, 4}, {9, 2, 4}, {9, 1, 255}, {9, 33, 4, 100}, {9, 32, 4, 100}};
    for (const Greet& g : greets) {
        const int64_t now = int64_t(GAME_EPOCH) + GameState.GameSeconds;
        GameState.GameSeconds += int32_t(g.hour * 3600 - now % 86400);
        if (GameState.GameSeconds < 0) GameState.GameSeconds += 86400;
        p->MoodMax = int8_t(g.moodMax);
        p->Mood = int8_t(g.mood);
        p->StressedGreeting = {uint8_t(g.stressed), uint8_t(g.stressed == 255 ? 0 : 1)};
        CloseWindow(ADV_MenuWindow);
        ADV_Greeted = 0;
        GreetPresident();
        const std::string line = LastLine("greeting: ");
        const size_t at = line.rfind("gr");
        r << "greet" << g.hour << "_" << g.mood << "_" << g.stressed << " "
          << (at == std::string::npos ? std::string("none") : line.substr(at + 2, line.size() - at - 6)) << "\n";
    }

    // Another advisor out of office is refused with a word for 5 seconds;
    // the office stays with its advisor and his call button.
    TAdvisorProfile* other = ADV_Cabinet[3];
    char last[120];
    FormatAdvisorName(other, last, 4);
    r << "last " << last << "\n";
    for (int8_t condition : {ADVCOND_KILLED, ADVCOND_RESIGNED, ADVCOND_SCANDAL}) {
        other->Condition = condition;
        SetRadioSelection(MAP_CallButtonGroup, AdvisorCallButton(3));
        const uint64_t t = Plat_NowMicros();
        AdvisorCallButton_CLICK(nullptr);
        r << "refused" << int(condition) << " " << (Plat_NowMicros() - t) / 1000 << " "
          << (ADV_CurrentAdvisor == p) << " " << GetRadioIndex(MAP_CallButtonGroup) << " "
          << LastLine("office refused: ") << "\n";
    }
    other->Condition = ADVCOND_IN_OFFICE;
    r.close();
    std::_Exit(0);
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
size_t g_answer = 0;

[[noreturn]] void AnswerChild(const fs::path& dir, const fs::path& result)
{
    const AnswerCase& c = kAnswers[g_answer];
    worldrun::StartGame(dir);
    worldrun::NewWorld(7, 2);
    std::ofstream r(result);
    TAdvisorProfile* p = ADV_Cabinet[kSlot];
    for (TAdvisorProfile* q : ADV_Cabinet) q->CurrentPower = 0.0f;
    p->Influence = 40.0f;
    p->Leadership = 40.0f;
    p->Ambition = c.ambition;
    p->Ego = 3.0f;
    RecomputeAdvisor(p);
    p->CurrentItem = NewAgendaItem(p, 1, 48, kCountry, 0, 0, 3);
    ClickBlinkingCallButton();
    uint32_t seed = 1;
    for (; seed < 1000000; seed++) {
        Crt_Srand(seed);
        if (RandomRange(1, 100) == c.first && (!c.accept || RandomRange(1, 100) == c.second)) break;
    }
    Crt_Srand(seed);
    if (c.accept) Interrupt_ACCEPT(nullptr);
    else Interrupt_DECLINE(nullptr);
    r << "ambition " << p->Ambition << " leadership " << p->Leadership << " ego " << p->Ego << " rank "
      << int(p->CabinetRank) << "\n";
    r.close();
    std::_Exit(0);
}

using worldrun::Fields;

} // namespace

TEST(AdvisorInterrupt, DeclinedOrAcceptedThenTheOfficeGreetsByHourAndMoodAndRefusesTheAbsent)
{
    if (!worldrun::HasGameDir(VV_GAMEDIR)) GTEST_SKIP() << "no game directory built at " << VV_GAMEDIR;
    int status = -1;
    const std::vector<std::string> lines = worldrun::LinesOfChild(VV_GAMEDIR, "interrupt", RunChild, &status);
    ASSERT_EQ(status, 0) << "the child ended early";
    ASSERT_EQ(lines.size(), 21u);
    const std::string name = lines[0].substr(5);

    // The window is up on the Vortex, the clock stopped, the request plain
    // (his one item is not overdue).
    auto f = Fields(lines[1]);
    EXPECT_EQ(f["open"], "1");
    EXPECT_EQ(f["clock"], "0");
    EXPECT_EQ(f["screen"], "100");
    EXPECT_EQ(lines[2], "text interrupt:    \"I need to talk to you about " + name + ".\"");
    // Declined: influence 40 x (1 - 0.1 x 40 / 100) = 38.4; the window
    // closed, the clock running again, the blinking over, still the Vortex.
    f = Fields(lines[3]);
    EXPECT_NEAR(std::stof(f["declined"]), 38.4f, 1e-4f);
    EXPECT_EQ(f["open"], "0");
    EXPECT_EQ(f["clock"], "1");
    EXPECT_EQ(f["blinks"], "0");
    EXPECT_EQ(f["screen"], "100");
    // Accepted: influence 40 x (1 + 0.1 x (1 - 40 / 100)) = 42.4, and the
    // visit of the office it opens adds its own share: 42.4 x (1 + 0.1 x
    // (1 - 0.424)) = 44.84224. The office is his, on the country he named,
    // and he greets at once.
    EXPECT_EQ(Fields(lines[4])["reopen"], "1");
    f = Fields(lines[5]);
    EXPECT_NEAR(std::stof(f["accepted"]), 44.84224f, 1e-3f);
    EXPECT_EQ(f["leadership"], "100");
    EXPECT_EQ(f["screen"], std::to_string(SCREEN_ADVISORS));
    EXPECT_EQ(f["current"], "1");
    EXPECT_EQ(f["greeted"], "1");
    EXPECT_EQ(f["country"], std::to_string(kCountry));
    EXPECT_EQ(f["blinks"], "0");
    EXPECT_EQ(f["open"], "0");

    // Greetings: hour 4 is evening, 5 morning, 12 and 16 afternoon, 17 and
    // 23 evening; a mood of 1 in 6 (below a third) the stressed clip at any
    // hour, 2 in 6 the hour's; without a stressed greeting, the hour's. A
    // mood of 33 in 100 is a ratio of exactly 0.33, the hour's; 32 in 100
    // is below it, the stressed clip.
    std::map<std::string, std::string> greet;
    for (size_t i = 6; i < 17; ++i) {
        const size_t sp = lines[i].find(' ');
        greet[lines[i].substr(0, sp)] = lines[i].substr(sp + 1);
    }
    const std::map<std::string, std::string> want = {
        {"greet4_6_4", "3"},  {"greet5_6_4", "1"},  {"greet12_6_4", "2"}, {"greet16_6_4", "2"},   {"greet17_6_4", "3"},
        {"greet23_6_4", "3"}, {"greet9_1_4", "4"},  {"greet9_2_4", "1"},  {"greet9_1_255", "1"},
        {"greet9_33_4", "1"}, {"greet9_32_4", "4"}};
    EXPECT_EQ(greet, want);

    // Refusals: 5 seconds each, the office still his, slot 1 still chosen.
    const std::string lastName = lines[17].substr(5);
    const std::string refusals[3] = {"You're a little late...", "Sorry, but " + lastName + " has left office...",
                                     "Things got a little scandalous..."};
    for (int k = 0; k < 3; ++k) {
        std::istringstream in(lines[18 + size_t(k)]);
        std::string name, rest;
        long ms = 0;
        int same = 0, slot = -1;
        in >> name >> ms >> same >> slot;
        std::getline(in, rest);
        SCOPED_TRACE(name);
        EXPECT_GE(ms, 5000);
        EXPECT_LT(ms, 6000);
        EXPECT_EQ(same, 1);
        EXPECT_EQ(slot, kSlot);
        EXPECT_EQ(rest, " office refused: " + refusals[k]);
    }
}

TEST(AdvisorInterrupt, TheAnswersAndTheVisitDrawAtTheirEdges)
{
    if (!worldrun::HasGameDir(VV_GAMEDIR)) GTEST_SKIP() << "no game directory built at " << VV_GAMEDIR;
    for (g_answer = 0; g_answer < std::size(kAnswers); g_answer++) {
        const AnswerCase& c = kAnswers[g_answer];
        SCOPED_TRACE(std::string(c.accept ? "accept" : "decline") + " draws " + std::to_string(c.first) + ", " +
                     std::to_string(c.second));
        int status = -1;
        const std::vector<std::string> lines =
            worldrun::LinesOfChild(VV_GAMEDIR, "answer" + std::to_string(g_answer), AnswerChild, &status);
        ASSERT_EQ(status, 0) << "the child ended early";
        ASSERT_EQ(lines.size(), 1u);
        auto f = Fields(lines[0]);
        EXPECT_NEAR(std::stof(f["ambition"]), c.wantAmbition, 1e-4f);
        EXPECT_NEAR(std::stof(f["leadership"]), c.wantLeadership, 1e-4f);
        EXPECT_NEAR(std::stof(f["ego"]), c.wantEgo, 1e-4f);
        EXPECT_EQ(f["rank"], "1");
    }
}
