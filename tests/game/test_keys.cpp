// The keys and presses a player uses on each kind of screen, through the
// installed game started in a child: its own main loop (and the waits and
// the films it runs) fed by scripted input. Each row is one thing the
// player does and what the game makes of it: the screen it ends on, the
// clock dialog's answer as read off the screen, the clock's state, the
// command box, how long a message stood, how far the intro film went, which
// of the office's clips were opened. Ctrl+Q comes last: the loop ends at
// the key, the program exits with 0, and the world saved just before is on
// the disk as the save left it and loads.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include "advisors/shown_text.h"
#include "engine/READFLC.h"
#include "engine/READFLC2.h"
#include "engine/VEXILGUI.h"
#include "game/NIMBRA.h"
#include "game/game_play.h"
#include "game/game_run.h"
#include "game/opening.h"
#include "platform/fatal.h"
#include "platform/headless.h"
#include "platform/plat.h"
#include "sectors/VORTEX1.h"
#include "sectors/sectorservices.h"
#include "shell/clock.h"
#include "shell/config.h"
#include "shell/gamestate.h"
#include "shell/msgbox.h"
#include "sim/savedworld.h"
#include "tests/hang_guard.h"

namespace fs = std::filesystem;

namespace {

using gameplay::Click;
using gameplay::Idle;
using gameplay::RunScript;

// ---- what the child watches -------------------------------------------------------

// The clock dialog: its questions (the notice window opened at 404 x 78),
// and its answer (the window again, 38 high) read off the screen once it
// has stood half a second.
struct TClockWatch {
    int Questions = 0;
    bool QuestionOpen = false, AnswerOpen = false;
    uint32_t AnswerSince = 0; // 0 once read
    std::string Answer = "none";
} g_clock;

std::string ReadAnswer(TWindow* w)
{
    if (WindowShows(w, 14, 14, "Clock has been stopped.", 20)) return "Clock has been stopped.";
    if (!WindowShows(w, 14, 14, "Clock has been set to", 20)) return "unread";
    for (int speed = 0; speed <= 2; ++speed)
        for (const char* s : {"r", "rs"}) {
            char line[40];
            std::snprintf(line, sizeof line, "%d Hou%s per Second.", speed, s);
            if (WindowShows(w, 190, 14, line, 20)) return std::string("Clock has been set to ") + line;
        }
    return "Clock has been set to (unread)";
}

void WatchClockDialog()
{
    TWindow* w = VORTEX_NoticeWindow;
    const bool open = w && TestWindowFlags(w, WIN_RUNNING);
    const bool question = open && w->Head.W == 404 && w->Head.H == 78;
    if (question && !g_clock.QuestionOpen) ++g_clock.Questions;
    g_clock.QuestionOpen = question;
    const bool answer = open && w->Head.H == 38;
    if (answer && !g_clock.AnswerOpen) g_clock.AnswerSince = SOSClock;
    if (answer && g_clock.AnswerOpen && g_clock.AnswerSince && SOSClock - g_clock.AnswerSince >= 500) {
        g_clock.Answer = ReadAnswer(w);
        g_clock.AnswerSince = 0;
    }
    g_clock.AnswerOpen = answer;
}

// The files the game opens, read from its list as it grows: the office's
// announcement of the advisor ("sysadv") and the system introductions
// ("sysin": in the office, his post's), counted per row; and input given at
// a moment the script cannot know beforehand, a time after the game opened
// a file whose name holds a fragment (a clip, a part of the film).
struct TAction {
    int DelayMs = -1;          // after the file was opened; -1 for none
    const char* Key = nullptr; // a key by name, or
    int X = -1, Y = -1;        // a click there
};
struct TTrigger {
    const char* Fragment = nullptr;
    TAction First = {}, Then = {};
};
struct TFileWatch {
    fs::path Log;
    std::streamoff Read = 0;
    int Announced = 0, Introduced = 0;
    TTrigger T = {};
    uint64_t SeenAt = 0;  // virtual microseconds; 0 until the trigger's file is opened
    int Given = 0;        // the trigger's inputs given
    uint64_t FirstAt = 0; // when its first came
} g_files;

void ReadNewOpens()
{
    TFileWatch& g = g_files;
    struct stat st {};
    if (::stat(g.Log.c_str(), &st) != 0 || st.st_size <= g.Read) return;
    std::ifstream in(g.Log);
    in.seekg(g.Read);
    for (std::string line; std::getline(in, line);) {
        g.Read += std::streamoff(line.size() + 1);
        for (char& c : line) c = char(std::tolower((unsigned char)c));
        g.Announced += line.find("\\sysvoice\\sysadv") != std::string::npos;
        g.Introduced += line.find("\\sysvoice\\sysin") != std::string::npos;
        if (g.T.Fragment && !g.SeenAt && line.find(g.T.Fragment) != std::string::npos) g.SeenAt = Plat_NowMicros();
    }
}

void WatchFiles()
{
    TFileWatch& g = g_files;
    ReadNewOpens();
    if (!g.SeenAt || g.Given == 2) return;
    const TAction& a = g.Given == 0 ? g.T.First : g.T.Then;
    if (a.DelayMs < 0) {
        g.Given = 2;
        return;
    }
    if (Plat_NowMicros() < g.SeenAt + uint64_t(a.DelayMs) * 1000) return;
    if (g.Given++ == 0) g.FirstAt = Plat_NowMicros();
    if (a.Key) Headless_KeyByName(a.Key);
    else Headless_Click(a.X, a.Y);
}

// Whether the clip playing when the trigger's first input came stopped at
// once, within a tenth of a second (the office's clips run for seconds; the
// clip is the only sample in the play list then).
int g_clipCut = -1;
void WatchClip()
{
    if (g_files.Given == 0 || g_clipCut >= 0) return;
    if (DBASE_PlayCount == 0) g_clipCut = Plat_NowMicros() - g_files.FirstAt < 100000;
}

// The intro film: the highest frame decoded of each part, by the part last
// opened (what is drawn after the film starts again from frame 0).
int g_lastFrame[INTRO_FILM_COUNT];
int RecordFilmFrame(const TFlic* flic, TFlicCover*, int)
{
    if (INTRO_LastOpened >= 0 && INTRO_LastOpened < INTRO_FILM_COUNT)
        g_lastFrame[INTRO_LastOpened] = std::max(g_lastFrame[INTRO_LastOpened], int(flic->CurFrame));
    return 0;
}

// Every file of slot 1 (extension 1) in dir, each "name:hash of its bytes",
// in name order.
std::string SlotFiles(const fs::path& dir)
{
    std::vector<std::string> files;
    for (const auto& e : fs::directory_iterator(dir)) {
        if (!e.is_regular_file() || e.path().extension() != ".1") continue;
        uint64_t h = 1469598103934665603ull;
        for (char c : gamerun::ReadText(e.path())) h = (h ^ uint8_t(c)) * 1099511628211ull;
        files.push_back(e.path().filename().string() + ":" + std::to_string(h));
    }
    std::sort(files.begin(), files.end());
    std::string out;
    for (const std::string& f : files) out += (out.empty() ? "" : ",") + f;
    return out;
}

// The screen's background animation (on a map screen, its exit icon): the
// frames it showed during the row, "moved" when more than one.
struct TIconWatch {
    int First = -1;
    bool Moved = false;
} g_icon;

void WatchIcon()
{
    if (!CurFlic) return;
    if (g_icon.First < 0) g_icon.First = CurFlic->CurFrame;
    else if (CurFlic->CurFrame != g_icon.First) g_icon.Moved = true;
}

std::string IconField() { return g_icon.First < 0 ? "none" : g_icon.Moved ? "moved" : "still"; }

// ---- what the rows do first, where no input leads ---------------------------------

std::string g_note; // what it noted, as more fields

// A message given a second, and one that waits for a key or press: how
// long each stood, in whole seconds.
void MessageFor(float seconds)
{
    const uint64_t from = Plat_NowMicros();
    ShowMessageBox("The Secretary of State is on the line.", seconds, 20, 0);
    g_note = "stood=" + std::to_string((Plat_NowMicros() - from) / 1000000);
}
void TimedMessage() { MessageFor(1.0f); }
void WaitingMessage() { MessageFor(0.0f); }

void ClockRunning() { SetClockRunning(1); }
void ClockStopped() { SetClockRunning(0); }

// The System Menu's secret sequence made to begin with C, the clock
// dialog's key, so that a key matching it can be seen not to reach the hot
// keys: the game's own sequence is of Alt keys, which no hot key answers.
void SequenceBeginsWithC() { GameConfig.KESTRELFOX[0] = uint16_t(Headless_KeyCode("c")); }
void SequenceAsShipped() { GameConfig.KESTRELFOX[0] = TGameConfig{}.KESTRELFOX[0]; }

// The intro film, as the developer menu replays it.
void Film()
{
    for (int& f : g_lastFrame) f = -1;
    FLC_CoverHook = RecordFilmFrame;
    PlayIntroFilm();
    FLC_CoverHook = nullptr;
    g_note = "parts=" + std::to_string(INTRO_LastOpened + 1) + "|intro13=" + std::to_string(g_lastFrame[2]) +
             "|intro20=" + std::to_string(g_lastFrame[7]);
}

// ---- the table ---------------------------------------------------------------------


struct TRow {
    const char* Name;
    std::string Input;
    std::string Expect; // the fields the row must show, "name=value" joined by '|'
    void (*Before)() = nullptr;
    TTrigger Trigger = {};
};

const std::string kSetTo = "answer=Clock has been set to ";

std::vector<TRow> Rows()
{
    static const std::string oneHour = "questions=1|" + kSetTo + "1 Hour per Second.|speed=1|on=1";
    static const std::string twoHours = "questions=1|" + kSetTo + "2 Hours per Second.|speed=2|on=1";
    const TAction officeExit = {500, nullptr, 611, 454};
    return {
        // Before a door: C opens the clock dialog as everywhere; 2 is two
        // game hours a real second, "Hours" above 1; off the map screens
        // the clock stays stopped as it stood.
        {"hub: C, then 2", "key c\nwait 1000\nkey 2\n" + Idle(7000), twoHours + "|running=0|screen=200"},
        // A press on the maps' door opens the world view.
        {"hub: a press on the door", Click(320, 290, 9000), "screen=201"},
        // x and 3 lie outside 0..2: the one question stands until 1, "Hour"
        // for 1; on a map screen the dialog sets the stopped clock running.
        {"world map, clock stopped: C, x, 3, then 1",
         "key c\nwait 800\nkey x\nwait 300\nkey 3\nwait 300\nkey 1\n" + Idle(7000),
         oneHour + "|running=1|screen=201", ClockStopped},
        // The left edge (5 x 400 at 0, 0) opens the command box and stops
        // the clock; leaving its widened zone (96 wide) closes it and gives
        // the clock the state it had when the box opened.
        {"world map, clock running: the pointer at the left edge", "move 2 200\n" + Idle(3000), "box=1|running=0",
         ClockRunning},
        // The exit icon, the map's background animation, moves with the
        // clock and stands while it is stopped, the box open or not.
        {"world map, clock running: the pointer back on the map", "move 300 200\n" + Idle(3000),
         "box=0|running=1|icon=moved"},
        {"world map, clock stopped: the pointer at the left edge", "move 2 200\n" + Idle(3000),
         "box=1|running=0|icon=still", ClockStopped},
        {"world map, clock stopped: the pointer back on the map", "move 300 200\n" + Idle(3000),
         "box=0|running=0|icon=still"},
        // 0 kills the clock: the answer says so.
        {"world map: C, then 0", "key c\nwait 800\nkey 0\n" + Idle(7000),
         "questions=1|answer=Clock has been stopped.|speed=0|on=0"},
        // A message given a second waits the game's own time for messages
        // (32767 s) instead: it stands until the key at 3 s, which is its
        // own (no clock dialog); the 1 after it reaches the hot keys, which
        // have nothing for it.
        {"world map: a message given 1 s, C at 3 s, then 1", "wait 3000\nkey c\nwait 1000\nkey 1\n" + Idle(7000),
         "stood=3|questions=0", TimedMessage},
        // A message waiting for the player ends at the press at 2.3 s,
        // which is its own: the jump bar under it does not take it.
        {"world map: a waiting message, a press on the jump bar's system point at 2.3 s",
         "wait 2000\n" + Click(574, 106, 3000), "stood=2|screen=201", WaitingMessage},
        {"world map: a press on the jump bar's system point", Click(574, 106, 8000), "screen=501"},
        // Alt+K is the secret sequence's first key; C breaks the sequence
        // and still reaches the hot keys: the clock dialog.
        {"System Menu: Alt+K, C, then 1", "key Alt+K\nwait 500\nkey c\nwait 800\nkey 1\n" + Idle(7000),
         oneHour + "|screen=501"},
        // The film whole: its nine animations, intro13 played up to frame
        // 48 and intro20 up to frame 27 (frames counted from 0); back on the
        // System Menu.
        {"System Menu: the intro film, no key", Idle(1000), "parts=9|intro13=48|intro20=27|screen=501", Film},
        // A key or a click abandons the rest of the film: nothing after
        // the animation it came in opens.
        {"System Menu: the intro film, a key a second into intro12", Idle(60000), "parts=2|screen=501", Film,
         {"intro12.flc", {1000, "Space"}}},
        {"System Menu: the intro film, a click two seconds into intro13", Idle(60000), "parts=3|screen=501", Film,
         {"intro13.flc", {2000, nullptr, 320, 240}}},
        // A key that matches the sequence goes no further: no dialog; the 1
        // that breaks it reaches the hot keys, which have nothing for it.
        {"System Menu, the sequence begun with C: C, then 1", "key c\nwait 800\nkey 1\n" + Idle(7000),
         "questions=0|answer=none|screen=501", SequenceBeginsWithC},
        // The office announces the advisor, then (on his first three
        // visits) his post's introduction; in Cabinet Wars he waits to be
        // clicked.
        {"System Menu: the jump bar's advisors point", Click(538, 44, 30000), "screen=701|announced=1|introduced=1",
         SequenceAsShipped},
        {"office: a press on its exit", Click(611, 454, 8000), "screen=700"},
        // A press half a second into the announcement cuts it short (a cut
        // announcement has no introduction after it) and stays queued: the
        // main loop takes it on the office's exit, back before the door.
        {"hub: the advisors' door, a press on the office's exit into the announcement", Click(320, 290, 30000),
         "announced=1|cut=1|introduced=0|screen=700", nullptr, {"\\sysvoice\\sysadv", officeExit}},
        // A key does the same, and reaches the hot keys after.
        {"hub: the advisors' door, C into the announcement, then 1", Click(320, 290, 30000),
         oneHour + "|announced=1|cut=1|introduced=0|screen=701", nullptr,
         {"\\sysvoice\\sysadv", {500, "c"}, {2500, "1"}}},
        {"office: the jump bar's system point", Click(574, 106, 8000), "screen=501"},
        {"System Menu: slot 1 saved from the save page",
         Click(164, 194, 3000) + Click(164, 89, 2000) + Click(200, 274, 500) +
             "type Before quitting\nkey Enter\nwait 500\n" + Click(142, 306, 6000) + Click(611, 454, 3000),
         "screen=501"},
    };
}

[[noreturn]] void KeysChild(const fs::path& fileLog)
{
    // Login as "Ada".
    gameplay::LoadScript(gameplay::kLogin);
    hangguard::Arm(600, gamerun::CHILD_HUNG);
    gameplay::StartUpWith({"/s"});
    Plat_AddPollHook(WatchClockDialog);
    Plat_AddPollHook(WatchFiles);
    Plat_AddPollHook(WatchClip);
    Plat_AddPollHook(WatchIcon);
    PlayOpeningSequence();
    // The start menu's Cabinet Wars: the advisor in his office waits to be
    // clicked, so nothing after his announcement takes the input first.
    RunScript(gameplay::NewWorldClick(2) + Idle(20000));
    GameState.ClockOn = 0;
    GameState.ClockIsRunning = 0;
    gamerun::Row("start").Set("screen", GameState.ScreenCode);
    for (const TRow& row : Rows()) {
        g_clock = TClockWatch{};
        g_note.clear();
        g_files.T = {};
        ReadNewOpens(); // what came before the row is not the row's
        g_files = TFileWatch{fileLog, g_files.Read};
        g_files.T = row.Trigger;
        g_clipCut = -1;
        g_icon = TIconWatch{};
        RunScript(row.Input, row.Before);
        ReadNewOpens();
        gamerun::Row(row.Name)
            .Set("screen", GameState.ScreenCode)
            .Set("questions", g_clock.Questions)
            .Set("answer", g_clock.Answer)
            .Set("speed", GameState.ClockSpeed)
            .Set("on", GameState.ClockOn)
            .Set("running", GameState.ClockIsRunning)
            .Set("box", AIDBOX_AidWindowShown)
            .Set("announced", g_files.Announced)
            .Set("introduced", g_files.Introduced)
            .Set("cut", g_clipCut)
            .Set("icon", IconField())
            .Set(gamerun::ParseFields(g_note));
        // The world waits between rows: no event of its own takes a key.
        GameState.ClockOn = 0;
    }
    // Slot 1 as the save left it, and the game time it holds.
    gamerun::Row("saved").Set("seconds", GameState.GameSeconds).Set("files", SlotFiles(fs::current_path()));
    // Ctrl+Q a second on; the window's quit a second after it would end the
    // loop too, and is told apart by its own flag.
    gameplay::LoadScript("wait 1000\nkey Ctrl+Q\nwait 1000\nquit\n");
    const uint64_t from = Plat_NowMicros();
    RunMainLoop();
    gamerun::Row("Ctrl+Q").Set("after", (Plat_NowMicros() - from) / 1000000).Set("window", Plat_QuitRequested());
    std::fflush(stdout);
    ExitProgram(0);
}

// The game started anew on the same drive loads slot 1.
void LoadChild()
{
    gameplay::StartUpWith({"/s"});
    std::string description;
    const TSlotName named = SlotDescription(1, &description);
    const int16_t rc = LoadAGame(1);
    gamerun::Row("load")
        .Set("rc", rc)
        .Set("seconds", GameState.GameSeconds)
        .Set("named", named == SLOT_NAMED)
        .Set("description", description);
}

class PlayerKeys : public gamerun::InstalledGameTest {};

} // namespace

