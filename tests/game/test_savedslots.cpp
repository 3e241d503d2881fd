// Saved worlds of the real game, with faults on purpose: a save and the
// monthly autosave stopped at every file step, renames that fail, and slots
// damaged file by file. Each slot then loads as the old world or the new one,
// whole, or is refused with the world in play kept. A save through the save
// page with a fault on the way: at the next start the list of saved worlds
// names the world the slot loads.
#include <cmath>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <functional>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <zlib.h>

#include "engine/VEXILGUI.h"
#include "game/SYSTEM1.h"
#include "game/game_play.h"
#include "game/game_run.h"
#include "game/world_setup.h"
#include "platform/dos.h"
#include "platform/plat.h"
#include "shell/cabinet.h"
#include "shell/vrellstate.h"
#include "sim/calendar.h"

namespace {
namespace fs = std::filesystem;

using TImage = std::map<std::string, std::vector<uint8_t>>;

std::vector<uint8_t> Bytes(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// Every file of a slot but its manifest (which names the slot), by stem.
TImage SlotImage(const std::string& ext)
{
    TImage image;
    for (const auto& e : fs::directory_iterator(".")) {
        std::string n = e.path().filename().string();
        size_t dot = n.find('.');
        if (dot == std::string::npos || n.substr(dot + 1) != ext || n.rfind("manifest.", 0) == 0) continue;
        image[n.substr(0, dot)] = Bytes(e.path());
    }
    return image;
}

// Puts a slot back as it was: its files, its manifest, nothing else.
struct TSlotCopy {
    std::string Ext;
    std::map<std::string, std::vector<uint8_t>> Files;
};
TSlotCopy CopySlot(const std::string& ext)
{
    TSlotCopy c{ext, {}};
    for (const auto& e : fs::directory_iterator(".")) {
        std::string n = e.path().filename().string();
        size_t dot = n.find('.');
        if (dot != std::string::npos && n.substr(dot + 1) == ext) c.Files[n] = Bytes(e.path());
    }
    return c;
}
void RestoreSlot(const TSlotCopy& c)
{
    for (const auto& e : fs::directory_iterator(".")) {
        std::string n = e.path().filename().string();
        size_t dot = n.find('.');
        if (dot == std::string::npos) continue;
        std::string ext = n.substr(dot + 1);
        if (ext == c.Ext || ext == c.Ext + "~") fs::remove(e.path());
    }
    for (const auto& [name, bytes] : c.Files) {
        std::ofstream out(name, std::ios::binary);
        out.write((const char*)bytes.data(), (std::streamsize)bytes.size());
    }
}

int g_step = 0, g_killAt = 0;
constexpr int KILLED = 77;
int KillHook(int, const char*)
{
    if (++g_step == g_killAt) _exit(KILLED);
    return 0;
}

// How a child ended, in words: "killed" at the step asked for, "finished".
std::string Ended(const gamerun::TReport& rep)
{
    if (rep.Status == KILLED) return "killed";
    if (rep.Status == 0) return "finished";
    return rep.Signal ? "signal " + std::to_string(rep.Signal) : "status " + std::to_string(rep.Status);
}

// Runs body in a child of the child that the step hook ends at file step
// killAt; how it ended.
template <class F> std::string KilledAt(gamerun::TGame& game, int killAt, F body)
{
    return Ended(game.Run(
        [&] {
            g_step = 0;
            g_killAt = killAt;
            Dos_SetStepHook(KillHook);
            body();
        },
        {gamerun::CHILD_ANY_STATUS, {}}));
}

// The two worlds a stopped save leaves one of: the old one in slot 3, the
// new one saved days later.
struct TWorlds {
    TImage Old, New;
    int32_t OldSeconds = 0, NewSeconds = 0;
};

// The temporary files ("~" in the name) in the game directory, or "none".
std::string LeftBehind()
{
    std::string left;
    for (const auto& e : fs::directory_iterator("."))
        if (e.path().filename().string().find('~') != std::string::npos)
            left += (left.empty() ? "" : " ") + e.path().filename().string();
    return left.empty() ? "none" : left;
}

// The slot after a save stopped at a step, as the row "<what> stopped at
// step <k>": whether it holds one of the two worlds whole (and which, or
// each file's likeness), the temporary files left, and whether it loads as
// the world it holds; given what the save gave (saved, 0), whether it told
// a save of the old world as done. Gives whether it holds the new one.
bool CheckOldOrNew(const std::string& what, int step, int16_t slot, const std::string& ext, const TWorlds& w,
                   int saveGave = -1)
{
    SettleSavedWorlds();
    const TImage now = SlotImage(ext);
    const bool isOld = now == w.Old, isNew = now == w.New;
    std::string holds = isOld ? "old" : isNew ? "new" : "neither:";
    if (!isOld && !isNew)
        for (const auto& [stem, bytes] : now) {
            auto o = w.Old.find(stem), n = w.New.find(stem);
            holds += " " + stem + (o != w.Old.end() && o->second == bytes ? "=old" : "") +
                     (n != w.New.end() && n->second == bytes ? "=new" : "");
        }
    GameState.GameSeconds = -1;
    const int16_t r = LoadAGame(slot);
    const char* loads = r != 0                                                          ? "refused"
                        : GameState.GameSeconds == (isNew ? w.NewSeconds : w.OldSeconds) ? "as it holds"
                                                                                         : "another world";
    gamerun::Row row(what + " stopped at step " + std::to_string(step));
    row.Set("whole", isOld || isNew).Set("holds", holds).Set("left", LeftBehind()).Set("loads", loads);
    if (saveGave >= 0) row.Set("told saved but old", saveGave == 0 && !isNew);
    return isNew;
}

enum TRun { RUN_SAVE, RUN_AUTOSAVE, RUN_RENAMES };

// The child of the stopped saves: the rows "worlds" and "autosave" of its
// set-up, a row for each step (CheckOldOrNew), and one for the run: "a save"
// or "the autosave" (the steps stopped at, and how the save ended at the
// step after the last), "a save with a failed rename" (the renames failed)
// and "an autosave without room".
void StoppedSaves(gamerun::TGame& game, TRun run)
{
    worldsetup::StartGame(game.Dir);
    worldsetup::NewWorld(2024);
    TWorlds w;

    // The old world in slot 3, the new one in slot 4 (saved from its load).
    worldsetup::RunDays(3);
    gamerun::Row worlds("worlds");
    worlds.Set("saved 3", SaveAGame(3));
    const TSlotCopy slot3 = CopySlot("3");
    w.Old = SlotImage("3");
    w.OldSeconds = GameState.GameSeconds;
    worldsetup::RunDays(9);
    worlds.Set("saved 4", SaveAGame(4)).Set("loaded 4", LoadAGame(4)).Set("saved 5", SaveAGame(5));
    w.New = SlotImage("5");
    w.NewSeconds = GameState.GameSeconds;
    worlds.Set("differ", w.New != w.Old);

    // The player's save, stopped at every file step.
    for (int k = 1, news = 0; run == RUN_SAVE; ++k) {
        RestoreSlot(slot3);
        LoadAGame(4);
        const std::string ended = KilledAt(game, k, [] { SaveAGame(3); });
        if (ended != "killed") {
            gamerun::Row("a save").Set("steps", k - 1).Set("new", news).Set("ended", ended);
            break;
        }
        news += CheckOldOrNew("a save", k, 3, "3", w);
    }

    // Renames that fail, one at a time: the save says so or is finished
    // later, never a mix.
    for (int k = 1; run == RUN_RENAMES; ++k) {
        RestoreSlot(slot3);
        LoadAGame(4);
        static int s_renames, s_failAt;
        s_renames = 0;
        s_failAt = k;
        Dos_SetStepHook([](int step, const char*) { return step == DOS_STEP_RENAME && ++s_renames == s_failAt ? 1 : 0; });
        const int16_t r = SaveAGame(3);
        Dos_SetStepHook(nullptr);
        if (s_renames < k) {
            gamerun::Row("a save with a failed rename").Set("renames", k - 1);
            break;
        }
        CheckOldOrNew("a save with a failed rename", k, 3, "3", w, r);
    }

    // The monthly autosave, stopped at every file step: the old autosave is
    // of the world in slot 3, the new one of the world in slot 4.
    RestoreSlot(slot3);
    LoadAGame(3);
    gamerun::Row autosave("autosave");
    autosave.Set("done", AutoSaveWorld());
    const TSlotCopy oldSav = CopySlot("sav");
    const TImage oldSavImage = SlotImage("sav");
    autosave.Set("of slot 3's world", oldSavImage == w.Old);
    for (int k = 1, news = 0; run == RUN_AUTOSAVE; ++k) {
        RestoreSlot(oldSav);
        LoadAGame(4);
        const std::string ended = KilledAt(game, k, [] { AutoSaveWorld(); });
        if (ended != "killed") {
            gamerun::Row("the autosave").Set("steps", k - 1).Set("new", news).Set("ended", ended);
            break;
        }
        news += CheckOldOrNew("the autosave", k, 99, "sav", w);
    }

    // An autosave without room on the disk (the size a save needs cannot be
    // told without slot 0) is refused, the old one kept, and the player told.
    if (run == RUN_RENAMES) {
        RestoreSlot(oldSav);
        fs::rename("misc.0", "misc.0.kept");
        SIM_Transcript.clear();
        const bool done = AutoSaveWorld();
        const bool told =
            SIM_Transcript.find("message: ----WARNING!---- The monthly Auto Save FAILED") != std::string::npos;
        gamerun::Row("an autosave without room")
            .Set("done", done)
            .Set("slot kept", SlotImage("sav") == oldSavImage)
            .Set("told", told)
            .Set("transcript", told ? "" : SIM_Transcript);
        fs::rename("misc.0.kept", "misc.0");
    }
}

// The stopped run's rows: its set-up, and each step's slot one world whole
// that loads as it. Gives the steps stopped at and how many left the new
// world.
std::pair<int, int> ExpectOneWorldAtEachStep(const gamerun::TReport& rep, const std::string& what)
{
    EXPECT_ROW(rep, "worlds", "saved 3=0|saved 4=0|loaded 4=0|saved 5=0|differ=1");
    EXPECT_ROW(rep, "autosave", "done=1|of slot 3's world=1");
    // Every step was tried: the save ran to its end at the step after them.
    EXPECT_ROW(rep, what, "ended=finished");
    if (std::isnan(rep.Number(what, "steps"))) {
        ADD_FAILURE() << "no steps: " << rep(what, "steps");
        return {0, 0};
    }
    const int steps = int(rep.Number(what, "steps"));
    int news = 0;
    for (int k = 1; k <= steps; ++k) {
        const std::string row = what + " stopped at step " + std::to_string(k);
        EXPECT_ROW(rep, row, "whole=1|left=none|loads=as it holds");
        news += rep(row, "holds") == "new";
    }
    EXPECT_ROW(rep, what, {{"new", news}});
    return {steps, news};
}

// A file of the slot changed and the slot's manifest sealed again over it
// (its size and CRC-32, then the manifest's own line), as an edited save or
// one of another build would be: it passes every check of the manifest.
void Reseal(const std::string& ext, const std::string& name, const std::vector<uint8_t>& bytes)
{
    std::ofstream(name, std::ios::binary).write((const char*)bytes.data(), (std::streamsize)bytes.size());
    const std::string manifest = "manifest." + ext;
    std::ifstream in(manifest);
    std::string text, line;
    while (std::getline(in, line)) {
        if (line.rfind("END ", 0) == 0) break;
        if (line.rfind(name + " ", 0) == 0) {
            char own[128];
            std::snprintf(own, sizeof own, "%s %zu %08X", name.c_str(), bytes.size(),
                          (unsigned)crc32(0, bytes.data(), (uInt)bytes.size()));
            line = own;
        }
        text += line + "\n";
    }
    in.close();
    char end[32];
    std::snprintf(end, sizeof end, "END %08X\n", (unsigned)crc32(0, (const Bytef*)text.data(), (uInt)text.size()));
    std::ofstream(manifest, std::ios::binary | std::ios::trunc) << text << end;
}

// What a load may not change when it refuses: the world's files, queue,
// time and transcript, the traitor game and the cabinet.
std::string WorldInPlay()
{
    std::string w = std::to_string(worldsetup::HashWorld());
    w.append((const char*)&VRELL_State, sizeof VRELL_State);
    for (int n = 0; const TVVEvent* e = VRELL_CaseListHead; e = e->Next) w += " case" + std::to_string(n++);
    for (const TAdvisorProfile* p : ADV_Cabinet)
        w += std::string(" ") + (p->LastName ? p->LastName : "-") + "/" + std::to_string(p->Mood);
    return w;
}

class SavedSlots : public gamerun::GameDirTest {};
} // namespace

TEST_F(SavedSlots, ASlotThatDoesNotDecodeIsRefusedAndTheWorldStays)
{
    // A Gambit world saved into slot 2; the world in play then moves on. The
    // slot's cabinet file and its traitor file, each in turn changed so that
    // it does not decode and the slot sealed again over it, and a slot whose
    // cabinet holds a time after its clock: the load page's load refuses the
    // slot and the world in play stays, working files and state; the slot
    // loads again once its file is put back.
    const gamerun::TReport rep = game_.Run([&] {
        worldsetup::StartGame(game_.Dir);
        worldsetup::NewWorld(31, MODE_GAMBIT);
        gamerun::Row("saved").Set("rc", SaveAGame(2));
        const TSlotCopy whole = CopySlot("2");
        const int64_t savedSeconds = GameState.GameSeconds;
        const int32_t savedEvents = VRELL_State.EventsThisPhase;
        GameState.GameSeconds += 3 * 86400;
        VRELL_State.EventsThisPhase += 2;
        ADV_Cabinet[1]->Mood = int8_t(ADV_Cabinet[1]->Mood + 3);
        const struct {
            const char* file;
            size_t at;      // the byte changed
            uint8_t value;  // and its new value
            const char* what;
        } cases[] = {
            // After the active flag and six call buttons (15 bytes each), the
            // first profile's layout mark.
            {"advisors.2", 1 + 6 * 15, 1, "a cabinet whose first profile has another layout"},
            {"vrell.2", 0, 1, "a traitor block of another version"},
        };
        for (const auto& c : cases) {
            RestoreSlot(whole);
            std::vector<uint8_t> bytes = Bytes(c.file);
            gamerun::Row row(c.what);
            row.Set("long enough", bytes.size() > c.at);
            if (bytes.size() <= c.at) continue;
            bytes[c.at] = c.value;
            Reseal("2", c.file, bytes);
            const std::string before = WorldInPlay();
            row.Set("load", LoadWorldFromSlot(2)).Set("world kept", WorldInPlay() == before);
        }
        // A cabinet that decodes but whose advisor intruded a day after the
        // world's clock (its times read against the slot's own clock): refused,
        // and a world in play holding it is not saved either.
        {
            gamerun::Row row("a cabinet's time after the clock");
            TAdvisorProfile* p = ADV_Cabinet[1];
            const uint32_t kept = p->LastIntrusion;
            const int64_t seconds = GameState.GameSeconds;
            p->LastIntrusion = uint32_t(GAME_EPOCH + seconds + 86400);
            row.Set("saved", SaveAGame(5));
            // Saved two days on, then the slot's clock put back to today.
            GameState.GameSeconds = seconds + 2 * 86400;
            row.Set("saved two days on", SaveAGame(5));
            std::vector<uint8_t> misc = Bytes("misc.5");
            const uint32_t today = uint32_t(seconds);
            std::memcpy(&misc[0], &today, sizeof today);
            Reseal("5", "misc.5", misc);
            p->LastIntrusion = kept;
            GameState.GameSeconds = seconds + 3 * 86400;
            const std::string before = WorldInPlay();
            row.Set("load", LoadWorldFromSlot(5)).Set("world kept", WorldInPlay() == before);
        }
        RestoreSlot(whole);
        const int16_t r = LoadWorldFromSlot(2);
        gamerun::Row("put back")
            .Set("load", r)
            .Set("same world", GameState.GameSeconds == savedSeconds && VRELL_State.EventsThisPhase == savedEvents);
    });
    EXPECT_ROW(rep, "saved", "rc=0");
    for (const char* what : {"a cabinet whose first profile has another layout", "a traitor block of another version"})
        EXPECT_ROW(rep, what, "long enough=1|load=4|world kept=1");
    // Not saved (2), then saved with a clock two days on and loaded after
    // it was put back to before the intrusion.
    EXPECT_ROW(rep, "a cabinet's time after the clock", "saved=2|saved two days on=0|load=4|world kept=1");
    EXPECT_ROW(rep, "put back", "load=0|same world=1");
}

TEST_F(SavedSlots, DamagedSlotsAreRefusedAndTheWorldStays)
{
    // Every file of a saved slot (its manifest and description among them)
    // damaged in four ways, one at a time, each as the row "<file> <damage>"
    // (whether the file is the description, what the load gave, the world's
    // time then, and whether the world in play stayed); the row "mended" once
    // the slot is whole again. The description names the world and is no part
    // of it: the world loads without it.
    const gamerun::TReport rep = game_.Run([&] {
        worldsetup::StartGame(game_.Dir);
        worldsetup::NewWorld(77);
        worldsetup::RunDays(5);
        gamerun::Row("saved").Set("rc", SaveAGame(2)).Set("seconds", GameState.GameSeconds);
        const TSlotCopy whole = CopySlot("2");
        worldsetup::RunDays(4);
        int empty = 0;
        for (const auto& [name, bytes] : whole.Files) {
            const bool description = name.rfind("descript.", 0) == 0;
            struct {
                const char* what;
                std::vector<uint8_t> damaged;
                bool missing;
            } damages[] = {
                {"missing", {}, true},
                {"empty", {}, false},
                {"cut", std::vector<uint8_t>(bytes.begin(), bytes.end() - (bytes.empty() ? 0 : 1)), false},
                {"flipped", bytes, false},
            };
            if (!bytes.empty()) damages[3].damaged[bytes.size() / 2] ^= 0x10;
            else ++empty;
            // The queue is also cut at a whole entry, as a half-written one would be.
            std::vector<uint8_t> lessOne(bytes.begin(), bytes.end() - (bytes.size() >= 43 ? 43 : 0));
            auto load = [&](const std::string& row) {
                const int32_t seconds = GameState.GameSeconds;
                const uint64_t world = worldsetup::HashWorld();
                const int16_t r = LoadAGame(2);
                const bool kept = r != 0 && GameState.GameSeconds == seconds && worldsetup::HashWorld() == world;
                gamerun::Row(row)
                    .Set("description", description)
                    .Set("load", r)
                    .Set("seconds", GameState.GameSeconds)
                    .Set("world kept", r == 0 ? "loaded" : kept ? "1" : "0");
            };
            for (auto& d : damages) {
                if (!d.missing && d.damaged == bytes) continue; // an empty file has no cut or flip
                RestoreSlot(whole);
                if (d.missing) fs::remove(name);
                else std::ofstream(name, std::ios::binary).write((const char*)d.damaged.data(),
                                                                 (std::streamsize)d.damaged.size());
                load(name + " " + d.what);
            }
            if (name.rfind("queue.", 0) == 0 && lessOne.size() != bytes.size()) {
                RestoreSlot(whole);
                std::ofstream(name, std::ios::binary).write((const char*)lessOne.data(), (std::streamsize)lessOne.size());
                load(name + " less one entry");
            }
        }
        gamerun::Row("slot").Set("files", whole.Files.size()).Set("empty", empty);
        RestoreSlot(whole);
        gamerun::Row("mended").Set("load", LoadAGame(2));
    });
    ASSERT_ROW(rep, "saved", "rc=0");
    int tried = 0, refused = 0, unnamed = 0;
    for (const gamerun::TReportRow& r : rep.Rows) {
        if (!r.Find("description")) continue;
        ++tried;
        // A load without the description loads the saved world; any other
        // damage is refused (without its manifest nothing proves the slot
        // whole) and the world in play stays.
        if (rep(r.Name, "description") == "1") {
            EXPECT_ROW(rep, r.Name, {{"load", 0}, {"seconds", rep("saved", "seconds")}});
            ++unnamed;
        } else {
            EXPECT_ROW(rep, r.Name, "load=4|world kept=1");
            ++refused;
        }
    }
    // Four damages of each file, three fewer of an empty one, and the queue
    // less one entry.
    EXPECT_EQ(tried, rep.Number("slot", "files") * 4 - 3 * rep.Number("slot", "empty") + 1);
    EXPECT_EQ(unnamed, 4);
    EXPECT_GT(refused, 50);
    EXPECT_ROW(rep, "mended", "load=0");
    std::printf("tried %d refused %d loaded unnamed %d\n", tried, refused, unnamed);
}

// Every step was tried; the later ones leave the new world, the earlier the
// old one; none leaves a mix or a slot that does not load.
TEST_F(SavedSlots, ASaveStoppedAtEveryFileStepLeavesOneWorldWhole)
{
    const gamerun::TReport rep = game_.Run([&] { StoppedSaves(game_, RUN_SAVE); });
    const auto [steps, news] = ExpectOneWorldAtEachStep(rep, "a save");
    EXPECT_GT(steps, 40);
    EXPECT_GT(news, 0);
    EXPECT_LT(news, steps);
    std::printf("save stopped at each of %d file steps (%d left the new world)\n", steps, news);
}

TEST_F(SavedSlots, TheAutosaveStoppedAtEveryFileStepLeavesOneWorldWhole)
{
    const gamerun::TReport rep = game_.Run([&] { StoppedSaves(game_, RUN_AUTOSAVE); });
    const auto [steps, news] = ExpectOneWorldAtEachStep(rep, "the autosave");
    EXPECT_GT(steps, 40);
    EXPECT_GT(news, 0);
    EXPECT_LT(news, steps);
    std::printf("autosave stopped at each of %d file steps (%d left the new world)\n", steps, news);
}

// Each rename failed in turn leaves the slot one world whole that loads as
// it, and a save told done holds the new one; an autosave without room is
// refused, the old one kept, and told.
TEST_F(SavedSlots, FailedRenamesAndAFullDiskLeaveOneWorldWhole)
{
    const gamerun::TReport rep = game_.Run([&] { StoppedSaves(game_, RUN_RENAMES); });
    EXPECT_ROW(rep, "worlds", "saved 3=0|saved 4=0|loaded 4=0|saved 5=0|differ=1");
    EXPECT_ROW(rep, "autosave", "done=1|of slot 3's world=1");
    ASSERT_FALSE(std::isnan(rep.Number("a save with a failed rename", "renames")))
        << rep("a save with a failed rename", "renames");
    const int renames = int(rep.Number("a save with a failed rename", "renames"));
    EXPECT_GT(renames, 14);
    for (int k = 1; k <= renames; ++k)
        EXPECT_ROW(rep, "a save with a failed rename stopped at step " + std::to_string(k),
                   "whole=1|left=none|loads=as it holds|told saved but old=0");
    EXPECT_ROW(rep, "an autosave without room", "done=0|slot kept=1|told=1");
    std::printf("each of %d renames failed in turn\n", renames);
}

namespace {
// ---- the list of saved worlds ----------------------------------------------
// Slot 3 holds the old world as "Old term"; the player saves the new one over
// it as "New term" through the save page, with a fault on the way. The save
// tells the player what became of it, and the load page then names the world
// slot 3 holds; at the next start, the load page and savegame.txt name the
// world that slot 3 loads (or the slot reads "< empty >" and is refused).
// Slot 6 is named in savegame.txt but has no files (the page shows it
// "< empty >"): no save of slot 3 changes its line.

enum TWorld { WORLD_REFUSED, WORLD_OLD, WORLD_NEW };

const char* const kSaved = "SAVE SUCCESSFUL";
const char* const kListNotWritten =
    "The world was saved, but the list of saved worlds could not be written to the hard drive.  It is written "
    "again when VexilVrell next starts; make sure the hard drive has free space.";
const char* const kCompletedAtNextStart =
    "The world was saved, but some of its files could not yet take their places on the hard drive.  The save "
    "will be completed when VexilVrell next starts.";

struct TListCase {
    const char* what;
    int (*fault)(int step, const char* path); // the step hook during the save
    void (*damage)(const fs::path& dir);       // after the save, before the next start
    const char* listed;                        // slot 3 on the load page at the next start
    const char* line;                          // line 3 of savegame.txt then
    TWorld world;                              // what slot 3 then loads
    std::vector<std::string> told;             // the save's messages (none when the game was killed)
    const char* listedThen;                    // slot 3 on the load page right after, the fault still on
};

std::string LineOf(const fs::path& file, int n)
{
    std::ifstream in(file);
    std::string l;
    for (int i = 0; i < n && std::getline(in, l); ++i) {}
    return l;
}
void SetLineOf(const fs::path& file, int n, const std::string& text)
{
    std::vector<std::string> lines;
    std::ifstream in(file);
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    in.close();
    lines.resize(std::max<size_t>(lines.size(), (size_t)n), "< empty >");
    lines[(size_t)n - 1] = text;
    std::ofstream out(file);
    for (const std::string& l : lines) out << l << "\n";
}

bool Is(int step, const char* path, int wantStep, const char* wantPath)
{
    return step == wantStep && strcasecmp(path, wantPath) == 0;
}
void Flip(const fs::path& file)
{
    std::vector<uint8_t> b = Bytes(file);
    if (b.empty()) return;
    b[b.size() / 2] ^= 0x10;
    std::ofstream(file, std::ios::binary).write((const char*)b.data(), (std::streamsize)b.size());
}

const TListCase kListCases[] = {
    {"killed before its commit record",
     [](int step, const char* path) { return Is(step, path, DOS_STEP_RENAME, "commit.3") ? (_exit(KILLED), 0) : 0; },
     nullptr, "Old term", "Old term", WORLD_OLD, {}, nullptr},
    {"killed while its files take their places",
     [](int step, const char* path) { return Is(step, path, DOS_STEP_RENAME, "misc.3") ? (_exit(KILLED), 0) : 0; },
     nullptr, "New term", "New term", WORLD_NEW, {}, nullptr},
    {"killed during the result box, before the list is written",
     [](int step, const char* path) {
         return Is(step, path, DOS_STEP_OPEN_WRITE, "savegame.txt~") ? (_exit(KILLED), 0) : 0;
     },
     nullptr, "New term", "New term", WORLD_NEW, {}, nullptr},
    {"a full disk at the list",
     [](int step, const char* path) { return Is(step, path, DOS_STEP_OPEN_WRITE, "savegame.txt~") ? 1 : 0; },
     nullptr, "New term", "New term", WORLD_NEW, {kSaved, kListNotWritten}, "New term"},
    {"a rename after its commit record that keeps failing",
     [](int step, const char* path) { return Is(step, path, DOS_STEP_RENAME, "misc.3") ? 1 : 0; }, nullptr,
     "New term", "New term", WORLD_NEW, {kCompletedAtNextStart}, "New term"},
    {"its commit record damaged",
     [](int step, const char* path) { return Is(step, path, DOS_STEP_RENAME, "misc.3") ? (_exit(KILLED), 0) : 0; },
     [](const fs::path& dir) { Flip(dir / "commit.3"); }, "New term", "New term", WORLD_NEW, {}, nullptr},
    {"its commit record and the new set's manifest damaged, nothing in place yet",
     [](int step, const char* path) { return Is(step, path, DOS_STEP_RENAME, "descript.3") ? (_exit(KILLED), 0) : 0; },
     [](const fs::path& dir) {
         Flip(dir / "commit.3");
         Flip(dir / "manifest.3~");
     },
     "Old term", "Old term", WORLD_OLD, {}, nullptr},
    {"its manifest lost", nullptr, [](const fs::path& dir) { fs::remove(dir / "manifest.3"); }, "< empty >",
     "New term", WORLD_REFUSED, {kSaved}, "New term"},
    {"as saved before manifests (no manifest, no description)", nullptr,
     [](const fs::path& dir) {
         fs::remove(dir / "manifest.3");
         fs::remove(dir / "descript.3");
     },
     "New term", "New term", WORLD_NEW, {kSaved}, "New term"},
    // A description names the world and is no part of it.
    {"its description damaged", nullptr, [](const fs::path& dir) { Flip(dir / "descript.3"); }, "New term",
     "New term", WORLD_NEW, {kSaved}, "New term"},
    {"its description missing", nullptr, [](const fs::path& dir) { fs::remove(dir / "descript.3"); }, "New term",
     "New term", WORLD_NEW, {kSaved}, "New term"},
    {"its description missing and its line of the list lost", nullptr,
     [](const fs::path& dir) {
         fs::remove(dir / "descript.3");
         SetLineOf(dir / "savegame.txt", 3, "< empty >");
     },
     "damaged description", "damaged description", WORLD_NEW, {kSaved}, "New term"},
};

// Runs body in a child after the game's start-up in the game's folder; the
// child must end with status.
gamerun::TReport RunAfterStartUp(gamerun::TGame& game, const std::function<void()>& body, int status = 0)
{
    return game.Run(
        [&] {
            worldsetup::StartGame(game.Dir);
            body();
        },
        {status, {}});
}

// The save page's action on slot 3 under a description.
void SaveThroughThePage(const char* description)
{
    SaveWorldMenu_CLICK(nullptr);
    SelectedGame = 3;
    std::snprintf(SYSTEM_SlotText, sizeof SYSTEM_SlotText, "%s", description);
    SlotAction_CLICK(nullptr);
}
} // namespace

TEST_F(SavedSlots, TheListNamesTheWorldEachSlotLoadsAfterAFault)
{
    // The two worlds: the old one saved as "Old term" into slot 3, the new
    // one (days later) into slot 4, each with its game time.
    gamerun::TGame base(gamerun::TGame::GameDir, "base");
    ASSERT_TRUE(base.Ready) << base.Why;
    const gamerun::TReport worlds = RunAfterStartUp(base, [] {
        worldsetup::NewWorld(2024);
        worldsetup::RunDays(3);
        SaveThroughThePage("Old term");
        const int32_t old = GameState.GameSeconds;
        worldsetup::RunDays(9);
        gamerun::Row("worlds").Set("old", old).Set("saved later", SaveAGame(4, "Later term")).Set("new",
                                                                                               GameState.GameSeconds);
    });
    ASSERT_ROW(worlds, "worlds", "saved later=0");
    const std::string oldSeconds = worlds("worlds", "old"), newSeconds = worlds("worlds", "new");
    ASSERT_EQ(LineOf(base.Dir / "savegame.txt", 3), "Old term");
    ASSERT_NE(oldSeconds, newSeconds);
    SetLineOf(base.Dir / "savegame.txt", 6, "Lost term");

    for (const TListCase& c : kListCases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(game_.Dir);
        fs::copy(base.Dir, game_.Dir, fs::copy_options::recursive);
        // The new world in play, saved over slot 3 with the fault on the way:
        // what the save told, then slot 3 on the load page, the fault still on.
        const gamerun::TReport saved = RunAfterStartUp(
            game_,
            [fault = c.fault] {
                if (LoadWorldFromSlot(4) != 0) _exit(2);
                GameState.MessageSeconds = 5; // Auto-Pilot: boxes close by themselves
                SIM_Transcript.clear();
                SIM_TranscriptOn = 1;
                Dos_SetStepHook(fault);
                SaveThroughThePage("New term");
                gamerun::Row told("save");
                int n = 0;
                for (size_t at = 0; (at = SIM_Transcript.find("message: ", at)) != std::string::npos;) {
                    const size_t end = SIM_Transcript.find('\n', at);
                    told.Set("message " + std::to_string(++n), SIM_Transcript.substr(at + 9, end - at - 9));
                    at = end;
                }
                told.Set("messages", n);
                LoadWorldMenu_CLICK(nullptr);
                told.Set("listed", GetControlText(&SYSTEM_SlotButtons[2]->Head));
                Dos_SetStepHook(nullptr);
            },
            c.listedThen ? 0 : KILLED);
        if (c.listedThen) {
            gamerun::TFields want = {{"messages", c.told.size()}, {"listed", c.listedThen}};
            for (size_t i = 0; i < c.told.size(); ++i) want.emplace_back("message " + std::to_string(i + 1), c.told[i]);
            EXPECT_ROW(saved, "save", want);
        }
        if (c.damage) c.damage(game_.Dir);

        // The next start: the load page, savegame.txt and the load agree, and
        // nothing of the save is left behind.
        const gamerun::TReport next = RunAfterStartUp(game_, [] {
            gamerun::Row row("next start");
            row.Set("line 3", LineOf("savegame.txt", 3));
            LoadWorldMenu_CLICK(nullptr);
            row.Set("slot 3", GetControlText(&SYSTEM_SlotButtons[2]->Head))
                .Set("line 6", LineOf("savegame.txt", 6))
                .Set("slot 6", GetControlText(&SYSTEM_SlotButtons[5]->Head));
            GameState.GameSeconds = -1;
            row.Set("load", LoadWorldFromSlot(3)).Set("seconds", GameState.GameSeconds);
            row.Set("left", LeftBehind());
        });
        EXPECT_ROW(next, "next start",
                   {{"line 3", c.line},
                    {"slot 3", c.listed},
                    {"line 6", "Lost term"},
                    {"slot 6", "< empty >"},
                    {"load", c.world == WORLD_REFUSED ? 4 : 0},
                    {"seconds", c.world == WORLD_REFUSED ? "-1" : c.world == WORLD_OLD ? oldSeconds : newSeconds},
                    {"left", "none"}});
    }
}

// The save page's two messages that wait for the player (a save whose files
// wait for the next start, a list of saved worlds that could not be
// written), each closed by the player's first click: the save's action
// returns at that click, not at a later one.
TEST_F(SavedSlots, TheSavePagesMessagesTakeTheFirstClick)
{
    const struct {
        const char* what;
        int (*fault)(int step, const char* path);
        int firstClickMs; // after the three seconds of "SAVE SUCCESSFUL" where it is shown
    } cases[] = {
        {"the files wait for the next start",
         [](int step, const char* path) { return Is(step, path, DOS_STEP_RENAME, "misc.3") ? 1 : 0; }, 1000},
        {"the list could not be written",
         [](int step, const char* path) { return Is(step, path, DOS_STEP_OPEN_WRITE, "savegame.txt~") ? 1 : 0; },
         5000},
    };
    // Both saves in the one folder, one after the other.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const gamerun::TReport rep = RunAfterStartUp(game_, [fault = c.fault, first = c.firstClickMs] {
            worldsetup::NewWorld(2024);
            GameState.MessageSeconds = 32767; // boxes wait for the player
            // Slot 3 of the save page under a name, its window open; the
            // action button clicked at once, then the player's first click,
            // then two more 20 seconds apart.
            SaveWorldMenu_CLICK(nullptr);
            SetControlText(&SYSTEM_SlotButtons[2]->Head, "New term", 301, 40);
            const std::string click = gameplay::Click(320, 240);
            gameplay::LoadScript(gameplay::Wait(300) + gameplay::Click(142, 306, 0, {200, 100}) +
                                 gameplay::Wait(first - 400) + click + gameplay::Wait(19600) + click +
                                 gameplay::Wait(19600) + click);
            Dos_SetStepHook(fault);
            const uint64_t start = Plat_NowMicros();
            SlotButton_CLICK(&SYSTEM_SlotButtons[2]->Head);
            Dos_SetStepHook(nullptr);
            gamerun::Row("action").Set("ms", int64_t((Plat_NowMicros() - start) / 1000) - 500);
        });
        const double ms = rep.Number("action", "ms");
        EXPECT_GE(ms, c.firstClickMs);
        EXPECT_LT(ms, c.firstClickMs + 20000) << "the first click was not taken";
    }
}

