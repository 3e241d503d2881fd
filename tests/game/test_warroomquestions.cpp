// The war room's questions answered by the player, not by the Auto-Pilot: the
// installed game's Presidential Simulator, the war room by the jump bar,
// Mexico chosen on its map; the attack, the next day's report, the demand
// and the surrender. Each order asks on the room itself; the player's click
// on Yes or No is the answer, and the order goes on by it.
#include <string>

#include <gtest/gtest.h>

#include "game/game_play.h"
#include "game/game_run.h"
#include "platform/headless.h"
#include "platform/mw.h"
#include "sectors/WARORDER.h"
#include "sectors/WARROOM.h"
#include "shell/msgbox.h"
#include "shell/sectorscreens.h"
#include "sim/COMBAT.h"
#include "sim/simport.h"

namespace {

using gameplay::QuickClick;
using gameplay::Wait;

// Mexico borders the U.S.: an attack there needs no troops stationed first.
constexpr int16_t MEXICO = 102, CHINA = 31;

// The question as it stands on the screen a second after it was asked: the
// screen on show, whether the dialog belongs to the war room, whether both
// buttons are drawn and whether the question's pixels (colour 20, over 50
// of them) lie inside the dialog; then the player's click.
struct TAsked {
    bool Yes = false; // the button the player clicks
    bool Seen = false;
    gamerun::TFields Shown;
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
    g_asked.Shown = {{"asked on", GameState.ScreenCode},
                     {"room's dialog", w->Head.Parent == WARROOM_Screen},
                     {"buttons", GetControlState(&VORTEX_YesButton->Head) >= CS_NORMAL &&
                                     GetControlState(&VORTEX_NoButton->Head) >= CS_NORMAL},
                     {"text", text > 50}};
    g_asked.Seen = true;
    g_asked.At = 0;
    gameplay::ClickNow(&(g_asked.Yes ? VORTEX_YesButton : VORTEX_NoButton)->Head);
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

// The last question the war room wrote down ("question: text -> answer").
gamerun::TFields LastQuestion()
{
    const size_t at = SIM_Transcript.rfind("question: ");
    if (at == std::string::npos) return {{"question", "none"}};
    const std::string line = SIM_Transcript.substr(at + 10, SIM_Transcript.find('\n', at) - at - 10);
    const size_t arrow = line.rfind(" -> ");
    if (arrow == std::string::npos) return {{"question", line}};
    return {{"question", line.substr(0, arrow)}, {"answer", line.substr(arrow + 4)}};
}

struct TOrder {
    const char* Name;
    int Button; // the order button clicked: 1 attack (at war: demand), 2 at war: surrender, -1 "Tomorrow"
    bool Yes;
    const char* Expect;
};
const TOrder kOrders[] = {
    // No: nothing is done, no day passes, no war.
    {"attack: No", 1, false, "question=Shall we commence with the attack on Mexico?|answer=no|days=0|at war=0"},
    // Yes: the U.S. attacks, and the day's battles pass for its report.
    {"attack: Yes", 1, true, "question=Shall we commence with the attack on Mexico?|answer=yes|days=1|at war=1"},
    // At war the room offers the next day: No keeps today.
    {"tomorrow: No", -1, false, "question=Do you wish to see tomorrow's battle reports?|answer=no|days=0|at war=1"},
    // Yes: one day passes.
    {"tomorrow: Yes", -1, true, "question=Do you wish to see tomorrow's battle reports?|answer=yes|days=1|at war=1"},
    // The demand and the surrender refused: the war goes on as it was.
    {"demand: No", 1, false, "question=Shall we demand the surrender of Mexico?|answer=no|days=0|at war=1"},
    {"surrender: No", 2, false, "question=Shall we surrender to Mexico?|answer=no|days=0|at war=1"},
};

void QuestionChild()
{
    gameplay::StartAsPlayer(1);
    SIM_TranscriptOn = 1;
    Plat_AddPollHook(AnswerAsPlayer);
    Plat_AddPollHook(gameplay::CloseWarReport);
    Plat_AddPollHook(ReadMessages);
    gamerun::Row("start").Set("message seconds", GameState.MessageSeconds);
    gameplay::RunScript(QuickClick(320, 290) + Wait(9000));
    gameplay::RunScript(QuickClick(538, 86) + Wait(12000));
    int gx = -1, gy = -1, cx = -1, cy = -1;
    gameplay::LongestRunMiddle(MEXICO, &gx, &gy);
    gameplay::LongestRunMiddle(CHINA, &cx, &cy);
    for (const TOrder& o : kOrders) {
        // China, then Mexico chosen: the order buttons follow Mexico's war
        // state.
        Headless_Click(cx, cy);
        gameplay::RunFor(3000);
        Headless_Click(gx, gy);
        gameplay::RunFor(3000);
        const int64_t before = GameState.GameSeconds;
        g_asked = TAsked{};
        g_asked.Yes = o.Yes;
        SIM_Transcript.clear();
        g_messages = 0;
        gameplay::ClickNow(o.Button < 0 ? &WAR_TomorrowButton->Head : &WAR_ActionButtons[o.Button]->Head);
        gameplay::RunUntil([] { return g_asked.Seen; }, 20000);
        gameplay::RunFor(8000);
        gamerun::Row(o.Name)
            .Set(g_asked.Shown)
            .Set(LastQuestion())
            .Set("days", (GameState.GameSeconds - before) / 86400)
            .Set("at war", GetUSWarState(MEXICO))
            .Set("screen", GameState.ScreenCode);
    }
}

class WarRoomQuestions : public gamerun::InstalledGameTest {};

} // namespace

TEST_F(WarRoomQuestions, ThePlayersClickAnswersAndTheOrderFollowsIt)
{
    const gamerun::TReport rep = game_.Run(QuestionChild);
    // The Auto-Pilot is off: messages wait for the player (not 5 s).
    EXPECT_ROW(rep, "start", "message seconds=32767");
    // Each question shown on the war room (601), in the room's own dialog,
    // both buttons and the question drawn; the room still on show after.
    gamerun::ExpectTable(rep, kOrders, "asked on=601|room's dialog=1|buttons=1|text=1|screen=601");
}
