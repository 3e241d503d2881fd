// What the screen entered shows, drawn whole: the advisors' office through
// the hub's door, in each game mode, has its advisor at the desk; the maps
// entered from code (a door, the end of an accusation) after another sector
// light only the maps jump point. Run in a child on the real start-up and a
// new world of the data set; the pixels are read off the screen.
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "advisors/ADVISOR1.h"
#include "advisors/gestures.h"
#include "engine/READFLC.h"
#include "engine/gameconfig.h"
#include "engine/VEXILGUI.h"
#include "game/ENTRANC1.h"
#include "game/world_run.h"
#include "platform/mw.h"
#include "sectors/hubcalls.h"
#include "shell/cabinet.h"
#include "traitor/VRELL.h"

namespace {
namespace fs = std::filesystem;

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
[[noreturn]] void OfficeChild(const fs::path& dir, const fs::path& result, uint8_t mode)
{
    worldrun::StartGame(dir);
    worldrun::NewWorld(11, mode);
    VRELL_IntroPending = 0; // the Gambit's introduction is not this test's
    GameState.ScreenCode = SCREEN_ADVISORS_DOOR;
    EnterDoor_CLICK(nullptr);
    std::ofstream r(result);
    const TAdvisorProfile* p = ADV_CurrentAdvisor;
    if (!p || GameState.ScreenCode != SCREEN_ADVISORS_OFFICE) std::_Exit(3);
    const int greeted = ADV_Greeted;
    const std::vector<int> opened = Pixels(p->FadeX, p->FadeY, ADV_PictureWidth, ADV_PictureHeight);
    GreetPresident();
    const std::vector<int> afterGreeting = Pixels(p->FadeX, p->FadeY, ADV_PictureWidth, ADV_PictureHeight);
    const std::string id = p->FileID;
    TFlic* room = OpenFlic(AdvisorMediaPath(p->FileID, (id + "_room.flc").c_str()).c_str(), FLC_PRELOAD, 0, 0.0f);
    if (!room) std::_Exit(4);
    HideCursor();
    StepFlic(room);
    ShowCursor();
    CloseFlic(room);
    const std::vector<int> empty = Pixels(p->FadeX, p->FadeY, ADV_PictureWidth, ADV_PictureHeight);
    r << "greeted " << greeted << " size " << opened.size() << " seated " << (opened == afterGreeting)
      << " chair " << (opened == empty) << "\n";
    r.close();
    std::_Exit(0);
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
[[noreturn]] void JumpBarChild(const fs::path& dir, const fs::path& result)
{
    worldrun::StartGame(dir);
    worldrun::NewWorld(11, 1);
    std::ofstream r(result);
    for (void (*from)(TControl*) : {SystemJumpPoint_CLICK, AdvisorsJumpPoint_CLICK}) {
        from(nullptr);
        const int before = GetRadioIndex(VORTEX_JumpBar);
        MapsJumpPoint_CLICK(nullptr);
        const uint64_t after = UnlitMembersShown();
        const int chosen = GetRadioIndex(VORTEX_JumpBar);
        MapsJumpPoint_CLICK(nullptr);
        r << "from " << before << " chosen " << chosen << " same " << (after == UnlitMembersShown()) << "\n";
    }
    r.close();
    std::_Exit(0);
}

} // namespace

TEST(DoorScreens, TheOfficeShowsItsAdvisorAtTheDeskInEveryMode)
{
    if (!worldrun::HasGameDir(VV_GAMEDIR)) GTEST_SKIP() << "no game directory built at " << VV_GAMEDIR;
    // The Presidential Simulator greets at once; Cabinet Wars and the Gambit
    // wait for the click on the advisor, who sits there meanwhile.
    struct Case {
        uint8_t mode;
        const char* greeted;
    };
    for (const Case& c : {Case{1, "1"}, Case{2, "0"}, Case{3, "0"}}) {
        int status = -1;
        auto child = [&](const fs::path& dir, const fs::path& result) { OfficeChild(dir, result, c.mode); };
        const std::vector<std::string> lines =
            worldrun::LinesOfChild(VV_GAMEDIR, "office" + std::to_string(c.mode), child, &status);
        ASSERT_EQ(status, 0) << "mode " << int(c.mode);
        ASSERT_EQ(lines.size(), 1u) << "mode " << int(c.mode);
        auto f = worldrun::Fields(lines[0]);
        EXPECT_EQ(f["greeted"], c.greeted) << "mode " << int(c.mode);
        EXPECT_NE(f["size"], "0") << "mode " << int(c.mode);
        EXPECT_EQ(f["seated"], "1") << "mode " << int(c.mode);
        EXPECT_EQ(f["chair"], "0") << "mode " << int(c.mode);
    }
}

TEST(DoorScreens, TheMapsLightOnlyTheirJumpPointAfterAnotherSector)
{
    if (!worldrun::HasGameDir(VV_GAMEDIR)) GTEST_SKIP() << "no game directory built at " << VV_GAMEDIR;
    int status = -1;
    const std::vector<std::string> lines = worldrun::LinesOfChild(VV_GAMEDIR, "jumpbar", JumpBarChild, &status);
    ASSERT_EQ(status, 0);
    ASSERT_EQ(lines.size(), 2u);
    // The maps' point chosen, and the other six shown as they are when the
    // maps follow the maps: the sector left is not lit.
    const std::string maps = " chosen " + std::to_string(JUMP_MAPS) + " same 1";
    EXPECT_EQ(lines[0], "from " + std::to_string(JUMP_SYSTEM) + maps);
    EXPECT_EQ(lines[1], "from " + std::to_string(JUMP_ADVISORS) + maps);
}
