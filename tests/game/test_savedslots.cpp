// Saved worlds of the real game, with faults on purpose: a save and the
// monthly autosave stopped at every file step, renames that fail, and slots
// damaged file by file. Each slot then loads as the old world or the new one,
// whole, or is refused with the world in play kept. A save through the save
// page with a fault on the way: at the next start the list of saved worlds
// names the world the slot loads.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include <gtest/gtest.h>
#include <zlib.h>

#include "engine/VEXILGUI.h"
#include "game/SYSTEM1.h"
#include "game/world_run.h"
#include "platform/dos.h"
#include "platform/headless.h"
#include "platform/plat.h"
#include "shell/cabinet.h"
#include "shell/vrellstate.h"
#include "sim/calendar.h"

namespace {
namespace fs = std::filesystem;

fs::path GameDir() { return fs::read_symlink("/proc/self/exe").parent_path().parent_path() / "gamedir"; }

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

// Runs body in a child that the step hook ends at file step killAt. Gives
// true when the child was ended there, false when body ran to its end first.
template <class F> bool RunKilledAt(int killAt, F body, std::ostream& report)
{
    std::fflush(nullptr);
    pid_t pid = fork();
    if (pid == 0) {
        g_step = 0;
        g_killAt = killAt;
        Dos_SetStepHook(KillHook);
        body();
        _exit(0);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || (WEXITSTATUS(status) != 0 && WEXITSTATUS(status) != KILLED))
        report << "step " << killAt << ": the child ended with status " << status << "\n";
    return WIFEXITED(status) && WEXITSTATUS(status) == KILLED;
}

// The slot holds one of the two worlds whole and loads as it.
void CheckOldOrNew(const char* what, int step, int16_t slot, const std::string& ext, const TImage& oldImage,
                   int32_t oldSeconds, const TImage& newImage, int32_t newSeconds, std::ostream& report, int* news)
{
    SettleSavedWorlds();
    TImage now = SlotImage(ext);
    const bool isOld = now == oldImage, isNew = now == newImage;
    if (!isOld && !isNew) {
        report << what << " stopped at step " << step << ": the slot is neither world:";
        for (const auto& [stem, bytes] : now) {
            auto o = oldImage.find(stem), n = newImage.find(stem);
            report << " " << stem << (o != oldImage.end() && o->second == bytes ? "=old" : "")
                   << (n != newImage.end() && n->second == bytes ? "=new" : "");
        }
        report << "\n";
    }
    if (isNew) ++*news;
    for (const auto& e : fs::directory_iterator("."))
        if (e.path().filename().string().find('~') != std::string::npos)
            report << what << " stopped at step " << step << ": left " << e.path().filename() << "\n";
    GameState.GameSeconds = -1;
    if (LoadAGame(slot) != 0) report << what << " stopped at step " << step << ": the slot does not load\n";
    else if (GameState.GameSeconds != (isNew ? newSeconds : oldSeconds))
        report << what << " stopped at step " << step << ": loaded the wrong world\n";
}

struct TFigures {
    int saveSteps = 0, saveNew = 0, autosaveSteps = 0, autosaveNew = 0, renameSteps = 0;
};

enum TRun { RUN_SAVE, RUN_AUTOSAVE, RUN_RENAMES };

[[noreturn]] void RunStoppedSaves(TRun run, const fs::path& dir, const fs::path& reportFile,
                                  const fs::path& figuresFile)
{
    worldrun::StartGame(dir);
    worldrun::NewWorld(2024);
    std::ostringstream report;
    TFigures fig;

    // The old world in slot 3, the new one in slot 4 (saved from its load).
    worldrun::RunDays(3);
    if (SaveAGame(3) != 0) report << "the first save failed\n";
    const TSlotCopy slot3 = CopySlot("3");
    const TImage oldImage = SlotImage("3");
    const int32_t oldSeconds = GameState.GameSeconds;
    worldrun::RunDays(9);
    if (SaveAGame(4) != 0 || LoadAGame(4) != 0 || SaveAGame(5) != 0) report << "the second save failed\n";
    const TImage newImage = SlotImage("5");
    const int32_t newSeconds = GameState.GameSeconds;
    if (newImage == oldImage) report << "the two worlds are the same\n";

    // The player's save, stopped at every file step.
    for (int k = 1; run == RUN_SAVE; ++k) {
        RestoreSlot(slot3);
        LoadAGame(4);
        if (!RunKilledAt(k, [] { SaveAGame(3); }, report)) {
            fig.saveSteps = k - 1;
            break;
        }
        CheckOldOrNew("a save", k, 3, "3", oldImage, oldSeconds, newImage, newSeconds, report, &fig.saveNew);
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
        int16_t r = SaveAGame(3);
        Dos_SetStepHook(nullptr);
        if (s_renames < k) {
            fig.renameSteps = k - 1;
            break;
        }
        int news = 0;
        CheckOldOrNew("a save with a failed rename", k, 3, "3", oldImage, oldSeconds, newImage, newSeconds, report,
                      &news);
        if (r == 0 && !news) report << "rename " << k << " failed and the save said it succeeded\n";
    }

    // The monthly autosave, stopped at every file step: the old autosave is
    // of the world in slot 3, the new one of the world in slot 4.
    RestoreSlot(slot3);
    LoadAGame(3);
    if (!AutoSaveWorld()) report << "the first autosave failed\n";
    const TSlotCopy oldSav = CopySlot("sav");
    const TImage oldSavImage = SlotImage("sav");
    if (oldSavImage != oldImage) report << "the autosave is not the world saved in slot 3\n";
    for (int k = 1; run == RUN_AUTOSAVE; ++k) {
        RestoreSlot(oldSav);
        LoadAGame(4);
        if (!RunKilledAt(k, [] { AutoSaveWorld(); }, report)) {
            fig.autosaveSteps = k - 1;
            break;
        }
        CheckOldOrNew("the autosave", k, 99, "sav", oldImage, oldSeconds, newImage, newSeconds, report,
                      &fig.autosaveNew);
    }

    // An autosave without room on the disk (the size a save needs cannot be
    // told without slot 0) is refused, the old one kept, and the player told.
    if (run == RUN_RENAMES) {
        RestoreSlot(oldSav);
        fs::rename("misc.0", "misc.0.kept");
        SIM_Transcript.clear();
        if (AutoSaveWorld()) report << "an autosave without room succeeded\n";
        if (SlotImage("sav") != oldSavImage) report << "a refused autosave changed the slot\n";
        if (SIM_Transcript.find("message: ----WARNING!---- The monthly Auto Save FAILED") == std::string::npos)
            report << "a refused autosave was not told: " << SIM_Transcript << "\n";
        fs::rename("misc.0.kept", "misc.0");
    }

    std::ofstream(reportFile) << report.str();
    std::ofstream(figuresFile) << fig.saveSteps << " " << fig.saveNew << " " << fig.autosaveSteps << " "
                               << fig.autosaveNew << " " << fig.renameSteps << "\n";
    std::fflush(nullptr);
    _exit(report.str().empty() ? 0 : 1);
}

// Every file of a saved slot (its manifest and description among them)
// damaged in four ways, one at a time: each load is refused with the world
// in play kept, and the slot loads again once mended. The description names
// the world and is no part of it: the world loads without it.
[[noreturn]] void RunDamagedSlots(const fs::path& dir, const fs::path& reportFile)
{
    worldrun::StartGame(dir);
    worldrun::NewWorld(77);
    std::ostringstream report;
    worldrun::RunDays(5);
    if (SaveAGame(2) != 0) report << "the save failed\n";
    const int64_t savedSeconds = GameState.GameSeconds;
    const TSlotCopy whole = CopySlot("2");
    worldrun::RunDays(4);
    int refused = 0, tried = 0, empty = 0, unnamed = 0;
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
        for (auto& d : damages) {
            if (!d.missing && d.damaged == bytes) continue; // an empty file has no cut or flip
            RestoreSlot(whole);
            if (d.missing) fs::remove(name);
            else std::ofstream(name, std::ios::binary).write((const char*)d.damaged.data(),
                                                             (std::streamsize)d.damaged.size());
            ++tried;
            const int32_t seconds = GameState.GameSeconds;
            const uint64_t world = worldrun::HashWorld();
            int16_t r = LoadAGame(2);
            if (description && r == 0 && GameState.GameSeconds == savedSeconds) ++unnamed;
            else if (!description && r == 4) ++refused;
            else report << name << " " << d.what << ": LoadAGame gave " << r << "\n";
            if (r != 0 && (GameState.GameSeconds != seconds || worldrun::HashWorld() != world))
                report << name << " " << d.what << ": the world in play changed\n";
        }
        if (name.rfind("queue.", 0) == 0 && lessOne.size() != bytes.size()) {
            RestoreSlot(whole);
            std::ofstream(name, std::ios::binary).write((const char*)lessOne.data(), (std::streamsize)lessOne.size());
            ++tried;
            if (LoadAGame(2) == 4) ++refused;
            else report << name << " less one entry: loaded\n";
        }
    }
    RestoreSlot(whole);
    if (LoadAGame(2) != 0) report << "the mended slot does not load\n";
    // Four damages of each file, three fewer of an empty one, and the queue
    // less one entry; none loads (without its manifest, nothing proves the
    // slot whole) but those of the description.
    if (tried != (int)whole.Files.size() * 4 - 3 * empty + 1 || unnamed != 4 || refused + unnamed != tried)
        report << "tried " << tried << " loads of " << whole.Files.size() << " files (" << empty << " empty)\n";
    std::ofstream(reportFile) << report.str() << "tried " << tried << " refused " << refused << " loaded unnamed "
                              << unnamed << "\n";
    std::fflush(nullptr);
    _exit(0);
}
} // namespace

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
    std::string w = std::to_string(worldrun::HashWorld());
    w.append((const char*)&VRELL_State, sizeof VRELL_State);
    for (int n = 0; const TVVEvent* e = VRELL_CaseListHead; e = e->Next) w += " case" + std::to_string(n++);
    for (const TAdvisorProfile* p : ADV_Cabinet)
        w += std::string(" ") + (p->LastName ? p->LastName : "-") + "/" + std::to_string(p->Mood);
    return w;
}

