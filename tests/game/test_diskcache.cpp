// The disk cache of the player's machine around the game's run: write
// caching on the game's drive is switched off while the game runs (read
// caching too with /$) and given back at the game's end, with the files the
// game's own CD cache took. The drive's status byte: bit 7 read caching off,
// bit 6 write caching off. Each run is the game in a child of its own.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/cdrom.h"
#include "game/game_play.h"
#include "shell/gamestate.h"
#include "game/game_run.h"
#include "game/world_setup.h"
#include "platform/dos.h"
#include "platform/fatal.h"

namespace fs = std::filesystem;

namespace {

// A test's cases run one after the other in one game folder: each child
// sets the cache up as its machine has it, and makes anew the files it
// leaves.
class DiskCache : public gamerun::GameDirTest {};

// The drive of the current directory, as the game sees it.
int CurrentDrive()
{
    char cwd[160];
    if (!Dos_getcwd(cwd, sizeof cwd)) std::_Exit(3);
    return cwd[0] - 'A';
}

int g_drive = 0;
int CacheStatus() { return Dos_DiskCacheControl(g_drive, DOS_CACHE_STATUS); }

} // namespace

// A cache that caches writes has that switched off while the game runs
// (reads too with /$) and on again when it ends; only bit 6 says so, another
// bit of the status changes nothing. One whose write caching is off already
// is left as it is, at the start and at the end, and so is a machine with no
// cache. The game notes whether it changed the cache.
TEST_F(DiskCache, WritesThroughWhileTheGameRuns)
{
    struct Case {
        bool Cache;
        uint8_t Before;
        const char* Switch;
        int During, After, Changed;
    } cases[] = {{true, 0x00, nullptr, 0x40, 0x00, 1}, {true, 0x00, "/$", 0xC0, 0x00, 1},
                 {true, 0x40, nullptr, 0x40, 0x40, 0}, {true, 0x40, "/$", 0x40, 0x40, 0},
                 {true, 0x01, nullptr, 0x41, 0x01, 1}, {false, 0x00, "/$", 0x00, 0x00, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE((c.Cache ? std::to_string(c.Before) : std::string("no cache")) + (c.Switch ? " /$" : ""));
        const gamerun::TReport rep = game_.Run([&] {
            Dos_DiskCacheSetup(c.Cache, c.Before);
            gameplay::StartUpWith(c.Switch ? std::vector<std::string>{c.Switch} : std::vector<std::string>{});
            g_drive = CurrentDrive();
            gamerun::Row("while the game runs").Set("cache", CacheStatus()).Set("changed", GameState.SmartDriveChanged);
            std::atexit([] { gamerun::Row("at the end").Set("cache", CacheStatus()); });
            ExitProgram(0);
        });
        EXPECT_ROW(rep, "while the game runs", {{"cache", c.During}, {"changed", c.Changed}});
        EXPECT_ROW(rep, "at the end", {{"cache", c.After}});
    }
}

namespace {

const char* const kLeftOver[] = {"TMPDIR/worldtmp.000", "TMPDIR/bgscrn.000", "worldtmp.000", "bgscrn.000",
                                 "bgscrn.001"};
std::string g_cached;

std::string KeptOrGone(const std::string& f) { return fs::exists(f) ? "kept" : "gone"; }

// The cache, the CD cache's file and the left-over files, read as the
// program ends, after everything else it does.
void NoteTheEnd()
{
    gamerun::Row end("at the end");
    end.Set("cache", CacheStatus()).Set("cached", KeptOrGone(g_cached));
    for (const char* f : kLeftOver) end.Set(f, KeptOrGone(f));
}

} // namespace

// The game's own end: a disk cache whose write caching was on is given its
// settings back, the files the CD cache took are gone, and the left-over
// temporary files are deleted from the temporary directory, or from the
// game's directory where the temporary one has none.
TEST_F(DiskCache, TheGameEndGivesItBackAndDeletesWhatItLeft)
{
    struct Case {
        const char* what;
        uint8_t status; // bit 7 read caching off, bit 6 write caching off
        bool readOff;   // switch /$
        int playing;    // the status while the game runs
    };
    const Case cases[] = {
        {"read and write on", 0x00, false, 0x40},   // only write caching is switched off
        {"read and write on, /$", 0x00, true, 0xC0}, // both
        {"write already off, /$", 0x40, true, 0x40}, // nothing is touched
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const gamerun::TReport rep = game_.Run([&] {
            Dos_DiskCacheSetup(true, c.status);
            ::setenv("TMP", "TMPDIR", 1);
            std::vector<std::string> switches = {"/x", "/m"};
            if (c.readOff) switches.push_back("/$");
            worldsetup::StartGame(fs::current_path(), switches);
            g_drive = CurrentDrive();
            // A piece of music the CD cache took in.
            TCDRequest* q = QueueCDRequest("music\\", "outro.cmp", 0, -1, CDF_TOCACHE, -128, nullptr, nullptr);
            if (!q) std::_Exit(4);
            for (int i = 0; i < 100000 && (CD_CurRequest || CD_QueueCount); ++i) ServiceCDRequests();
            g_cached = CD_CacheDir + "outro.cmp";
            gamerun::Row("while the game runs").Set("cache", CacheStatus()).Set("cached", KeptOrGone(g_cached));
            fs::create_directories("TMPDIR");
            for (const char* f : kLeftOver) std::ofstream(f) << "left over";
            fs::remove("worldtmp.000"); // only in the temporary directory
            std::atexit(NoteTheEnd);
            ExitProgram(0);
        });
        EXPECT_ROW(rep, "while the game runs", {{"cache", c.playing}, {"cached", "kept"}});
        // At the end the cache is as the game found it.
        EXPECT_ROW(rep, "at the end",
                   {{"cache", int(c.status)},
                    {"cached", "gone"},
                    {"TMPDIR/worldtmp.000", "gone"},
                    {"TMPDIR/bgscrn.000", "gone"},
                    {"worldtmp.000", "gone"},
                    {"bgscrn.000", "kept"},
                    {"bgscrn.001", "gone"}});
    }
}
