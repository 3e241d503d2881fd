// An action chosen in the command box and put to the advisors: "Get Advice"
// opens the office on the action, whose title names the country and the
// action; the Country Locator there keeps the action in the title for the
// newly chosen country; leaving the office brings the world view back with
// the command box open, the clock stopped and the consultation general
// again. Run in a child on the real start-up and a new world of the data set.
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "advisors/ADVISOR1.h"
#include "advisors/interrupts.h"
#include "advisors/opinions.h"
#include "engine/VEXILGUI.h"
#include "game/ENTRANC1.h"
#include "game/world_run.h"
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
    if (Headless_SetScript(script.c_str()) != 0) std::_Exit(3);
    ReleaseStatusText(-1); // no speaker's name held on the status line
    CountryLocator();
}

bool Running(TWindow* w) { return w && TestWindowFlags(w, WIN_RUNNING); }

[[noreturn]] void RunChild(const fs::path& dir, const fs::path& result)
{
    worldrun::StartGame(dir);
    worldrun::NewWorld(7, 1);
    GameState.StatusHelpOn = 1; // as passing through the hub's door leaves it
    std::ofstream r(result);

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
    r << "map " << GameState.ScreenCode << " action " << GameState.CurrentAction << "\n";

    ActionDialog_ADVICE(AIDBOX_AdviceButton);
    r << "office " << GameState.ScreenCode << " mode " << GameState.ADV_ConsultMode << " flag "
      << int(ReturnToActionBox) << "\n";
    r << "title " << MAP_CountryTitle << "\n";
    r << "label " << ADV_MenuLabels[0] << "\n";

    // The locator in the office: one down in the consultation on the action.
    Locate({0x5000, 0x1C0D});
    r << "down " << GameState.CurrentCountry << "\n";
    r << "status " << StatusText << "\n";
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
    r << "letter " << GameState.CurrentCountry << "\n";
    r << "status " << StatusText << "\n";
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
        r << "opinion " << GameState.ADV_ConsultMode << "|" << said << "\n";
    }
    SIM_TranscriptOn = 0;
    GameState.MessageSeconds = seconds;
    VORTEX_Slots[1].CurEvent = wasBrowsed;
    // In a general consultation the country's own title line.
    GameState.ADV_ConsultMode = CONSULT_GENERAL;
    Locate({0x4800, 0x1C0D});
    r << "up " << GameState.CurrentCountry << "\n";
    r << "status " << StatusText << "\n";
    // Escape changes nothing.
    Locate({0x5000, 0x011B});
    r << "escape " << GameState.CurrentCountry << "\n";
    r << "status " << StatusText << "\n";

    // Back to Cuba and the action, then out of the office.
    GameState.ADV_ConsultMode = CONSULT_ACTION;
    Locate({0x2E43, 0x5100, 0x5000, 0x5000, 0x1C0D});
    r << "again " << GameState.CurrentCountry << " status " << StatusText << "\n";
    SectorExit_CLICK(nullptr);
    r << "back " << GameState.ScreenCode << " flag " << int(ReturnToActionBox) << " mode "
      << GameState.ADV_ConsultMode << " clock " << int(GameState.ClockIsRunning) << " aid "
      << Running(AIDBOX_AidWindow) << " dialog " << Running(AIDBOX_ActionDialog) << " exit "
      << int(AIDBOX_ExitButton->State) << " commit " << int(AIDBOX_CommitButton->State) << " action "
      << GameState.CurrentAction << " call " << int(AdvisorCallButton(POST_STATE)->Head.State) << "\n";
    // Leaving the box gives the clock back as it ran before the box opened.
    ActionDialog_EXIT(AIDBOX_ExitButton);
    r << "closed " << 1 << " clock " << int(GameState.ClockIsRunning) << " action " << GameState.CurrentAction << " mode "
      << GameState.ADV_ConsultMode << "\n";
    r.close();
    std::_Exit(0);
}

std::string After(const std::string& line, const std::string& key)
{
    return line.rfind(key + " ", 0) == 0 ? line.substr(key.size() + 1) : "(" + line + ")";
}

} // namespace

