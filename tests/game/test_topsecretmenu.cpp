// The office's Top Secret menu in the installed game, as a new player meets
// it: a Gambit at level one from the start menu, its traitor introduction at
// the first door, the advisors' office on the first day and again once the
// traitor's alarm has gone off, each time the advisor greeted by a click and
// "Top Secret" chosen; the world saved before and after the alarm and both
// loaded in a run of their own. The children report each menu as a row of
// its buttons' labels; the parent checks them.
#include <cstdint>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "advisors/ADVISOR1.h"
#include "engine/VEXILGUI.h"
#include "game/ENTRANC1.h"
#include "game/SYSTEM1.h"
#include "game/game_play.h"
#include "game/game_run.h"
#include "game/startmenu.h"
#include "platform/crand.h"
#include "platform/mw.h"
#include "sectors/hubcalls.h"
#include "shell/clock.h"
#include "shell/gamestate.h"
#include "shell/vrellstate.h"
#include "sim/QSTUFF.h"
#include "traitor/VRELL.h"
#include "traitor/vrellplot.h"

namespace {

using gamerun::Row;
using gameplay::ClickNow;
using gameplay::RunFor;
using gameplay::RunScript;
using gameplay::RunUntil;

constexpr uint32_t kSeed = 1996; // the new world's draws

bool Shown(const TPushButton* b) { return b && GetControlState(&b->Head) != CS_HIDDEN; }
bool InOffice() { return GameState.ScreenCode == SCREEN_ADVISORS_OFFICE; }
bool OnTheMaps() { return GameState.ScreenCode >= 201 && GameState.ScreenCode <= 203; }
bool InTheSystemSector()
{
    return GameState.ScreenCode >= SCREEN_SYSTEM_MENU && GameState.ScreenCode <= SCREEN_SIM_OPTIONS;
}
bool Settled() { return GUI_CursorShape != CURSOR_BUSY; }

void Jump(int point) { ClickNow(&VORTEX_JumpBar->Members[point]->Head); }

// The texts written inside the office's menu window while noting: its
// labels as the player reads them, top to bottom.
bool g_noting = false;
std::string g_drawn;
void NoteMenuText(const TMwPort*, const TMwRect* cells, const char* text, int length)
{
    const TControl& w = ADV_MenuWindow->Head;
    if (!g_noting || cells->Left < w.X || cells->Top < w.Y || cells->Right > w.X + w.W || cells->Bottom > w.Y + w.H)
        return;
    g_drawn += (g_drawn.empty() ? "" : "/") + std::string(text, size_t(length));
}

// The office on show: the advisor greeted by a click on him and "Top
// Secret" chosen. The menu it turned to (each button's label, "-" when
// hidden, and the labels drawn), then "Back On-line".
gamerun::TFields SeeTopSecretMenu()
{
    RunUntil([] { return InOffice() && Settled(); }, 120000);
    RunFor(2000);
    if (!ADV_Greeted) ClickNow(&ADV_PictureButton->Head);
    RunUntil([] { return ADV_Greeted && ADV_MenuWindow->OpenCount > 0 && Settled(); }, 60000);
    RunFor(2000);
    g_drawn.clear();
    g_noting = true;
    MW_SetTextHook(NoteMenuText);
    ClickNow(&ADV_MenuButtons[5]->Head);
    RunUntil([] { return ADV_MenuMode == CONSULT_TOPSECRET && Settled(); }, 30000);
    RunFor(1000);
    g_noting = false;
    MW_SetTextHook(nullptr);
    gamerun::TFields menu = {{"screen", GameState.ScreenCode},
                             {"mode", ADV_MenuMode},
                             {"day", GameState.GameSeconds / 86400 + 1},
                             {"raised", VRELL_State.AlarmRaised},
                             {"shown", VRELL_AlarmShown}};
    for (int i = 0; i < ADV_MENU_BUTTONS; ++i)
        menu.emplace_back("b" + std::to_string(i), Shown(ADV_MenuButtons[i]) ? ADV_MenuLabels[i] : "-");
    menu.emplace_back("drawn", g_drawn);
    ClickNow(&ADV_MenuButtons[5]->Head); // "Back On-line" in either menu
    RunUntil([] { return ADV_MenuMode != CONSULT_TOPSECRET && Settled(); }, 30000);
    return menu;
}

void ToTheSystemSector()
{
    Jump(JUMP_SYSTEM);
    RunUntil([] { return InTheSystemSector() && Settled(); }, 60000);
    RunFor(2000);
}

// Back from a page of the system sector to its menu by the sector's exit.
void BackToTheSectorMenu()
{
    ClickNow(&HubSectorExit()->Head);
    RunFor(3000);
}

// In the system sector: the world saved in a slot from the save page; the
// row "saved slot <n>" with the slot's line of savegame.txt.
void SaveIn(int slot, const std::string& name)
{
    gameplay::SaveInSlot(slot, name);
    BackToTheSectorMenu();
    std::string line;
    std::ifstream list("savegame.txt");
    for (int i = 0; i < slot; ++i) std::getline(list, line);
    Row("saved slot " + std::to_string(slot)).Set("name", line);
}

// A slot chosen on the load page on show and its load confirmed; the row
// "loaded slot <n>" with the screen it left the game on.
void LoadFromPage(int slot)
{
    gameplay::LoadSlotOnPage(slot);
    RunUntil(Settled, 60000);
    Row("loaded slot " + std::to_string(slot)).Set("screen", GameState.ScreenCode);
}

// A new Gambit at level one as a player without the skip switch has it
// (the switch spares this run the opening film only): the advisors' door,
// where the traitor introduction plays before the office opens; the world
// saved; the Auto-Pilot on, so that what the world tells meanwhile closes
// by itself; the clock on the maps at two hours a second until the alarm
// goes off; the office again; the world saved once more.
void PlayChild()
{
    gameplay::StartAsPlayer(0);
    GameState.SkipIntros = 0;
    Crt_Srand(kSeed);
    RunScript(gameplay::NewWorldClick(3) + gameplay::Wait(20000));
    int64_t alarmIn = -1;
    for (int i = 0; i < QSTUFF_QueueCount; ++i) {
        const TQueueRec& q = QSTUFF_Queue[i];
        if (q.EventType == ET_VV_TIMER && q.eventcode == VVT_ALARM && q.RecordStatus == RS_PENDING)
            alarmIn = int64_t(q.timevalue) - (GAME_EPOCH + GameState.GameSeconds);
    }
    Row("new")
        .Set("screen", GameState.ScreenCode)
        .Set("active", VRELL_State.Active)
        .Set("phase", VRELL_State.Phase)
        .Set("intro", VRELL_IntroPending)
        .Set("alarm in", alarmIn);
    // The hub's door on show is the maps'; the advisors' lies to its left.
    RunScript("click 30 300\nwait 8000\nclick 320 290\nwait 1000\n");
    Row("first day").Set(SeeTopSecretMenu()).Set("intro", VRELL_IntroPending);
    ToTheSystemSector();
    SaveIn(1, "Before");
    ClickNow(&SYSTEM_MenuButtons[3]->Head);
    RunFor(3000);
    ClickNow(&SYSTEM_OptionButtons[4]->Head);
    RunFor(2000);
    BackToTheSectorMenu();
    Row("autopilot").Set("seconds", GameState.MessageSeconds);
    Jump(JUMP_MAPS);
    RunUntil([] { return OnTheMaps() && Settled(); }, 60000);
    RunScript("key c\nwait 800\nkey 2\nwait 1000\n"); // two hours a second
    const bool raised = RunUntil([] { return VRELL_State.AlarmRaised != 0; }, 120000);
    GameState.ClockOn = 0; // the tracer's messages that follow are not this test's
    RunFor(3000);
    Row("alarm").Set("raised", raised).Set("day", GameState.GameSeconds / 86400 + 1);
    Jump(JUMP_ADVISORS);
    Row("after the alarm").Set(SeeTopSecretMenu());
    ToTheSystemSector();
    SaveIn(2, "After");
}

// The two saved worlds in a new run: the one saved before the alarm from
// the start menu's load page, the office by the jump bar; then the one saved
// after it from the system sector's load page, the office again.
void ReloadChild()
{
    gameplay::StartAsPlayer(0);
    ClickNow(&START_Buttons[3]->Head); // "Load Saved World"
    RunFor(3000);
    LoadFromPage(1);
    Jump(JUMP_ADVISORS);
    Row("loaded before").Set(SeeTopSecretMenu());
    ToTheSystemSector();
    ClickNow(&SYSTEM_MenuButtons[1]->Head);
    RunFor(3000);
    LoadFromPage(2);
    Jump(JUMP_ADVISORS);
    Row("loaded after").Set(SeeTopSecretMenu());
}

// The Top Secret menu with the traitor game active and its alarm raised:
// "View Evidence", "Leak Scandal to Media", "Public Accusation", a hidden
// button, "Covert Discipline" and "Back On-line"; otherwise "Leak Scandal
// to Media", "Covert Discipline", three hidden buttons and "Back On-line".
const std::string kFull = "|b0=View Evidence|b1=Leak Scandal to Media|b2=Public Accusation|b3=-"
                          "|b4=Covert Discipline|b5=Back On-line"
                          "|drawn=View Evidence/Leak Scandal to Media/Public Accusation/Covert Discipline/Back On-line";
const std::string kShort = "|b0=Leak Scandal to Media|b1=Covert Discipline|b2=-|b3=-|b4=-|b5=Back On-line"
                           "|drawn=Leak Scandal to Media/Covert Discipline/Back On-line";
const std::string kTopSecretOffice = "screen=701|mode=4";

class TopSecretMenu : public gamerun::InstalledGameTest {};

} // namespace

