// The player history in PREZLOG.FIL: per player name, which Gambit levels
// are open and which tracer messages were shown.
#include "shell/playerhistory.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

#include "platform/dos.h"
#include "platform/fatal.h"

TPlayerHistory INIT_Player;

static const char kHistoryFile[] = "PREZLOG.FIL";

// The whole file: its records and their count; null with a count of 0 for a
// missing or empty file.
static uint8_t* ReadHistoryFile(bool* missing, long* count)
{
    *count = 0;
    FILE* f = Dos_fopen(kHistoryFile, "rb");
    *missing = !f;
    if (!f)
        return nullptr;
    std::fseek(f, 0, SEEK_END);
    long length = std::ftell(f);
    std::fseek(f, 0, SEEK_SET);
    uint8_t* buffer = nullptr;
    if (length > 0) {
        buffer = static_cast<uint8_t*>(std::malloc(size_t(length)));
        if (!buffer) {
            std::fclose(f);
            OopsExit("INIT:GETPLAYERHISTORY(0)");
        }
        *count = long(std::fread(buffer, 1, size_t(length), f)) / PLAYER_RECORD_BYTES;
    }
    std::fclose(f);
    return buffer;
}

static long FindName(const uint8_t* records, long count, const char* name)
{
    for (long i = 0; i < count; i++) {
        char stored[PLAYER_NAME_BYTES + 1];
        std::memcpy(stored, records + i * PLAYER_RECORD_BYTES, PLAYER_NAME_BYTES);
        stored[PLAYER_NAME_BYTES] = 0;
        if (std::strcmp(stored, name) == 0)
            return i;
    }
    return -1;
}

bool GetPlayerHistory(TPlayerHistory* r)
{
    r->Flags = 0;
    bool missing = false;
    long count = 0;
    uint8_t* records = ReadHistoryFile(&missing, &count);
    if (missing)
        return false;
    char name[PLAYER_NAME_BYTES + 1];
    std::memcpy(name, r->Name, PLAYER_NAME_BYTES);
    name[PLAYER_NAME_BYTES] = 0;
    long i = FindName(records, count, name);
    if (i >= 0)
        std::memcpy(r, records + i * PLAYER_RECORD_BYTES, PLAYER_RECORD_BYTES);
    std::free(records);
    return i >= 0;
}

int16_t AddPlayerHistory(const TPlayerHistory* r)
{
    long length = -1;
    if (FILE* probe = Dos_fopen(kHistoryFile, "rb")) {
        std::fseek(probe, 0, SEEK_END);
        length = std::ftell(probe);
        std::fclose(probe);
    }
    FILE* f = nullptr;
    if (length < 0) {
        f = Dos_fopen(kHistoryFile, "wb");
        if (!f) OopsExit("INIT:ADDPLAYERHISTORY(0)");
    } else if (length < PLAYER_RECORD_BYTES) {
        // A torn first record: the file starts again with this player.
        f = Dos_fopen(kHistoryFile, "wb");
        if (!f) OopsExit("INIT:ADDPLAYERHTORY(1)");
    } else if (length % PLAYER_RECORD_BYTES != 0) {
        // The bytes of a torn append are cut first: a record written after
        // them would lie between two record places, and the player's next
        // update could not find it.
        f = Dos_fopen(kHistoryFile, "r+b");
        if (!f || ftruncate(fileno(f), off_t(length / PLAYER_RECORD_BYTES * PLAYER_RECORD_BYTES)) != 0)
            OopsExit("INIT:ADDPLAYERHISTORY(2)");
        std::fseek(f, 0, SEEK_END);
    } else {
        f = Dos_fopen(kHistoryFile, "ab");
        if (!f) OopsExit("INIT:ADDPLAYERHISTORY(2)");
    }
    std::fwrite(r, 1, PLAYER_RECORD_BYTES, f);
    std::fclose(f);
    return 0;
}

int16_t UpdatePlayerHistory(const TPlayerHistory* r)
{
    bool missing = false;
    long count = 0;
    uint8_t* records = ReadHistoryFile(&missing, &count);
    if (missing)
        return 0;
    char name[PLAYER_NAME_BYTES + 1];
    std::memcpy(name, r->Name, PLAYER_NAME_BYTES);
    name[PLAYER_NAME_BYTES] = 0;
    long i = FindName(records, count, name);
    std::free(records);
    if (i < 0)
        OopsExit("INIT:UPDATEPLAYERHISTORY(0)");
    FILE* f = Dos_fopen(kHistoryFile, "r+b");
    if (!f)
        return 0;
    std::fseek(f, i * PLAYER_RECORD_BYTES, SEEK_SET);
    std::fwrite(r, 1, PLAYER_RECORD_BYTES, f);
    std::fclose(f);
    return 1;
}

uint8_t SetPlayerFlag(uint8_t bit)
{
    uint8_t was = INIT_Player.Flags & bit;
    if (!was) {
        INIT_Player.Flags = uint8_t(INIT_Player.Flags | bit);
        UpdatePlayerHistory(&INIT_Player);
    }
    return was;
}
