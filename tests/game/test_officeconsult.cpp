// An action chosen in the command box and put to the advisors: "Get Advice"
// opens the office on the action, whose title names the country and the
// action; the Country Locator there keeps the action in the title for the
// newly chosen country; leaving the office brings the world view back with
// the command box open, the clock stopped and the consultation general
// again. Run in a child on the real start-up and a new world of the data set.
#include <cstdio>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "advisors/ADVISOR1.h"
#include "advisors/interrupts.h"
#include "advisors/opinions.h"
#include "engine/VEXILGUI.h"
#include "game/ENTRANC1.h"
#include "game/game_play.h"
#include "game/game_run.h"
#include "game/world_setup.h"
#include "platform/headless.h"
#include "sectors/AIDBOX.h"
#include "sectors/VORTEX1.h"
#include "sectors/mapstats.h"
#include "sectors/sectorservices.h"
#include "shell/clock.h"
#include "shell/sectorscreens.h"
#include "shell/status.h"
#include "sim/QSTUFF.h"
#include "sim/simport.h"

namespace {
namespace fs = std::filesystem;
using gamerun::Row;

constexpr int16_t kCuba = 37;

// Keys typed into the Country Locator once it waits for them.
void Locate(std::initializer_list<uint16_t> keys)
{
    std::string script;
    char line[32];
    for (uint16_t k : keys) {
        std::snprintf(line, sizeof line, "wait 50\nkey 0x%04X\n", unsigned(k));
        script += line;
    }
    gameplay::LoadScript(script);
    ReleaseStatusText(-1); // no speaker's name held on the status line
    CountryLocator();
}

bool Running(TWindow* w) { return w && TestWindowFlags(w, WIN_RUNNING); }

// The country chosen and the status line's title once the locator is done:
// the row of that name.
void Located(const std::string& row)
{
    Row(row).Set("country", GameState.CurrentCountry).Set("status", StatusText);
}

void RunChild()
{
    worldsetup::StartGame(fs::current_path());
    worldsetup::NewWorld(7, 1);
    GameState.StatusHelpOn = 1; // as passing through the hub's door leaves it

    // The world view with Cuba chosen; the box opened at the map's edge, as
    // the main loop opens it, the clock stopped; the first social action.
    MapsJumpPoint_CLICK(nullptr);
    SelectCountry(kCuba);
    SetClockRunning(1);
    OpenCommandBox();
    SetClockRunning(0);
    AidBox_SOCIAL(AIDBOX_CategoryButtons[ACTCAT_SOCIAL]);
    TControl* first = &AIDBOX_ActionList->Members[0]->Head;
    SetRadioSelection(AIDBOX_ActionList, AIDBOX_ActionList->Members[0]);
    ActionList_CLICK(first);
    Row("action chosen").Set("screen", GameState.ScreenCode).Set("action", GameState.CurrentAction);

    ActionDialog_ADVICE(AIDBOX_AdviceButton);
    Row("get advice")
        .Set("screen", GameState.ScreenCode)
        .Set("mode", GameState.ADV_ConsultMode)
        .Set("hand-over", ReturnToActionBox)
        .Set("title", MAP_CountryTitle)
        .Set("label", ADV_MenuLabels[0]);

    // The locator in the office: one down in the consultation on the action.
    Locate({0x5000, 0x1C0D});
    Located("down");
    // On a judged event, the one browsed to in the Event Vortex, the event's
    // action stands beside the new country.
    GameState.ADV_ConsultMode = CONSULT_PENDING_EVENT;
    TQueueRec browsed{};
    browsed.EventType = ET_COUNTRY_ACTION;
    browsed.eventcode = 16;
    browsed.ActingCountry = 76;
    browsed.VictimCountry = 77;
    TVortexEventNode node{0, 0, 1, &browsed, nullptr, nullptr};
    TVortexEventNode* const wasBrowsed = VORTEX_Slots[1].CurEvent;
    VORTEX_Slots[1].CurEvent = &node;
    Locate({0x244A, 0x1C0D});
    Located("letter");
    // The opinion on the browsed event: a history record of Italy's
    // assassination of Jamaica's leader, then a queued earthquake.
    const int32_t seconds = GameState.MessageSeconds;
    GameState.MessageSeconds = 0;
    SIM_TranscriptOn = 1;
    THistoryRec past{};
    past.EventType = ET_COUNTRY_ACTION;
    past.EventCode = 16;
    past.CausedBy = 76;
    past.HappenedTo = 77;
    TVortexEventNode pastNode{0, -1, 0, &past, nullptr, nullptr};
    VORTEX_Slots[1].CurEvent = &pastNode;
    for (TQueueRec* q : {static_cast<TQueueRec*>(nullptr), &browsed}) {
        if (q) {
            *q = TQueueRec{};
            q->EventType = ET_NATURAL_DISASTER;
            q->eventcode = 1;
            VORTEX_Slots[1].CurEvent = &node;
        }
        SIM_Transcript.clear();
        AdvisorScreen_EVENTOPINION();
        std::string said;
        const size_t at = SIM_Transcript.find("event opinion: ");
        if (at != std::string::npos) said = SIM_Transcript.substr(at + 15, 62);
        said = said.substr(0, said.find('\n'));
        Row(q ? "opinion on a queued event" : "opinion on a past event")
            .Set("mode", GameState.ADV_ConsultMode)
            .Set("said", said);
    }
    SIM_TranscriptOn = 0;
    GameState.MessageSeconds = seconds;
    VORTEX_Slots[1].CurEvent = wasBrowsed;
    // In a general consultation the country's own title line.
    GameState.ADV_ConsultMode = CONSULT_GENERAL;
    Locate({0x4800, 0x1C0D});
    Located("up");
    // Escape changes nothing.
    Locate({0x5000, 0x011B});
    Located("escape");

    // Back to Cuba and the action, then out of the office.
    GameState.ADV_ConsultMode = CONSULT_ACTION;
    Locate({0x2E43, 0x5100, 0x5000, 0x5000, 0x1C0D});
    Located("again");
    SectorExit_CLICK(nullptr);
    Row("back")
        .Set("screen", GameState.ScreenCode)
        .Set("hand-over", ReturnToActionBox)
        .Set("mode", GameState.ADV_ConsultMode)
        .Set("clock", GameState.ClockIsRunning)
        .Set("aid", Running(AIDBOX_AidWindow))
        .Set("dialog", Running(AIDBOX_ActionDialog))
        .Set("exit", AIDBOX_ExitButton->State)
        .Set("commit", AIDBOX_CommitButton->State)
        .Set("action", GameState.CurrentAction)
        .Set("call", AdvisorCallButton(POST_STATE)->Head.State);
    // Leaving the box gives the clock back as it ran before the box opened.
    ActionDialog_EXIT(AIDBOX_ExitButton);
    Row("box left")
        .Set("clock", GameState.ClockIsRunning)
        .Set("action", GameState.CurrentAction)
        .Set("mode", GameState.ADV_ConsultMode);
}

// The consultation's one run, shared by its tests.
const gamerun::TReport& Consulted()
{
    return gamerun::SharedRun("office_consultation", gamerun::TGame::GameDir, RunChild);
}

} // namespace

