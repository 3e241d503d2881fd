// The message box and the shared yes/no question, with the shared dialog and
// notice window and their callbacks.
#pragma once
#include <cstdint>

#include "engine/READFLC.h"
#include "engine/VEXILGUI.h"

constexpr int CONFIRM_LINES = 25;
constexpr int MESSAGE_LINES = 30;
constexpr int MESSAGE_WIDTH = 372;

extern TWindow* VORTEX_ConfirmWindow;
extern TPushButton* VORTEX_YesButton;
extern TPushButton* VORTEX_NoButton;
extern char* VORTEX_ConfirmLines[CONFIRM_LINES];
extern int32_t VORTEX_ConfirmLineCount;
extern uint8_t VORTEX_ConfirmAnswer;
extern TSampleHandle VORTEX_ConfirmSound;
extern TWindow* VORTEX_NoticeWindow;

// Makes the shared yes/no dialog with its two buttons and the shared notice
// window, once; the Event Vortex's builder adds both to its screen.
void BuildSharedDialogs();

// seconds < -10: the box stays open and is returned (the caller closes and
// frees it); -10..0: until a key or press; above 0: MessageSeconds.
TWindow* ShowMessageBox(const char* text, float seconds, uint8_t colour, uint8_t frameSet);
uint8_t AskYesNo(const char* text);

void ConfirmDialog_DRAW();
void ConfirmDialog_CLOSE(TWindow* w);
void ConfirmDialog_MOVE();
void ConfirmDialog_YES(TControl* button);
void ConfirmDialog_NO(TControl* button);
void NoticeWindow_OPEN(TWindow* w);
void NoticeWindow_CLOSE(TWindow* w);
// Status-line help of the control under the mouse on the current screen.
void ShowVortexControlHelp();