// The system sector's load page and the autosave button, on a real game:
// a load on the system's load page loads and stays on the page, with each
// region's peace level rounded from its record (trunc(value + 0.5)); a slot
// described "< empty >" is not loaded, whatever files it has; the autosave
// button loads slot 99 and tells it as loaded.
TEST_F(SavedSlots, TheSystemLoadPageAndTheAutosaveButtonLoadAsTheirPagesSay)
{
    const gamerun::TReport rep = RunAfterStartUp(game_, [] {
        worldsetup::NewWorld(2024);
        // Regions 0 and 1 at peace levels 2.5 and 3.49: rounded 3 and 3.
        const float levels[2] = {2.5f, 3.49f};
        for (int16_t r = 0; r < 2; ++r) {
            uint8_t rec[REGION_REC_BYTES];
            TRegionRecord rr;
            ReadDataRecord(REGION_FILE, rec, r);
            DecodeRegionRecord(rec, &rr);
            rr.RegionPeaceLevel = levels[r];
            EncodeRegionRecord(&rr, rec);
            WriteDataRecord(REGION_FILE, rec, r);
        }
        const int32_t saved = GameState.GameSeconds;
        gamerun::Row("saved").Set("slot 4", SaveAGame(4, "Fourth")).Set("autosave", SaveAGame(AUTOSAVE_SLOT));
        auto loadOnPage = [&](const char* description) {
            LoadWorldMenu_CLICK(nullptr);
            SelectedGame = 4;
            std::snprintf(SYSTEM_SlotText, sizeof SYSTEM_SlotText, "%s", description);
            RegionPeaceLevels[0] = RegionPeaceLevels[1] = 0;
            GameState.GameSeconds = saved + 3 * 86400;
            SlotAction_CLICK(nullptr);
        };
        loadOnPage("Fourth");
        gamerun::Row("load page")
            .Set("loaded", GameState.GameSeconds == saved)
            .Set("screen", GameState.ScreenCode)
            .Set("peace 0", RegionPeaceLevels[0])
            .Set("peace 1", RegionPeaceLevels[1]);
        loadOnPage("< empty >");
        gamerun::Row("load page, a slot described < empty >").Set("loaded", GameState.GameSeconds != saved + 3 * 86400);
        SYSTEM_LastLoadOK = 0;
        GameState.ScreenCode = SCREEN_SYSTEM_MENU;
        GameState.GameSeconds = saved + 5 * 86400;
        AutoSave_CLICK(nullptr);
        gamerun::Row("autosave button").Set("loaded", GameState.GameSeconds == saved).Set("told", SYSTEM_LastLoadOK);
    });
    EXPECT_ROW(rep, "saved", "slot 4=0|autosave=0");
    EXPECT_ROW(rep, "load page", {{"loaded", 1}, {"screen", int(SCREEN_LOAD_WORLD)}, {"peace 0", 3}, {"peace 1", 3}});
    EXPECT_ROW(rep, "load page, a slot described < empty >", "loaded=0");
    EXPECT_ROW(rep, "autosave button", "loaded=1|told=1");
}
