// The traitor game's state: the parameter file vrell.txt, the reset, the
// traitor block of a saved world, the start and end of a traitor game, the
// three power figures that time the traitor, and the developer's debug
// window. The record itself is world data (shell/vrellstate.h).
#pragma once
#include <cstdint>
#include <cstdio>

#include "advisors/SCANDALS.h"
#include "shell/vrellstate.h"

struct TAdvisorProfile;
struct TWindow;
struct TControl;

// The saved traitor block: the head, then the open cases.
constexpr int VRELL_BLOCK_HEAD_BYTES = 1101;
constexpr int VVEVENT_BYTES = 130;

extern uint8_t VRELL_IntroPending; // the introduction plays at the next door
extern uint8_t VRELL_UseClick;     // delays are traitor days (0: whole days)
extern int16_t VRELL_DebugPage;

// Reads vrell.txt into VRELL_Values; a missing file ends the program.
void LoadVrellValues();
// Every field to its new-world value, the open cases freed.
void ResetVrellState();
void SaveVexilVrell(FILE* f);
// A block the game did not write (a first byte not 0, or a field out of its
// range) ends the program.
void LoadVexilVrell(FILE* f);
// Whether vrell.x decodes whole; reads the file and changes nothing.
bool SavedVrellReads(FILE* f);
// The traitor block as bytes, and read back from bytes; false when the bytes
// are not a block the game could have written (the state is then reset).
void EncodeVrellBlock(uint8_t* head);
bool DecodeVrellBlock(const uint8_t* bytes, long length);
void EncodeVVEvent(const TVVEvent* e, uint8_t* out);
void DecodeVVEvent(const uint8_t* in, TVVEvent* e);
void FreeVVEventList(TVVEvent* first);

void StartVrellGame();
void EndVrellGame();

// The cabinet advisor of a post (null outside 0..5); the traitor's is
// TraitorProfile (advisors/SCANDALS.h).
TAdvisorProfile* CabinetProfile(int slot);
// A random advisor in office other than the slot given (-1: any), null when none.
TAdvisorProfile* RandomInOfficeAdvisor(int exceptSlot);
double PresidentCurrentPower();
double VrellPower();
// Seconds of one traitor day, at least 1.
int32_t VrellClick();
// now + days traitor days (whole days of 86400 s while VRELL_UseClick is 0), held
// at the queue's last time (QueueTimeAfter).
uint32_t VrellDelayTime(int32_t days);
// Game time now on the queue's scale.
uint32_t VrellNow();

// The developer's traitor debug window.
extern TWindow* VRELL_DebugDialog;
void BuildVrellDebugDialog();
void VrellDebugDialog_OPEN(TWindow* w);
void VrellDebugDialog_CLOSE(TWindow* w);
void VrellDebugDialog_EXIT(TControl* c);
// The window's lines as drawn (for the debug trace and tests).
extern char VRELL_DebugLines[16][48];
