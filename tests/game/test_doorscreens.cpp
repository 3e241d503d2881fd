// What the screen entered shows, drawn whole: the advisors' office through
// the hub's door, in each game mode, has its advisor at the desk; the maps
// entered from code (a door, the end of an accusation) after another sector
// light only the maps jump point. Run in a child on the real start-up and a
// new world of the data set; the pixels are read off the screen.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "advisors/ADVISOR1.h"
#include "advisors/gestures.h"
#include "engine/READFLC.h"
#include "engine/gameconfig.h"
#include "engine/VEXILGUI.h"
#include "game/ENTRANC1.h"
#include "game/game_run.h"
#include "game/world_setup.h"
#include "platform/mw.h"
#include "sectors/hubcalls.h"
#include "shell/cabinet.h"
#include "traitor/VRELL.h"

namespace {
namespace fs = std::filesystem;
using gamerun::Row;

// The game started in the child's game directory and a new world of the
// mode.
void StartWorld(uint8_t mode)
{
    worldsetup::StartGame(fs::current_path());
    worldsetup::NewWorld(11, mode);
}

std::vector<int> Pixels(int x, int y, int w, int h)
{
    HideCursor();
    std::vector<int> out;
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i) out.push_back(MW_GetPixel(x + i, y + j));
    ShowCursor();
    return out;
}

// The office through the hub's door in the given mode: whether the advisor
// has greeted, and whether the picture where he sits is the one he greets
// from (compared after the greeting) and not the room's empty chair.
void OfficeChild(uint8_t mode)
{
    StartWorld(mode);
    VRELL_IntroPending = 0; // the Gambit's introduction is not this test's
    GameState.ScreenCode = SCREEN_ADVISORS_DOOR;
    EnterDoor_CLICK(nullptr);
    const TAdvisorProfile* p = ADV_CurrentAdvisor;
    if (!p || GameState.ScreenCode != SCREEN_ADVISORS_OFFICE) {
        Row("office").Set("screen", GameState.ScreenCode).Set("advisor", p ? "in" : "none");
        return;
    }
    const int greeted = ADV_Greeted;
    const std::vector<int> opened = Pixels(p->FadeX, p->FadeY, ADV_PictureWidth, ADV_PictureHeight);
    GreetPresident();
    const std::vector<int> afterGreeting = Pixels(p->FadeX, p->FadeY, ADV_PictureWidth, ADV_PictureHeight);
    const std::string id = p->FileID;
    TFlic* room = OpenFlic(AdvisorMediaPath(p->FileID, (id + "_room.flc").c_str()).c_str(), FLC_PRELOAD, 0, 0.0f);
    if (!room) {
        Row("office").Set("room", "missing");
        return;
    }
    HideCursor();
    StepFlic(room);
    ShowCursor();
    CloseFlic(room);
    const std::vector<int> empty = Pixels(p->FadeX, p->FadeY, ADV_PictureWidth, ADV_PictureHeight);
    Row("office")
        .Set("screen", GameState.ScreenCode)
        .Set("greeted", greeted)
        .Set("size", opened.size())
        .Set("seated", opened == afterGreeting)
        .Set("chair", opened == empty);
}

// The jump bar's members but the maps' as the screen shows them, as one
// number (FNV-1a of their pixels).
uint64_t UnlitMembersShown()
{
    uint64_t h = 1469598103934665603ull;
    for (int i = 0; i < VORTEX_JumpBar->Head.X; ++i) {
        const TControl& c = VORTEX_JumpBar->Members[i]->Head;
        if (i == JUMP_MAPS) continue;
        for (int p : Pixels(c.X, c.Y, c.W, c.H)) h = (h ^ uint64_t(p & 0xFF)) * 1099511628211ull;
    }
    return h;
}

// The system sector and then the maps, as "Load New World" leads to them
// through the hub's door; the office and then the maps, as a public
// accusation ends; each time the maps once more from the maps themselves,
// where nothing else was lit before.
void JumpBarChild()
{
    StartWorld(1);
    struct From {
        const char* name;
        void (*jump)(TControl*);
    };
    for (const From& from : {From{"from the system sector", SystemJumpPoint_CLICK},
                             From{"from the office", AdvisorsJumpPoint_CLICK}}) {
        from.jump(nullptr);
        const int before = GetRadioIndex(VORTEX_JumpBar);
        MapsJumpPoint_CLICK(nullptr);
        const uint64_t after = UnlitMembersShown();
        const int chosen = GetRadioIndex(VORTEX_JumpBar);
        MapsJumpPoint_CLICK(nullptr);
        Row(from.name).Set("before", before).Set("chosen", chosen).Set("same", after == UnlitMembersShown());
    }
}

class DoorScreens : public gamerun::GameDirTest {};

} // namespace

TEST_F(DoorScreens, TheOfficeShowsItsAdvisorAtTheDeskInEveryMode)
{
    // The Presidential Simulator greets at once; Cabinet Wars and the Gambit
    // wait for the click on the advisor, who sits there meanwhile.
    struct Case {
        uint8_t mode;
        int greeted;
    };
    const Case cases[] = {{1, 1}, {2, 0}, {3, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE("mode " + std::to_string(c.mode));
        // Each mode on the game folder as it was made.
        if (&c != cases) game_.Reset();
        const gamerun::TReport rep = game_.Run([&] { OfficeChild(c.mode); });
        EXPECT_ROW(rep, "office", {{"screen", 701}, {"greeted", c.greeted}, {"seated", 1}, {"chair", 0}});
        EXPECT_NE(rep("office", "size"), "0");
    }
}

TEST_F(DoorScreens, TheMapsLightOnlyTheirJumpPointAfterAnotherSector)
{
    const gamerun::TReport rep = game_.Run(JumpBarChild);
    // The maps' point chosen, and the other six shown as they are when the
    // maps follow the maps: the sector left is not lit.
    EXPECT_ROW(rep, "from the system sector", {{"before", int(JUMP_SYSTEM)}, {"chosen", int(JUMP_MAPS)}, {"same", 1}});
    EXPECT_ROW(rep, "from the office", {{"before", int(JUMP_ADVISORS)}, {"chosen", int(JUMP_MAPS)}, {"same", 1}});
}
