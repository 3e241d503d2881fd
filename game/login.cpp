// Login by player name and the player history in PREZLOG.FIL.
#include "game/login.h"
#include "platform/dos.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/READFLC.h"
#include "engine/VEXILGUI.h"
#include "platform/fatal.h"
#include "engine/INIT.h"
#include "game/startmenu.h"

TPlayerHistory INIT_Player;
TWindow* LOGIN_Window = nullptr;
TTextEntry* LOGIN_Entry = nullptr;
TPushButton* LOGIN_Accept = nullptr;
char LOGIN_Name[64];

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

void DoLogin(TControl*)
{
    if (LOGIN_Name[0] == 0)
        return;
    std::memset(&INIT_Player, 0, sizeof INIT_Player);
    std::memcpy(INIT_Player.Name, LOGIN_Name, EDIT_MAX_CHARS + 1); // the editor stops at 29
    INIT_Player.Name[PLAYER_NAME_BYTES - 1] = 0;
    if (!GetPlayerHistory(&INIT_Player))
        AddPlayerHistory(&INIT_Player);
    CloseWindow(LOGIN_Window);
}

static void ConfineMouseToWindow(TWindow* w)
{
    MW_SetMouseLimits(w->Head.X, w->Head.Y, w->Head.X + w->Head.W - 1, w->Head.Y + w->Head.H - 1);
}

void Login_DRAW()
{
    TWindow* w = LOGIN_Window;
    HideCursor();
    ConfineMouseToWindow(w);
    MW_TextAlign(MW_ALIGN_LEFT, MW_ALIGN_TOP);
    WindowText(w, 14, 14, "NimbraNetwork Login", 20);
    WindowLine(w, 14, 24, 262, 24, 4);
    WindowText(w, 14, 44, "Please type name (and ENTER):", 255);
    LOGIN_Name[0] = 0;
    DrawControl(&LOGIN_Entry->Head, CS_NORMAL);
    DrawControl(&LOGIN_Accept->Head, CS_NORMAL);
    ShowCursor();
    FadePaletteIn(FLC_PaletteCopy, FadeSteps);
    EditTextEntry(LOGIN_Entry);
    MoveMouseToControl(&LOGIN_Accept->Head);
}

void Login_AFTERCLOSE()
{
    ShowStartMenu();
}

void BuildLoginWindow()
{
    LOGIN_Window = NewWindow(100, 200, 300, 124, 1, Login_DRAW, nullptr);
    SetWindowAfterClose(LOGIN_Window, Login_AFTERCLOSE);
    LOGIN_Entry = NewTextEntry(CS_NORMAL, 14, 54, 272, 20, nullptr, nullptr, nullptr, LOGIN_Name);
    LOGIN_Accept = NewPushButton(CS_NORMAL, 14, 84, 58, 26, nullptr, nullptr, DoLogin);
    SetControlText(&LOGIN_Accept->Head, "Accept Login", 301, 40);
    AddToWindow(LOGIN_Window, &LOGIN_Entry->Head);
    AddToWindow(LOGIN_Window, &LOGIN_Accept->Head);
}
