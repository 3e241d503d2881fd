// The intrusion into an advisor's computer: the rooms of the room file, the
// clues, the terminal with its passwords, the dossier and the countdown.
#pragma once
#include <cstdint>
#include <string>

#include "engine/READFLC.h"

struct TControl;
struct TPushButton;
struct TAdvisorProfile;

constexpr int ROOM_MAX_SCREENS = 20;
constexpr int ROOM_MAX_HOTSPOTS = 10;
constexpr int ROOM_MAX_CLUES = 10;
constexpr int INTRUDE_DOSSIER_MAX = 100;
constexpr int INTRUDE_DOSSIER_PAGE = 22;
constexpr int INTRUDE_WARNINGS = 5;

constexpr int32_t SCREEN_INTRUSION_ROOM = 800;
constexpr int32_t SCREEN_INTRUSION_CLUE_INTRO = 802;
constexpr int32_t SCREEN_INTRUSION_CLUE = 803;
constexpr int32_t SCREEN_INTRUSION_DOSSIER = 806;

struct TRoomHotspot {
    int16_t X, Y, W, H;
    char Action;        // 'C' clue, 'S' screen, 'T' terminal
    uint8_t Target;     // clue or screen number
    char CursorFlag;    // 'C': the cursor changes over it
    uint8_t CursorKind; // 0..6
};
struct TRoomScreen {
    uint8_t HotspotCount;
    TRoomHotspot Hotspots[ROOM_MAX_HOTSPOTS];
    char GraphicKind;  // '*' none, 'S' a picture
    char* GraphicFile; // null for none
};
struct TRoomClue {
    char IntroKind; // 'F', 'P', 'S'
    char* IntroFile;
    char GraphicKind; // 'F', 'P', 'S', 'T'
    char* GraphicFile; // for 'T' the number of a clue line
    int16_t DescFirst; // first line in the clue file, from 1
    int16_t DescCount;
};

// The room file's tables.
extern TRoomScreen INTRUDE_RoomScreens[ROOM_MAX_SCREENS];
extern TRoomClue INTRUDE_RoomClues[ROOM_MAX_CLUES];
extern int32_t INTRUDE_ScreenCount, INTRUDE_ClueCount;
extern int32_t INTRUDE_TerminalScreen;
extern char* INTRUDE_ClueFile;

// The intrusion's state (not saved).
extern uint8_t INTRUDE_RoomLoaded;
extern int32_t INTRUDE_RoomScreen, INTRUDE_Clue;
extern uint8_t INTRUDE_CountdownOn;
extern uint32_t INTRUDE_Deadline; // SOSClock of the next warning
extern int32_t INTRUDE_WarningsLeft;
extern const int32_t INTRUDE_WarningDelays[INTRUDE_WARNINGS];
extern TSampleHandle INTRUDE_WarningVoices[INTRUDE_WARNINGS];
extern uint8_t INTRUDE_HoverSound; // sound data slot, 255 none
extern int32_t INTRUDE_HoverArmed;
extern int32_t INTRUDE_CursorKind;
extern const uint8_t INTRUDE_Cursors[7];
extern uint8_t INTRUDE_PasswordTried;
extern int16_t INTRUDE_TerminalRect[4]; // left, top, right, bottom
extern uint8_t* INTRUDE_TerminalImage;
extern char* INTRUDE_DossierLines[INTRUDE_DOSSIER_MAX];
extern int32_t INTRUDE_DossierCount, INTRUDE_DossierTop;
extern uint8_t INTRUDE_ClueVisits[6]; // per cabinet slot, for the whole run
extern int32_t INTRUDE_Count;         // intrusions of this run
// The hot spots are drawn visibly: the switch /h, taken when the intrusion
// screen is built at start-up.
extern uint8_t INTRUDE_ShowHotspots;
// Developer switch: the sound stream is filled while a clue's films preload.
extern uint8_t INTRUDE_SoundFill;
// The advisor broken in on (the office forgets its own while he is away).
extern TAdvisorProfile* INTRUDE_Advisor;

// The intrusion screen's controls and its place on the screen stack.
extern int32_t INTRUDE_ScreenIndex;
extern TPushButton* INTRUDE_ExitButton;
extern TPushButton* INTRUDE_RoomButtons[ROOM_MAX_HOTSPOTS];
extern TPushButton* INTRUDE_FullScreenButton;
extern TPushButton* INTRUDE_PasswordButtons[5];
extern TPushButton* INTRUDE_DossierPrevious;
extern TPushButton* INTRUDE_DossierNext;

void BuildIntrusionHotspots();
void JumpToIntrusion();
// 1 when the file was read; 0 when it is missing or breaks the format (a
// count out of range, a target that is not there, a file name that is not a
// plain name inside the advisor's folder).
int LoadRoom(const char* path);
void FreeRoom();
void MoveToRoomScreen(int32_t n);
void MoveToClue(int32_t k);
constexpr int CLUE_TEXT_LINES = 50;
// The description lines of a clue from the room's clue file, each cut at 119
// characters; their count, or -1 when the file does not open.
int ReadClueText(const TRoomClue& clue, std::string (&lines)[CLUE_TEXT_LINES]);
void JumpToDossier();
// The dossier's lines (the count its first line gives, at most 100) into
// INTRUDE_DossierLines; 0 when the file does not open.
int LoadDossierLines(const char* path);
void ClickRoomHotspot(TControl* c);
// The hover of room hot spot j of the screen on show.
void RoomHotspot_HOVER(int32_t j);
// The room hot spot a control is (0..9), -1 for none.
int RoomHotspotIndex(const TControl* c);
void FullScreenClick(TControl* c);
void SelectPassword(TControl* c);
void Dossier_NEXT(TControl* c);
void Dossier_PREVIOUS(TControl* c);
void IntrusionScreen_EXIT(TControl* c);
void AccumulateIntrusionTime();
void IntrusionTimeUp();
// Main loop service: the countdown's warnings (the caller tests IntrusionTimeLimit).
void ServiceIntrusionCountdown();
// When the countdown gives its next warning.
struct TWake;
void IntrusionCountdownWake(TWake& wake);
