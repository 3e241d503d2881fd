// Login by player name.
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

TWindow* LOGIN_Window = nullptr;
TTextEntry* LOGIN_Entry = nullptr;
TPushButton* LOGIN_Accept = nullptr;
char LOGIN_Name[64];

// The typed name becomes the player, looked up in the history or added to
// it; false for an empty name.
static bool TakeLoginName()
{
    if (LOGIN_Name[0] == 0)
        return false;
    std::memset(&INIT_Player, 0, sizeof INIT_Player);
    std::memcpy(INIT_Player.Name, LOGIN_Name, EDIT_MAX_CHARS + 1); // the editor stops at 29
    INIT_Player.Name[PLAYER_NAME_BYTES - 1] = 0;
    if (!GetPlayerHistory(&INIT_Player))
        AddPlayerHistory(&INIT_Player);
    return true;
}

void DoLogin(TControl*)
{
    if (TakeLoginName())
        CloseWindow(LOGIN_Window);
}

// "(and ENTER)": Enter ending a name accepts it, as the button does. The
// window is modal and its first edit runs while it is drawn: the accepted
// login ends its loop, and the window's own close follows.
static void LoginEntry_ACCEPT()
{
    if (EventKeyCode(&GUI_Event) != KEY_ENTER || !TakeLoginName()) return;
    if (TestWindowFlags(LOGIN_Window, WIN_RUNNING)) ToggleWindowFlags(LOGIN_Window, WIN_RUNNING);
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
    LOGIN_Entry = NewTextEntry(CS_NORMAL, 14, 54, 272, 20, nullptr, nullptr, LoginEntry_ACCEPT, LOGIN_Name);
    LOGIN_Accept = NewPushButton(CS_NORMAL, 14, 84, 58, 26, nullptr, nullptr, DoLogin);
    SetControlText(&LOGIN_Accept->Head, "Accept Login", 301, 40);
    AddToWindow(LOGIN_Window, &LOGIN_Entry->Head);
    AddToWindow(LOGIN_Window, &LOGIN_Accept->Head);
}
