// The war room's questions answered by the player, not by the Auto-Pilot: the
// installed game's Presidential Simulator, the war room by the jump bar,
// Mexico chosen on its map; the attack, the next day's report, the demand
// and the surrender. Each order asks on the room itself; the player's click
// on Yes or No is the answer, and the order goes on by it.
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/player_run.h"
#include "platform/mw.h"
#include "sectors/WARORDER.h"
#include "sectors/WARROOM.h"
#include "sim/COMBAT.h"
#include "shell/msgbox.h"
#include "shell/sectorscreens.h"
#include "sim/simport.h"

namespace fs = std::filesystem;
using namespace playerrun;

namespace {

// Mexico borders the U.S.: an attack there needs no troops stationed first.
constexpr int16_t MEXICO = 102, CHINA = 31;

// The question as it stands on the screen a second after it was asked: the
// screen on show, whether the dialog belongs to the war room, whether both
// buttons are drawn and how many of the question's pixels (colour 20) lie
// inside the dialog; then the player's click.
struct TAsked {
    bool Yes = false;      // the button the player clicks
    bool Seen = false;
    std::string Shown;
    uint64_t At = 0;
} g_asked;
void AnswerAsPlayer()
{
    TWindow* w = VORTEX_ConfirmWindow;
    const bool open = w && w->OpenCount && VORTEX_YesButton && GetControlState(&VORTEX_YesButton->Head) >= CS_NORMAL;
    if (!open) return;
    if (g_asked.At == 0) g_asked.At = Plat_NowMicros();
    if (Plat_NowMicros() - g_asked.At < 1000000) return;
    int text = 0;
    for (int y = w->Head.Y + 14; y < w->Head.Y + w->Head.H - 40; ++y)
        for (int x = w->Head.X + 14; x < w->Head.X + w->Head.W - 14; ++x) text += MW_GetPixel(x, y) == 20;
    g_asked.Shown = "screen " + std::to_string(GameState.ScreenCode) + " on the war room " +
                    std::to_string(w->Head.Parent == WARROOM_Screen) + " buttons " +
                    std::to_string(GetControlState(&VORTEX_YesButton->Head) >= CS_NORMAL &&
                                   GetControlState(&VORTEX_NoButton->Head) >= CS_NORMAL) +
                    " text " + std::to_string(text > 50);
    g_asked.Seen = true;
    g_asked.At = 0;
    ClickOn(&(g_asked.Yes ? VORTEX_YesButton : VORTEX_NoButton)->Head);
}

// The war report is read and closed a second after it opened.
uint64_t g_reportAt = 0;
void CloseWarReport()
{
    const bool open = WAR_ReportWindow && WAR_ReportWindow->OpenCount && WAR_ReportExit &&
                      GetControlState(&WAR_ReportExit->Head) != CS_HIDDEN;
    if (!open) return void(g_reportAt = 0);
    if (g_reportAt == 0) g_reportAt = Plat_NowMicros();
    if (Plat_NowMicros() - g_reportAt < 1000000) return;
    g_reportAt = 0;
    ClickOn(&WAR_ReportExit->Head);
}

// A message the game shows is read and put away with a click beside the
// map, a second after it was shown.
size_t g_messages = 0;
uint64_t g_messageAt = 0;
void ReadMessages()
{
    size_t n = 0;
    for (size_t at = 0; (at = SIM_Transcript.find("message: ", at)) != std::string::npos; ++at) ++n;
    if (n < g_messages) g_messages = n;
    if (n > g_messages) {
        g_messages = n;
        g_messageAt = Plat_NowMicros();
    }
    if (g_messageAt && Plat_NowMicros() - g_messageAt >= 1000000) {
        g_messageAt = 0;
        Headless_Click(560, 300);
    }
}

// The last question the war room wrote down, with its answer.
std::string LastQuestion()
{
    const size_t at = SIM_Transcript.rfind("question: ");
    if (at == std::string::npos) return "none";
    return SIM_Transcript.substr(at + 10, SIM_Transcript.find('\n', at) - at - 10);
}

struct TOrder {
    const char* Name;
    int Button; // the order button clicked: 1 attack (at war: demand), 2 at war: surrender, -1 "Tomorrow"
    bool Yes;
};
const TOrder kOrders[] = {
    {"attack", 1, false},
    {"attack", 1, true},
    {"tomorrow", -1, false},
    {"tomorrow", -1, true},
    {"demand", 1, false},
    {"surrender", 2, false},
};

[[noreturn]] void QuestionChild(const fs::path& result)
{
    StartAsPlayer(1);
    SIM_TranscriptOn = 1;
    Plat_AddPollHook(AnswerAsPlayer);
    Plat_AddPollHook(CloseWarReport);
    Plat_AddPollHook(ReadMessages);
    std::ofstream r(result);
    r << "asks " << GameState.MessageSeconds << "\n"; // not 5: the Auto-Pilot is off
    scriptrun::RunScript("click 320 290\nwait 9000\n");
    scriptrun::RunScript("click 538 86\nwait 12000\n");
    int gx = -1, gy = -1, cx = -1, cy = -1;
    scriptrun::LongestRunMiddle(MEXICO, &gx, &gy);
    scriptrun::LongestRunMiddle(CHINA, &cx, &cy);
    for (const TOrder& o : kOrders) {
        // China, then Mexico chosen: the order buttons follow Mexico's war
        // state.
        Headless_Click(cx, cy);
        RunFor(3000);
        Headless_Click(gx, gy);
        RunFor(3000);
        const int64_t before = GameState.GameSeconds;
        g_asked = TAsked{};
        g_asked.Yes = o.Yes;
        SIM_Transcript.clear();
        g_messages = 0;
        ClickOn(o.Button < 0 ? &WAR_TomorrowButton->Head : &WAR_ActionButtons[o.Button]->Head);
        RunUntil([] { return g_asked.Seen; }, 20000);
        RunFor(8000);
        r << o.Name << "|" << (o.Yes ? "Yes" : "No") << "|" << g_asked.Shown << "|" << LastQuestion() << "|days "
          << (GameState.GameSeconds - before) / 86400 << "|at war " << GetUSWarState(MEXICO) << "|screen "
          << GameState.ScreenCode << "\n";
        r.flush();
    }
    r.close();
    std::_Exit(0);
}

class WarRoomQuestions : public PlayerTest {};

} // namespace

