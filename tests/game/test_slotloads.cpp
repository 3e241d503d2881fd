// Loads from the start menu's load page (902) and the game-over screen's
// (1002) in the installed game, as a player gives them: a world saved as
// "Ada's term" in slot 3 through the system sector's save page, then the
// game started again; on each page an empty slot and then slot 3 chosen and
// their load confirmed in the slot window.
#include <cctype>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/SYSTEM1.h"
#include "game/game_play.h"
#include "game/game_run.h"
#include "game/gameover.h"
#include "game/startmenu.h"
#include "sim/simport.h"

namespace fs = std::filesystem;
using gameplay::RunFor;
using gameplay::RunScript;

namespace {

// The last message the game showed.
std::string LastMessage()
{
    const size_t at = SIM_Transcript.rfind("message: ");
    if (at == std::string::npos) return "none";
    return SIM_Transcript.substr(at + 9, SIM_Transcript.find('\n', at) - at - 9);
}

// A few days on the world map at 2 hours a second, the Auto-Pilot closing
// what the world shows meanwhile.
void PlayDays()
{
    const int16_t asks = GameState.MessageSeconds;
    GameState.MessageSeconds = 5;
    RunScript("key c\nwait 800\nkey 2\nwait 1000\n");
    RunFor(40000);
    RunScript("key c\nwait 800\nkey 0\nwait 1000\n");
    RunFor(7000);
    GameState.MessageSeconds = asks;
}

// A click on a control at once, the game's loop running ms after it.
void ClickThen(const TControl* c, uint64_t ms)
{
    gameplay::LoadScript(gameplay::QuickClickOn(c));
    RunFor(ms);
}

// The screen and the world's time as the load leaves them: when the maps
// open, as they open, before their clock moves on.
struct TLanding {
    bool Watch = false;
    int32_t Screen = 0;
    int64_t Seconds = 0;
} g_landing;
void SeeLanding()
{
    if (!g_landing.Watch || GameState.ScreenCode < 201 || GameState.ScreenCode > 203) return;
    g_landing = {false, GameState.ScreenCode, GameState.GameSeconds};
}

// A slot chosen on the load page on show and its load confirmed: the slot
// window's load button is its second (at 181, 294). The row "<page>, slot
// <n>": the page's screen, what the load said, and the screen and the
// world's time it left.
void LoadSlot(const char* page, int slot)
{
    const int32_t shown = GameState.ScreenCode;
    SIM_Transcript.clear();
    g_landing = {true, 0, 0};
    gameplay::LoadSlotOnPage(slot);
    if (g_landing.Watch) g_landing = {false, GameState.ScreenCode, GameState.GameSeconds};
    gamerun::Row(std::string(page) + ", slot " + std::to_string(slot))
        .Set("page", shown)
        .Set("message", LastMessage())
        .Set("screen", g_landing.Screen)
        .Set("seconds", g_landing.Seconds);
}

// Slot 4 made a copy of slot 3 whose misc file is cut short, listed as
// "Broken term": every file there, but no whole world.
void BreakSlotFour()
{
    for (const auto& e : fs::directory_iterator(fs::current_path()))
        if (e.path().extension() == ".3") {
            fs::path to = e.path();
            to.replace_extension(".4");
            fs::copy_file(e.path(), to, fs::copy_options::overwrite_existing);
            std::string stem = e.path().stem().string();
            for (char& c : stem) c = char(std::tolower((unsigned char)c));
            if (stem == "misc") fs::resize_file(to, 10);
        }
    std::vector<std::string> list;
    std::ifstream in("savegame.txt");
    for (std::string line; std::getline(in, line);) list.push_back(line);
    in.close();
    list.resize(9, "< empty >");
    list[3] = "Broken term";
    std::ofstream out("savegame.txt");
    for (const std::string& line : list) out << line << "\n";
}

class SlotLoads : public gamerun::InstalledGameTest {};

} // namespace

TEST_F(SlotLoads, AFullSlotLoadsAndOpensTheMapsAnEmptyOneStaysOnItsPage)
{
    const gamerun::TReport saved = game_.Run([] {
        gameplay::StartAsPlayer(1);
        SIM_TranscriptOn = 1;
        RunScript("click 320 290\nwait 9000\n");
        PlayDays();
        // The system sector by the jump bar, its save page, slot 3: its window
        // (at 100, 200) takes the name typed over "< empty >" in its entry, and
        // the save button (its first, at 114, 294).
        RunScript("click 574 106\nwait 9000\n");
        gameplay::SaveInSlot(3, "Ada's term");
        std::string line;
        std::ifstream list("savegame.txt");
        for (int i = 0; i < 3; ++i) std::getline(list, line);
        gamerun::Row("saved").Set("message", LastMessage()).Set("line 3", line).Set("seconds", GameState.GameSeconds);
    });
    ASSERT_ROW(saved, "saved", "message=SAVE SUCCESSFUL|line 3=Ada's term");
    const double seconds = saved.Number("saved", "seconds");
    ASSERT_GT(seconds, 0);

    const gamerun::TReport rep = game_.Run([] {
        BreakSlotFour();
        gameplay::StartAsPlayer(0);
        SIM_TranscriptOn = 1;
        Plat_AddPollHook(SeeLanding);
        gamerun::Row("start").Set("screen", GameState.ScreenCode).Set("seconds", GameState.GameSeconds);
        // The start menu's "Load Saved World" (902).
        ClickThen(&START_Buttons[3]->Head, 3000);
        LoadSlot("start menu", 5);
        LoadSlot("start menu", 4);
        LoadSlot("start menu", 3);
        // Days on in the loaded world, then the player's own exit from the
        // system sector: the game-over screen, its "Load a Saved World" (1002).
        PlayDays();
        gamerun::Row("played").Set("seconds", GameState.GameSeconds);
        RunScript("click 574 106\nwait 9000\n");
        gameplay::LoadScript(gameplay::QuickClickOn(&SYSTEM_MenuButtons[4]->Head));
        gameplay::RunUntil([] { return GameState.ScreenCode == 1000; }, 120000);
        RunFor(3000);
        ClickThen(&GAMEOVER_Buttons[3]->Head, 3000);
        LoadSlot("game over", 5);
        LoadSlot("game over", 3);
    });
    ASSERT_ROW(rep, "start", "screen=900");
    const std::string before = rep("start", "seconds"), played = rep("played", "seconds");
    EXPECT_GT(rep.Number("played", "seconds"), seconds) << "days passed in the loaded world";
    const std::string world = saved("saved", "seconds");
    const struct {
        std::string Name, Expect;
    } rows[] = {
        // Slot 5 reads "< empty >": "LOAD FAILED", the start menu's load page
        // stays, the clock as it stood at start.
        {"start menu, slot 5", "page=902|message=LOAD FAILED|screen=902|seconds=" + before},
        // Slot 4 is named and its files are there, but its world does not
        // load: "LOAD FAILED" all the same, and the page stays.
        {"start menu, slot 4", "page=902|message=LOAD FAILED|screen=902|seconds=" + before},
        // Slot 3: "LOAD SUCCESSFUL" and the maps (the world view, 201) with
        // the slot's world in play.
        {"start menu, slot 3", "page=902|message=LOAD SUCCESSFUL|screen=201|seconds=" + world},
        // On the game-over screen's page the same: the failed load stays on
        // it with the world that was in play.
        {"game over, slot 5", "page=1002|message=LOAD FAILED|screen=1002|seconds=" + played},
        {"game over, slot 3", "page=1002|message=LOAD SUCCESSFUL|screen=201|seconds=" + world},
    };
    gamerun::ExpectTable(rep, rows);
}
