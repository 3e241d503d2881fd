// Login by player name; the player's history is kept by the shell
// (shell/playerhistory.h).
#pragma once
#include <cstdint>

#include "shell/playerhistory.h"

struct TWindow;
struct TTextEntry;
struct TPushButton;
struct TControl;

extern TWindow* LOGIN_Window;
extern TTextEntry* LOGIN_Entry;
extern TPushButton* LOGIN_Accept;
extern char LOGIN_Name[64];

void DoLogin(TControl* button);
void Login_DRAW();
void Login_AFTERCLOSE();
// Builds the login window (part of the start menu's builder).
void BuildLoginWindow();
