// The player history: the player's name keys PREZLOG.FIL, which keeps per
// player which Gambit levels are open and which tracer messages were shown.
// A name, not an account: nothing is secret here.
#pragma once
#include <cstdint>

constexpr int PLAYER_RECORD_BYTES = 51;
constexpr int PLAYER_NAME_BYTES = 50;
enum : uint8_t {
    PLAYER_LEVEL2_OPEN = 1,
    PLAYER_LEVEL3_OPEN = 2,
    PLAYER_TRACER_MSG1 = 4,
    PLAYER_TRACER_MSG2 = 8,
    PLAYER_TRACER_MSG3 = 16,
    PLAYER_TRACER_MSG4 = 32,
};

struct TPlayerHistory {
    char Name[PLAYER_NAME_BYTES];
    uint8_t Flags;
};
static_assert(sizeof(TPlayerHistory) == PLAYER_RECORD_BYTES, "a player record is 51 bytes");

// The logged-in player.
extern TPlayerHistory INIT_Player;

bool GetPlayerHistory(TPlayerHistory* r);
int16_t AddPlayerHistory(const TPlayerHistory* r);
int16_t UpdatePlayerHistory(const TPlayerHistory* r);
// Sets a flag bit of the logged-in player and rewrites the player's record
// when it was not set yet; answers whether it was set before.
uint8_t SetPlayerFlag(uint8_t bit);