// Level one's alarm goes off 5 days after the start, on day 6. On day 1 the
// introduction has already lit the alarm bar, but the alarm has not gone
// off: the short menu. After the alarm the full one. Loaded in a new run,
// the world saved on day 1 shows the short menu and the one saved after the
// alarm the full one, though no alarm bar was drawn in that run yet.
TEST_F(TopSecretMenu, FullOnlyOnceTheTraitorsAlarmHasGoneOffAlsoInALoadedWorld)
{
    const gamerun::TReport played = game_.Run(PlayChild);
    // The alarm is queued 5 days (432000 seconds) ahead and the introduction
    // waits for the first door.
    EXPECT_ROW(played, "new", "screen=200|active=1|phase=1|intro=1|alarm in=432000");
    // The introduction has played and lit the alarm bar.
    EXPECT_ROW(played, "first day", kTopSecretOffice + "|day=1|raised=0|shown=1|intro=0" + kShort);
    EXPECT_ROW(played, "saved slot 1", "name=Before");
    EXPECT_ROW(played, "autopilot", "seconds=5");
    EXPECT_ROW(played, "alarm", "raised=1|day=6");
    EXPECT_ROW(played, "after the alarm", kTopSecretOffice + "|day=6|raised=1|shown=1" + kFull);
    EXPECT_ROW(played, "saved slot 2", "name=After");

    const gamerun::TReport loaded = game_.Run(ReloadChild);
    // The start menu's load opens the maps; the system sector's stays on
    // its load page (502).
    EXPECT_ROW(loaded, "loaded slot 1", "screen=201");
    EXPECT_ROW(loaded, "loaded before", kTopSecretOffice + "|day=1|raised=0|shown=0" + kShort);
    EXPECT_ROW(loaded, "loaded slot 2", "screen=502");
    EXPECT_ROW(loaded, "loaded after", kTopSecretOffice + "|day=6|raised=1|shown=0" + kFull);
}
