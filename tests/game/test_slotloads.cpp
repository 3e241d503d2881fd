// Loads from the start menu's load page (902) and the game-over screen's
// (1002) in the installed game, as a player gives them: a world saved as
// "Ada's term" in slot 3 through the system sector's save page, then the
// game started again; on each page an empty slot and then slot 3 chosen and
// their load confirmed in the slot window.
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/SYSTEM1.h"
#include "game/gameover.h"
#include "game/player_run.h"
#include "game/startmenu.h"
#include "sim/simport.h"

namespace fs = std::filesystem;
using namespace playerrun;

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
    scriptrun::RunScript("key c\nwait 800\nkey 2\nwait 1000\n");
    RunFor(40000);
    scriptrun::RunScript("key c\nwait 800\nkey 0\nwait 1000\n");
    RunFor(7000);
    GameState.MessageSeconds = asks;
}

[[noreturn]] void SaveChild(const fs::path& result)
{
    StartAsPlayer(1);
    SIM_TranscriptOn = 1;
    std::ofstream r(result);
    scriptrun::RunScript("click 320 290\nwait 9000\n");
    PlayDays();
    // The system sector by the jump bar, its save page, slot 3: its window
    // (at 100, 200) takes the name typed over "< empty >" in its entry, and
    // the save button (its first, at 114, 294).
    scriptrun::RunScript("click 574 106\nwait 9000\n");
    ClickOn(&SYSTEM_MenuButtons[2]->Head);
    RunFor(3000);
    std::string script = "wait 800\nclick 250 274\nwait 300\n";
    for (int i = 0; i < 9; ++i) script += "key Backspace\n";
    script += "type Ada's term\nkey Enter\nwait 300\nclick 142 306\n";
    Headless_SetScript(script.c_str());
    ClickOn(&SYSTEM_SlotButtons[2]->Head);
    RunFor(8000);
    std::string line;
    std::ifstream list("savegame.txt");
    for (int i = 0; i < 3; ++i) std::getline(list, line);
    r << LastMessage() << "|" << line << "|" << GameState.GameSeconds << "\n";
    r.close();
    std::_Exit(0);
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
// window's load button is its second (at 181, 294).
std::string LoadSlot(int slot)
{
    const int32_t page = GameState.ScreenCode;
    SIM_Transcript.clear();
    g_landing = {true, 0, 0};
    Headless_SetScript("wait 800\nclick 209 306\n");
    ClickOn(&SYSTEM_SlotButtons[slot - 1]->Head);
    RunFor(6000);
    if (g_landing.Watch) g_landing = {false, GameState.ScreenCode, GameState.GameSeconds};
    return std::to_string(page) + "|" + std::to_string(slot) + "|" + LastMessage() + "|" +
           std::to_string(g_landing.Screen) + "|" + std::to_string(g_landing.Seconds);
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

[[noreturn]] void LoadChild(const fs::path& result)
{
    BreakSlotFour();
    StartAsPlayer(0);
    SIM_TranscriptOn = 1;
    Plat_AddPollHook(SeeLanding);
    std::ofstream r(result);
    r << "start " << GameState.ScreenCode << " " << GameState.GameSeconds << "\n";
    // The start menu's "Load Saved World".
    ClickOn(&START_Buttons[3]->Head);
    RunFor(3000);
    r << LoadSlot(5) << "\n" << LoadSlot(4) << "\n" << LoadSlot(3) << "\n";
    // Days on in the loaded world, then the player's own exit from the
    // system sector: the game-over screen, its "Load a Saved World".
    PlayDays();
    r << "played " << GameState.GameSeconds << "\n";
    scriptrun::RunScript("click 574 106\nwait 9000\n");
    ClickOn(&SYSTEM_MenuButtons[4]->Head);
    RunUntil([] { return GameState.ScreenCode == 1000; }, 120000);
    RunFor(3000);
    ClickOn(&GAMEOVER_Buttons[3]->Head);
    RunFor(3000);
    r << LoadSlot(5) << "\n" << LoadSlot(3) << "\n";
    r.close();
    std::_Exit(0);
}

class SlotLoads : public PlayerTest {};

} // namespace

TEST_F(SlotLoads, AFullSlotLoadsAndOpensTheMapsAnEmptyOneStaysOnItsPage)
{
    int status = -1;
    const std::vector<std::string> saved = LinesOfChild(*this, root_ / "saved.txt", SaveChild, &status);
    ASSERT_EQ(status, 0) << "the saving child ended early";
    ASSERT_EQ(saved.size(), 1u);
    long long seconds = -1;
    ASSERT_EQ(std::sscanf(saved[0].c_str(), "SAVE SUCCESSFUL|Ada's term|%lld", &seconds), 1) << saved[0];
    ASSERT_GT(seconds, 0);

    const std::vector<std::string> lines = LinesOfChild(*this, root_ / "loaded.txt", LoadChild, &status);
    ASSERT_EQ(status, 0) << "the loading child ended early";
    ASSERT_EQ(lines.size(), 7u);
    long long before = -1;
    ASSERT_EQ(std::sscanf(lines[0].c_str(), "start 900 %lld", &before), 1) << lines[0];
    long long played = -1;
    ASSERT_EQ(std::sscanf(lines[4].c_str(), "played %lld", &played), 1) << lines[4];
    EXPECT_GT(played, seconds) << "days passed in the loaded world";
    const std::string world = std::to_string(seconds);
    const struct {
        size_t line;
        const char* want; // page|slot|message|screen|game seconds
        std::string seconds;
    } rows[] = {
        // Slot 5 reads "< empty >": "LOAD FAILED", the start menu's load page
        // stays, the clock as it stood at start.
        {1, "902|5|LOAD FAILED|902|", std::to_string(before)},
        // Slot 4 is named and its files are there, but its world does not
        // load: "LOAD FAILED" all the same, and the page stays.
        {2, "902|4|LOAD FAILED|902|", std::to_string(before)},
        // Slot 3: "LOAD SUCCESSFUL" and the maps (the world view, 201) with
        // the slot's world in play.
        {3, "902|3|LOAD SUCCESSFUL|201|", world},
        // On the game-over screen's page the same: the failed load stays on
        // it with the world that was in play.
        {5, "1002|5|LOAD FAILED|1002|", std::to_string(played)},
        {6, "1002|3|LOAD SUCCESSFUL|201|", world},
    };
    for (const auto& row : rows) EXPECT_EQ(lines[row.line], row.want + row.seconds);
}