// A Gambit world saved into slot 2; the world in play then moves on. The
// slot's cabinet file and its traitor file, each in turn changed so that
// it does not decode and the slot sealed again over it, and a slot whose
// cabinet holds a time after its clock: the load page's load refuses the
// slot and the world in play stays, working files and state; the slot
// loads again once its file is put back.
[[noreturn]] void RunUndecodableSlots(const fs::path& dir, const fs::path& reportFile)
{
    worldrun::StartGame(dir);
    worldrun::NewWorld(31, MODE_GAMBIT);
    std::ostringstream report;
    if (SaveAGame(2) != 0) report << "the save failed\n";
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
        if (bytes.size() <= c.at) {
            report << c.what << ": the file is too short\n";
            continue;
        }
        bytes[c.at] = c.value;
        Reseal("2", c.file, bytes);
        const std::string before = WorldInPlay();
        const int16_t r = LoadWorldFromSlot(2);
        if (r != 4) report << c.what << ": the load gave " << r << "\n";
        if (WorldInPlay() != before) report << c.what << ": the world in play changed\n";
    }
    // A cabinet that decodes but whose advisor intruded a day after the
    // world's clock (its times read against the slot's own clock): refused,
    // and a world in play holding it is not saved either.
    {
        TAdvisorProfile* p = ADV_Cabinet[1];
        const uint32_t kept = p->LastIntrusion;
        const int64_t seconds = GameState.GameSeconds;
        p->LastIntrusion = uint32_t(GAME_EPOCH + seconds + 86400);
        if (SaveAGame(5) != 2) report << "a cabinet's time after the clock was saved\n";
        // Saved two days on, then the slot's clock put back to today.
        GameState.GameSeconds = seconds + 2 * 86400;
        if (SaveAGame(5) != 0) report << "the save two days on failed\n";
        std::vector<uint8_t> misc = Bytes("misc.5");
        const uint32_t today = uint32_t(seconds);
        std::memcpy(&misc[0], &today, sizeof today);
        Reseal("5", "misc.5", misc);
        p->LastIntrusion = kept;
        GameState.GameSeconds = seconds + 3 * 86400;
        const std::string before = WorldInPlay();
        if (LoadWorldFromSlot(5) != 4) report << "a cabinet's time after the clock was loaded\n";
        if (WorldInPlay() != before) report << "a cabinet's time after the clock changed the world in play\n";
    }
    RestoreSlot(whole);
    if (LoadWorldFromSlot(2) != 0) report << "the slot put back does not load\n";
    else if (GameState.GameSeconds != savedSeconds || VRELL_State.EventsThisPhase != savedEvents)
        report << "the slot put back loaded another world\n";
    std::ofstream(reportFile) << report.str();
    std::fflush(nullptr);
    _exit(0);
}