TEST_F(WarRoomQuestions, ThePlayersClickAnswersAndTheOrderFollowsIt)
{
    int status = -1;
    const std::vector<std::string> lines = LinesOfChild(*this, root_ / "questions.txt", QuestionChild, &status);
    ASSERT_EQ(status, 0) << "the child ended early";
    ASSERT_EQ(lines.size(), 1 + std::size(kOrders));
    EXPECT_EQ(lines[0], "asks 32767");
    // Shown on the war room (601), in the room's own dialog, both buttons
    // and the question drawn.
    const std::string shown = "screen 601 on the war room 1 buttons 1 text 1";
    const char* const want[] = {
        // No: nothing is done, no day passes, no war.
        "attack|No|" "%s|Shall we commence with the attack on Mexico? -> no|days 0|at war 0|screen 601",
        // Yes: the U.S. attacks, and the day's battles pass for its report.
        "attack|Yes|" "%s|Shall we commence with the attack on Mexico? -> yes|days 1|at war 1|screen 601",
        // At war the room offers the next day: No keeps today.
        "tomorrow|No|" "%s|Do you wish to see tomorrow's battle reports? -> no|days 0|at war 1|screen 601",
        // Yes: one day passes.
        "tomorrow|Yes|" "%s|Do you wish to see tomorrow's battle reports? -> yes|days 1|at war 1|screen 601",
        // The demand and the surrender refused: the war goes on as it was.
        "demand|No|" "%s|Shall we demand the surrender of Mexico? -> no|days 0|at war 1|screen 601",
        "surrender|No|" "%s|Shall we surrender to Mexico? -> no|days 0|at war 1|screen 601",
    };
    for (size_t i = 0; i < std::size(kOrders); ++i) {
        char line[400];
        std::snprintf(line, sizeof line, want[i], shown.c_str());
        EXPECT_EQ(lines[1 + i], line);
    }
}