TEST(OfficeConsultation, GetAdviceOpensTheOfficeOnTheActionAndLeavingItReopensTheBox)
{
    if (!worldrun::HasGameDir(VV_GAMEDIR)) GTEST_SKIP() << "no game directory built at " << VV_GAMEDIR;
    int status = -1;
    std::vector<std::string> lines = worldrun::LinesOfChild(VV_GAMEDIR, "consult", RunChild, &status);
    ASSERT_EQ(status, 0) << "the child ended early";
    ASSERT_EQ(lines.size(), 17u);

    // The world view; the first social action is "Encourage Social Reform".
    auto f = worldrun::Fields(lines[0]);
    EXPECT_EQ(f["map"], "201");
    EXPECT_EQ(f["action"], "0");
    // "Get Advice" hands over: the office in the consultation on the action,
    // its menu the confidential opinion's, its title the target and action.
    f = worldrun::Fields(lines[1]);
    EXPECT_EQ(f["office"], "701");
    EXPECT_EQ(f["mode"], "0");
    EXPECT_EQ(f["flag"], "1");
    EXPECT_EQ(After(lines[2], "title"), "Cuba / Encourage Social Reform");
    EXPECT_EQ(After(lines[3], "label"), "Confidential Opinion");

    // Down from Cuba is Cyprus, and the action stays in the title.
    EXPECT_EQ(After(lines[4], "down"), "38");
    EXPECT_EQ(After(lines[5], "status"), "Cyprus / Encourage Social Reform");
    // J leads to Jamaica; beside it the judged event's action (16).
    EXPECT_EQ(After(lines[6], "letter"), "77");
    EXPECT_EQ(After(lines[7], "status"), "Jamaica / Assassinate Leader");
    // The opinion judges the browsed event: a past one sets the mode of past
    // events (3) and opens with the action ("an" before its vowel); a queued
    // disaster the mode of pending events (1) and its whole text.
    EXPECT_EQ(lines[8], "opinion 3|   Looks like Italy commits an Assassinate Leader on Jamaica. ");
    EXPECT_EQ(lines[9], "opinion 1|NATURAL DISASTER");
    lines.erase(lines.begin() + 8, lines.begin() + 10);
    // Up from Jamaica is Italy, with its own title: name and region.
    EXPECT_EQ(After(lines[8], "up"), "76");
    EXPECT_EQ(After(lines[9], "status"), "Italy / Mediterranean");
    // Escape: still Italy, the line unchanged.
    EXPECT_EQ(After(lines[10], "escape"), "76");
    EXPECT_EQ(After(lines[11], "status"), "Italy / Mediterranean");
    // C (25), ten down and two more: Cuba again.
    EXPECT_EQ(lines[12], "again 37 status Cuba / Encourage Social Reform");

    // Out of the office: the world view with the box open again, the
    // hand-over flag cleared, the clock stopped, a general consultation, the
    // action still chosen; the dialog's opening shows Exit and Commit again
    // (hidden first, then made normal by it) with Exit lit under the pointer.
    f = worldrun::Fields(lines[13]);
    EXPECT_EQ(f["back"], "201");
    EXPECT_EQ(f["flag"], "0");
    EXPECT_EQ(f["mode"], "2");
    EXPECT_EQ(f["clock"], "0");
    EXPECT_EQ(f["aid"], "1");
    EXPECT_EQ(f["dialog"], "1");
    EXPECT_EQ(f["exit"], std::to_string(CS_HOVER));
    EXPECT_EQ(f["commit"], std::to_string(CS_NORMAL));
    EXPECT_EQ(f["action"], "0");
    // The Secretary of State's call button, hidden in his office, is back.
    EXPECT_EQ(f["call"], std::to_string(CS_NORMAL));
    // Exit: the clock runs again as before the box, no action, general.
    f = worldrun::Fields(lines[14]);
    EXPECT_EQ(f["clock"], "1");
    EXPECT_EQ(f["action"], "-1");
    EXPECT_EQ(f["mode"], "2");
}