TEST(SavedSlots, ASlotThatDoesNotDecodeIsRefusedAndTheWorldStays)
{
    if (!worldrun::HasGameDir(GameDir())) GTEST_SKIP() << "no game directory built";
    fs::path dir = worldrun::CopyGameDir(GameDir(), "undecodable");
    fs::path report = dir.string() + ".report";
    fs::path old = fs::current_path();
    EXPECT_EXIT(RunUndecodableSlots(dir, report), ::testing::ExitedWithCode(0), "");
    fs::current_path(old);
    std::ifstream in(report);
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(in)), {}), "");
    EXPECT_TRUE(fs::exists(report)) << "the child ended before its report";
    fs::remove(report);
    fs::remove_all(dir);
}

TEST(SavedSlots, DamagedSlotsAreRefusedAndTheWorldStays)
{
    if (!worldrun::HasGameDir(GameDir())) GTEST_SKIP() << "no game directory built";
    fs::path dir = worldrun::CopyGameDir(GameDir(), "damaged");
    fs::path report = dir.string() + ".report";
    fs::path old = fs::current_path();
    EXPECT_EXIT(RunDamagedSlots(dir, report), ::testing::ExitedWithCode(0), "");
    fs::current_path(old);
    std::ifstream in(report);
    std::string text((std::istreambuf_iterator<char>(in)), {});
    ASSERT_EQ(text.rfind("tried ", 0), 0u) << text;
    int tried = 0, refused = 0;
    std::sscanf(text.c_str(), "tried %d refused %d", &tried, &refused);
    EXPECT_GT(refused, 50);
    std::printf("%s", text.c_str());
    fs::remove(report);
    fs::remove_all(dir);
}