TEST_F(PlayerKeys, EachKeyAndPressDoesWhatItsScreenSays)
{
    // Ctrl+Q ends the loop, and the game its run as its own exit does.
    const gamerun::TReport rep = game_.Run([&] { KeysChild(game_.FileLog); });
    EXPECT_ROW(rep, "start", "screen=200");
    gamerun::ExpectTable(rep, Rows());
    // The loop ended at the key, a second in, not at the window's quit.
    EXPECT_ROW(rep, "Ctrl+Q", "after=1|window=0");

    // Slot 1 is on the disk as the save left it: every file of the world,
    // the state files (misc, misc2, fallflag, advisors, vrell, queue) among
    // them, and no save left half done (no temporary file, no commit
    // record waiting to be finished).
    const std::string files = rep("saved", "files");
    for (const char* state : {"misc.1:", "misc2.1:", "fallflag.1:", "advisors.1:", "vrell.1:", "queue.1:"})
        EXPECT_NE(files.find(state), std::string::npos) << state << " in " << files;
    EXPECT_EQ(SlotFiles(game_.Dir), files);
    for (const auto& e : fs::directory_iterator(game_.Dir)) {
        const std::string name = e.path().filename().string();
        EXPECT_EQ(name.find('~'), std::string::npos) << name;
        EXPECT_NE(name, "commit.1");
    }
    // ...and the game started anew loads it, named as it was saved.
    const gamerun::TReport load = game_.Run(LoadChild);
    EXPECT_ROW(load, "load", {{"rc", 0}, {"seconds", rep("saved", "seconds")}, {"named", 1},
                              {"description", "Before quitting"}});
}
