// The controls every sector screen carries, made once by the Event Vortex's
// builder at start-up: the jump bar, the traitor alarm strip, the status
// strip, the virtual host corner and its window, the six advisor call
// buttons, and the windows of other screens that must exist before any
// sector opens. The other sector builders add them to their own screens
// (AddSectorBar, AddSectorWindows) before their own controls.
#pragma once
#include <cstdint>

#include "sectors/hubcalls.h"

struct TScreen;
struct THotSpot;
struct TWindow;
struct TPushButton;
struct TRadioGroup;

// The hot zones (VORTEX_JumpBar and MAP_CallButtonGroup: sectors/hubcalls.h).
extern THotSpot* VORTEX_AlarmStrip;        // (10, 16), 100 x 15, "VexilVrell Alarm"
extern THotSpot* VORTEX_StatusStrip;       // (95, 24), 413 x 27, under the status line
extern THotSpot* VORTEX_VirtualHostCorner; // (0, 407), 90 x 120, "Virtual Host"
// The call buttons are on show (their blinking runs only then).
extern uint8_t ADV_CallButtonsShown;
// The advisors' idle gestures are allowed: set and cleared by the advisors'
// screen, and kept across the virtual host panel.
extern uint8_t ADV_NervousGestures;
// The virtual host panel, opened while the pointer rests on its corner.
extern TWindow* VORTEX_VirtualHostWindow;
extern uint8_t VirtualHostOpen;

// Windows made here whose content belongs to other screens: the developer
// viewers' window, the Country Locator's window (drawn by CountryLocator),
// the advisor interrupt window with its "Let's Talk" and "Try Me Later"
// buttons, and the three investigation windows, made bare: the traitor
// game's builder adds their controls.
extern TWindow* VORTEX_ViewerWindow;
extern TWindow* VORTEX_LocatorWindow;
extern TWindow* VORTEX_InterruptWindow;
extern TPushButton* VORTEX_InterruptAccept;
extern TPushButton* VORTEX_InterruptDecline;
extern TWindow* VORTEX_InvestigationWindow; // "Investigation Mode" (25, 115), 400 x 324
extern TWindow* VORTEX_EvidenceWindow;      // (120, 100), 540 x 300
extern TWindow* VORTEX_SuspectWindow;       // (120, 100), 450 x 400

// Makes the shared controls and windows, once (BuildVortexButtons calls it
// first; a second call does nothing).
void BuildSectorBar();
// Adds the jump bar, the call-button group (unless the screen goes without
// it), the alarm strip, the status strip and the virtual host corner (these
// three as hot zones) and the virtual host window to a screen, in that order.
enum TCallButtons { WITH_CALL_BUTTONS, WITHOUT_CALL_BUTTONS };
void AddSectorBar(TScreen* s, TCallButtons calls = WITH_CALL_BUTTONS);
// Adds the shared windows to a screen: the developer viewers' window, the
// Country Locator's, the advisor interrupt window, the shared yes/no dialog,
// the shared message box and the three investigation windows.
void AddSectorWindows(TScreen* s);
// The screen at a place of the screen stack (empty screens pushed up to it)
// with the shared controls and windows added: a sector screen's start.
// Null without a stack.
TScreen* NewSectorScreen(int index, TCallButtons calls = WITH_CALL_BUTTONS);
// After the screen stack that held them was freed: the shared controls, the
// shared dialogs and the Event Vortex's screen are forgotten, so that the
// builders make them anew.
void ForgetVortexButtons();
// Selects the jump bar's member (JUMP_ index, -1 none) without drawing and
// makes the bar active, when the bar exists. The war room's member, chosen
// while the war room is open, stays unpressable (hidden to the pointer).
void SelectJumpBarButton(int index);
// A refused jump: the selection goes back to the member of the screen on
// show, drawn lit again (the press had lit the member pressed); on a screen
// without one the pressed member is drawn unlit.
void ShowOwnJumpPoint(TControl* pressed);
// The jump bar's member of a screen code (JUMP_ index), -1 for none.
int JumpIndexOfScreenCode(int32_t code);
// Takes what lies under each advisor call button on the screen as it is now
// (the new screen's background), before the buttons are drawn over it.
void SaveUnderCallButtons();

// The virtual host panel: the window's open, draw and close steps.
void VirtualHost_OPEN(TWindow* w);
void VirtualHost_CLOSE(TWindow* w);
void DrawVirtualHostPanel();
// The texts of the panel: the clock speed and the world peace level (by its
// whole part, held to 1..6).
const char* ClockSpeedText(int16_t speed);
const char* PeaceLevelName(double level);