namespace {
// Runs one kind of stopped saves in a child and gives its figures.
TFigures StoppedSaves(TRun run, const char* tag)
{
    TFigures fig;
    fs::path dir = worldrun::CopyGameDir(GameDir(), tag);
    fs::path report = dir.string() + ".report", figures = dir.string() + ".figures";
    fs::path old = fs::current_path();
    EXPECT_EXIT(RunStoppedSaves(run, dir, report, figures), ::testing::ExitedWithCode(0), "");
    fs::current_path(old);
    std::ifstream in(report);
    std::string text((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(text, "");
    std::ifstream(figures) >> fig.saveSteps >> fig.saveNew >> fig.autosaveSteps >> fig.autosaveNew >> fig.renameSteps;
    fs::remove(report);
    fs::remove(figures);
    fs::remove_all(dir);
    return fig;
}
} // namespace

// Every step was tried; the later ones leave the new world, the earlier the
// old one; none leaves a mix or a slot that does not load.
TEST(SavedSlots, ASaveStoppedAtEveryFileStepLeavesOneWorldWhole)
{
    if (!worldrun::HasGameDir(GameDir())) GTEST_SKIP() << "no game directory built";
    TFigures fig = StoppedSaves(RUN_SAVE, "stopsave");
    EXPECT_GT(fig.saveSteps, 40);
    EXPECT_GT(fig.saveNew, 0);
    EXPECT_LT(fig.saveNew, fig.saveSteps);
    std::printf("save stopped at each of %d file steps (%d left the new world)\n", fig.saveSteps, fig.saveNew);
}

TEST(SavedSlots, TheAutosaveStoppedAtEveryFileStepLeavesOneWorldWhole)
{
    if (!worldrun::HasGameDir(GameDir())) GTEST_SKIP() << "no game directory built";
    TFigures fig = StoppedSaves(RUN_AUTOSAVE, "stopauto");
    EXPECT_GT(fig.autosaveSteps, 40);
    EXPECT_GT(fig.autosaveNew, 0);
    EXPECT_LT(fig.autosaveNew, fig.autosaveSteps);
    std::printf("autosave stopped at each of %d file steps (%d left the new world)\n", fig.autosaveSteps,
                fig.autosaveNew);
}

TEST(SavedSlots, FailedRenamesAndAFullDiskLeaveOneWorldWhole)
{
    if (!worldrun::HasGameDir(GameDir())) GTEST_SKIP() << "no game directory built";
    TFigures fig = StoppedSaves(RUN_RENAMES, "renames");
    EXPECT_GT(fig.renameSteps, 14);
    std::printf("each of %d renames failed in turn\n", fig.renameSteps);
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


// Runs body in a child on dir after the game's start-up there; gives its
// exit status (KILLED when a step hook ended it).
template <class F> int AfterStartUp(const fs::path& dir, F body)
{
    std::fflush(nullptr);
    pid_t pid = fork();
    if (pid == 0) {
        worldrun::StartGame(dir);
        body();
        std::fflush(nullptr);
        _exit(0);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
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

TEST(SavedSlots, TheListNamesTheWorldEachSlotLoadsAfterAFault)
{
    if (!worldrun::HasGameDir(GameDir())) GTEST_SKIP() << "no game directory built";
    // The two worlds: the old one saved as "Old term" into slot 3, the new
    // one (days later) into slot 4, each with its game time.
    const fs::path base = worldrun::CopyGameDir(GameDir(), "listbase");
    const fs::path seconds = base.string() + ".seconds";
    ASSERT_EQ(AfterStartUp(base,
                           [&] {
                               worldrun::NewWorld(2024);
                               worldrun::RunDays(3);
                               SaveThroughThePage("Old term");
                               const int64_t old = GameState.GameSeconds;
                               worldrun::RunDays(9);
                               if (SaveAGame(4, "Later term") != 0) _exit(2);
                               std::ofstream(seconds) << old << " " << GameState.GameSeconds << "\n";
                           }),
              0);
    int64_t oldSeconds = -1, newSeconds = -1;
    std::ifstream(seconds) >> oldSeconds >> newSeconds;
    ASSERT_EQ(LineOf(base / "savegame.txt", 3), "Old term");
    ASSERT_NE(oldSeconds, newSeconds);
    SetLineOf(base / "savegame.txt", 6, "Lost term");

    for (const TListCase& c : kListCases) {
        SCOPED_TRACE(c.what);
        const fs::path dir = base.string() + "_case";
        fs::remove_all(dir);
        fs::copy(base, dir, fs::copy_options::recursive);
        const fs::path told = dir.string() + ".told";
        fs::remove(told);
        // The new world in play, saved over slot 3 with the fault on the way:
        // what the save told, then slot 3 on the load page, the fault still on.
        const int saved = AfterStartUp(dir, [&] {
            if (LoadWorldFromSlot(4) != 0) _exit(2);
            GameState.MessageSeconds = 5; // Auto-Pilot: boxes close by themselves
            SIM_Transcript.clear();
            SIM_TranscriptOn = 1;
            Dos_SetStepHook(c.fault);
            SaveThroughThePage("New term");
            std::ofstream out(told);
            for (size_t at = 0; (at = SIM_Transcript.find("message: ", at)) != std::string::npos;) {
                const size_t end = SIM_Transcript.find('\n', at);
                out << SIM_Transcript.substr(at + 9, end - at - 9) << "\n";
                at = end;
            }
            LoadWorldMenu_CLICK(nullptr);
            out << "listed " << GetControlText(&SYSTEM_SlotButtons[2]->Head) << "\n";
            Dos_SetStepHook(nullptr);
        });
        EXPECT_EQ(saved, c.listedThen ? 0 : KILLED);
        if (c.listedThen) {
            std::ifstream in(told);
            std::vector<std::string> messages;
            std::string l, listedThen;
            while (std::getline(in, l))
                if (l.rfind("listed ", 0) == 0) listedThen = l.substr(7);
                else messages.push_back(l);
            EXPECT_EQ(messages, c.told);
            EXPECT_EQ(listedThen, c.listedThen);
        }
        if (c.damage) c.damage(dir);

        // The next start: the load page, savegame.txt and the load agree.
        const fs::path seen = dir.string() + ".seen";
        EXPECT_EQ(AfterStartUp(dir,
                               [&] {
                                   std::ofstream out(seen);
                                   out << LineOf("savegame.txt", 3) << "\n";
                                   LoadWorldMenu_CLICK(nullptr);
                                   out << GetControlText(&SYSTEM_SlotButtons[2]->Head) << "\n";
                                   out << LineOf("savegame.txt", 6) << " / "
                                       << GetControlText(&SYSTEM_SlotButtons[5]->Head) << "\n";
                                   GameState.GameSeconds = -1;
                                   out << LoadWorldFromSlot(3) << " " << GameState.GameSeconds << "\n";
                                   // Nothing of the save is left behind.
                                   for (const auto& e : fs::directory_iterator("."))
                                       if (e.path().filename().string().find('~') != std::string::npos)
                                           out << "left " << e.path().filename().string() << "\n";
                               }),
                  0);
        std::ifstream in(seen);
        std::string line, listed, other, loaded, rest;
        std::getline(in, line);
        std::getline(in, listed);
        std::getline(in, other);
        std::getline(in, loaded);
        std::getline(in, rest, '\0');
        EXPECT_EQ(line, c.line);
        EXPECT_EQ(listed, c.listed);
        EXPECT_EQ(other, "Lost term / < empty >");
        const std::string want = c.world == WORLD_REFUSED ? "4 -1"
                                 : "0 " + std::to_string(c.world == WORLD_OLD ? oldSeconds : newSeconds);
        EXPECT_EQ(loaded, want);
        EXPECT_EQ(rest, "");
        fs::remove(seen);
        fs::remove(told);
        fs::remove_all(dir);
    }
    fs::remove(seconds);
    fs::remove_all(base);
}

// The save page's two messages that wait for the player (a save whose files
// wait for the next start, a list of saved worlds that could not be
// written), each closed by the player's first click: the save's action
// returns at that click, not at a later one.
TEST(SavedSlots, TheSavePagesMessagesTakeTheFirstClick)
{
    if (!worldrun::HasGameDir(GameDir())) GTEST_SKIP() << "no game directory built";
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
    const fs::path dir = worldrun::CopyGameDir(GameDir(), "firstclick");
    const fs::path out = dir.string() + ".ms";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove(out);
        static int (*s_fault)(int, const char*);
        static int s_first;
        s_fault = c.fault;
        s_first = c.firstClickMs;
        ASSERT_EQ(AfterStartUp(dir,
                               [&] {
                                   worldrun::NewWorld(2024);
                                   GameState.MessageSeconds = 32767; // boxes wait for the player
                                   // Slot 3 of the save page under a name, its window open; the
                                   // action button clicked at once, then the player's first
                                   // click, then two more 20 seconds apart.
                                   SaveWorldMenu_CLICK(nullptr);
                                   SetControlText(&SYSTEM_SlotButtons[2]->Head, "New term", 301, 40);
                                   std::string script = "wait 300\nmove 142 306\nwait 200\npress\nwait 100\nrelease\n";
                                   const std::string click = "move 320 240\nwait 300\npress\nwait 100\nrelease\n";
                                   script += "wait " + std::to_string(s_first - 400) + "\n" + click;
                                   script += "wait 19600\n" + click + "wait 19600\n" + click;
                                   if (Headless_SetScript(script.c_str()) != 0) _exit(3);
                                   Dos_SetStepHook(s_fault);
                                   const uint64_t start = Plat_NowMicros();
                                   SlotButton_CLICK(&SYSTEM_SlotButtons[2]->Head);
                                   Dos_SetStepHook(nullptr);
                                   std::ofstream(out) << (Plat_NowMicros() - start) / 1000 - 500 << "\n";
                               }),
                  0);
        int64_t ms = -1;
        std::ifstream(out) >> ms;
        EXPECT_GE(ms, c.firstClickMs);
        EXPECT_LT(ms, c.firstClickMs + 20000) << "the first click was not taken";
    }
    fs::remove(out);
    fs::remove_all(dir);
}

// The system sector's load page and the autosave button, on a real game:
// a load on the system's load page loads and stays on the page, with each
// region's peace level rounded from its record (trunc(value + 0.5)); a slot
// described "< empty >" is not loaded, whatever files it has; the autosave
// button loads slot 99 and tells it as loaded.
TEST(SavedSlots, TheSystemLoadPageAndTheAutosaveButtonLoadAsTheirPagesSay)
{
    if (!worldrun::HasGameDir(GameDir())) GTEST_SKIP() << "no game directory built";
    const fs::path dir = worldrun::CopyGameDir(GameDir(), "systemload");
    const fs::path out = dir.string() + ".report";
    static std::string s_out;
    s_out = out.string();
    ASSERT_EQ(AfterStartUp(dir,
                           [] {
                               std::ostringstream report;
                               worldrun::NewWorld(2024);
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
                               if (SaveAGame(4, "Fourth") != 0) report << "slot 4 not saved\n";
                               if (SaveAGame(AUTOSAVE_SLOT) != 0) report << "autosave not saved\n";
                               auto loadOnPage = [&](const char* description) {
                                   LoadWorldMenu_CLICK(nullptr);
                                   SelectedGame = 4;
                                   std::snprintf(SYSTEM_SlotText, sizeof SYSTEM_SlotText, "%s", description);
                                   RegionPeaceLevels[0] = RegionPeaceLevels[1] = 0;
                                   GameState.GameSeconds = saved + 3 * 86400;
                                   SlotAction_CLICK(nullptr);
                               };
                               loadOnPage("Fourth");
                               if (GameState.GameSeconds != saved) report << "the load page did not load\n";
                               if (GameState.ScreenCode != SCREEN_LOAD_WORLD)
                                   report << "the load page was left for " << GameState.ScreenCode << "\n";
                               if (RegionPeaceLevels[0] != 3 || RegionPeaceLevels[1] != 3)
                                   report << "peace levels " << RegionPeaceLevels[0] << " " << RegionPeaceLevels[1]
                                          << ", not 3 3\n";
                               loadOnPage("< empty >");
                               if (GameState.GameSeconds != saved + 3 * 86400)
                                   report << "a slot described \"< empty >\" was loaded\n";
                               SYSTEM_LastLoadOK = 0;
                               GameState.ScreenCode = SCREEN_SYSTEM_MENU;
                               GameState.GameSeconds = saved + 5 * 86400;
                               AutoSave_CLICK(nullptr);
                               if (GameState.GameSeconds != saved) report << "the autosave did not load\n";
                               if (SYSTEM_LastLoadOK != 1) report << "the autosave's load is not told as loaded\n";
                               std::ofstream(s_out) << report.str();
                           }),
              0);
    std::ifstream in(out);
    std::stringstream got;
    got << in.rdbuf();
    EXPECT_EQ(got.str(), "");
    EXPECT_TRUE(fs::exists(out)) << "the child did not finish";
    fs::remove(out);
    fs::remove_all(dir);
}
