// Login and player history: the player's name keys PREZLOG.FIL, which keeps
// per player which Gambit levels are open and which tracer messages were
// shown. A name, not an account: nothing is secret here.
#pragma once
#include <cstdint>

struct TWindow;
struct TTextEntry;
struct TPushButton;
struct TControl;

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

extern TPlayerHistory INIT_Player;
extern TWindow* LOGIN_Window;
extern TTextEntry* LOGIN_Entry;
extern TPushButton* LOGIN_Accept;
extern char LOGIN_Name[64];

bool GetPlayerHistory(TPlayerHistory* r);
int16_t AddPlayerHistory(const TPlayerHistory* r);
int16_t UpdatePlayerHistory(const TPlayerHistory* r);
void DoLogin(TControl* button);
void Login_DRAW();
void Login_AFTERCLOSE();
// Builds the login window (part of the start menu's builder).
void BuildLoginWindow();