TEST(OfficeConsultation, GetAdviceOpensTheOfficeOnTheActionAndLeavingItReopensTheBox)
{
    const gamerun::TReport& rep = Consulted();
    // The world view; the first social action is "Encourage Social Reform".
    EXPECT_ROW(rep, "action chosen", "screen=201|action=0");
    // "Get Advice" hands over: the office in the consultation on the action,
    // its menu the confidential opinion's, its title the target and action.
    EXPECT_ROW(rep, "get advice",
               "screen=701|mode=0|hand-over=1|title=Cuba / Encourage Social Reform|label=Confidential Opinion");
    // Out of the office: the world view with the box open again, the
    // hand-over flag cleared, the clock stopped, a general consultation, the
    // action still chosen; the dialog's opening shows Exit and Commit again
    // (hidden first, then made normal by it) with Exit lit under the pointer.
    // The Secretary of State's call button, hidden in his office, is back.
    EXPECT_ROW(rep, "back", {{"screen", 201}, {"hand-over", 0}, {"mode", 2}, {"clock", 0}, {"aid", 1}, {"dialog", 1},
                             {"exit", CS_HOVER}, {"commit", CS_NORMAL}, {"action", 0}, {"call", CS_NORMAL}});
    // Exit: the clock runs again as before the box, no action, general.
    EXPECT_ROW(rep, "box left", "clock=1|action=-1|mode=2");
}

// The Country Locator in the office: the title beside the country chosen
// names the action consulted on, the judged event's, or the country's region.
TEST(OfficeConsultation, TheLocatorKeepsTheConsultationsActionInTheTitle)
{
    const gamerun::TReport& rep = Consulted();
    // Down from Cuba is Cyprus, and the action stays in the title.
    EXPECT_ROW(rep, "down", "country=38|status=Cyprus / Encourage Social Reform");
    // J leads to Jamaica; beside it the judged event's action (16).
    EXPECT_ROW(rep, "letter", "country=77|status=Jamaica / Assassinate Leader");
    // Up from Jamaica is Italy, with its own title: name and region.
    EXPECT_ROW(rep, "up", "country=76|status=Italy / Mediterranean");
    // Escape: still Italy, the line unchanged.
    EXPECT_ROW(rep, "escape", "country=76|status=Italy / Mediterranean");
    // C (25), ten down and two more: Cuba again.
    EXPECT_ROW(rep, "again", "country=37|status=Cuba / Encourage Social Reform");
}

// The opinion judges the event browsed in the Event Vortex: a past one sets
// the mode of past events (3) and opens with the action ("an" before its
// vowel); a queued disaster the mode of pending events (1) and its whole
// text.
TEST(OfficeConsultation, TheOpinionJudgesTheBrowsedEvent)
{
    const gamerun::TReport& rep = Consulted();
    EXPECT_ROW(rep, "opinion on a past event",
               {{"mode", 3}, {"said", "   Looks like Italy commits an Assassinate Leader on Jamaica. "}});
    EXPECT_ROW(rep, "opinion on a queued event", {{"mode", 1}, {"said", "NATURAL DISASTER"}});
}
