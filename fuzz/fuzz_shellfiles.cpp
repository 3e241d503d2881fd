// Fuzzing harness: the small files of the start-up and the shell. The
// input's first byte chooses the file, the rest is the file: 0 PREZLOG.FIL
// as a player logs in, is added and has a flag set (a second byte picks the
// player's name); 1 a cursor file as start-up draws the eight cursors (a
// second byte picks which); 2 the CD cache's list of the files it wrote, as
// the cache opens, empties a file and purges itself, which must never touch
// a file outside the cache.
#include "fuzz/fuzz_common.h"

#include <filesystem>
#include <string>

#include "engine/INIT.h"
#include "engine/cdrom.h"
#include "shell/playerhistory.h"

namespace {
const char* const CURSOR_FILES[8] = {"clue_c01.txt", "clue_u04.txt", "clue_r04.txt", "clue_d04.txt",
                                     "clue_l04.txt", "clue_i01.txt", "clue_a04.txt", "clue_hd.txt"};
const char* const NAMES[4] = {"Lincoln", "", "A name of fifty characters, the longest one kept!!", "x"};

void Players(uint32_t pick)
{
    TPlayerHistory r{};
    std::snprintf(r.Name, sizeof r.Name, "%s", NAMES[pick % 4]);
    if (!GetPlayerHistory(&r)) {
        r.Flags = 0;
        (void)AddPlayerHistory(&r);
    }
    INIT_Player = r;
    (void)SetPlayerFlag(uint8_t(1u << (pick % 6)));
    (void)UpdatePlayerHistory(&INIT_Player);
    TPlayerHistory again = r;
    (void)GetPlayerHistory(&again);
}

void Cursor(uint32_t pick)
{
    const int i = int(pick % 8);
    const int size = pick & 0x80 ? int(pick >> 3 & 0x3F) : 32;
    NewCursor(i, size, size, i, CURSOR_FILES[i], 4, 4);
}

void Cache()
{
    fuzz::WriteInput("outside.cmp", reinterpret_cast<const uint8_t*>("x"), 1);
    if (!InitCDCache("cdcache")) std::abort();
    fuzz::WriteInput((CD_CacheDir + "a.cmp").c_str(), reinterpret_cast<const uint8_t*>("ab"), 2);
    (void)DeleteCachedFile("outside.cmp");
    (void)DeleteCachedFile("..");
    (void)PurgeCache(3);
    (void)DeleteCachedFile(nullptr);
    (void)PurgeCache(1u << 30);
    if (!std::filesystem::exists("outside.cmp") || !std::filesystem::is_directory("cdcache")) std::abort();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::StartMachine();
    fuzz::TInput in{data, size};
    const int kind = int(in.Take(1) % 3);
    const uint32_t pick = kind < 2 ? in.Take(1) : 0;
    std::string name;
    switch (kind) {
    case 0: name = "PREZLOG.FIL"; break;
    case 1: name = CURSOR_FILES[pick % 8]; break;
    default:
        std::filesystem::create_directories("cdcache");
        name = "cdcache/.vvcdcache";
        break;
    }
    fuzz::WriteInput(name.c_str(), in.Data, in.Size);
    fuzz::Run([&] {
        switch (kind) {
        case 0: Players(pick); break;
        case 1: Cursor(pick); break;
        default: Cache(); break;
        }
    });
    std::remove(name.c_str());
    return 0;
}
