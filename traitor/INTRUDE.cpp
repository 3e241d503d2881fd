// The intrusion into an advisor's computer: room file, rooms, clues, terminal, dossier and countdown.
#include "traitor/INTRUDE.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "advisors/ADVISOR1.h"
#include "advisors/ADVISOR2.h"
#include "advisors/advport.h"
#include "advisors/gestures.h"
#include "engine/INIT.h"
#include "engine/INTRFAC5.h"
#include "engine/READFLC2.h"
#include "engine/TEXTBOX.h"
#include "engine/VEXILGUI.h"
#include "engine/gameconfig.h"
#include "engine/lowlevel.h"
#include "engine/mediapath.h"
#include "engine/sosui.h"
#include "engine/timers.h"
#include "platform/crand.h"
#include "platform/dos.h"
#include "platform/fatal.h"
#include "platform/mw.h"
#include "platform/sos.h"
#include "sectors/sectorbar.h"
#include "shell/cabinet.h"
#include "shell/clock.h"
#include "shell/gamestate.h"
#include "shell/screenmedia.h"
#include "shell/sectorscreens.h"
#include "shell/vrellstate.h"
#include "sim/QSTUFF.h"

// Screens parsed from the room file; only the first INTRUDE_ScreenCount are valid, and their
// GraphicFile strings come from strdup and are released by FreeRoom.
TRoomScreen INTRUDE_RoomScreens[ROOM_MAX_SCREENS];
// Clues parsed from the room file; only the first INTRUDE_ClueCount are valid, and their IntroFile
// and GraphicFile strings are heap copies that FreeRoom releases.
TRoomClue INTRUDE_RoomClues[ROOM_MAX_CLUES];
// Both counts are set as ParseRoom reads them. LoadRoom sets them back to 0 when parsing fails.
int32_t INTRUDE_ScreenCount = 0, INTRUDE_ClueCount = 0;
// The number read after the room file's TERMINAL SCREEN label.
int32_t INTRUDE_TerminalScreen = 0;
// A heap copy of the clue text file's name, or null when the room file gives NA. A clue with DESC
// lines is rejected unless this is set.
char* INTRUDE_ClueFile = nullptr;

// Set to 1 only after a complete, validated parse, so BackToOffice calls FreeRoom only when a room
// is loaded.
uint8_t INTRUDE_RoomLoaded = 0;
// The room screen on show and the last clue opened. FullScreenClick range-checks INTRUDE_Clue
// before using it.
int32_t INTRUDE_RoomScreen = 0, INTRUDE_Clue = 0;
// Nonzero while the warnings run. AccumulateIntrusionTime flips it, and JumpToDossier,
// IntrusionTimeUp and the exit turn it off.
uint8_t INTRUDE_CountdownOn = 0;
// The SOSClock value, in milliseconds, at which the next warning is due.
uint32_t INTRUDE_Deadline = 0;
// Counts down from INTRUDE_WARNINGS. The warning due next is INTRUDE_WARNINGS minus this value.
int32_t INTRUDE_WarningsLeft = 0;
// Seconds before each warning, each measured from the one before it. The warnings therefore come
// at 1, 10, 20, 25 and 30 seconds, and the fifth ends the intrusion.
const int32_t INTRUDE_WarningDelays[INTRUDE_WARNINGS] = {1, 9, 10, 5, 5};
// One loaded voice per warning. A cleared handle makes ServiceIntrusionCountdown beep and print
// the matching kWarningTexts entry instead.
TSampleHandle INTRUDE_WarningVoices[INTRUDE_WARNINGS];
// The sound-data slot returned by LoadSoundData; 255 means none is loaded.
uint8_t INTRUDE_HoverSound = 255;
// -1 until a clue hot spot is first hovered, then that hot spot's index. It is reset only in
// JumpToIntrusion, so the hover sound plays once per intrusion.
int32_t INTRUDE_HoverArmed = -1;
// The CursorKind of the last hot spot that set the cursor. MoveToClue resets it to 0.
int32_t INTRUDE_CursorKind = 0;
// Maps a hot spot's CursorKind (0..6, checked by ParseRoom) to a cursor shape. Kinds 5 and 6 swap
// shapes.
const uint8_t INTRUDE_Cursors[7] = {0, 1, 2, 3, 4, 6, 5};
// Set after a wrong password. It blocks further tries and skips the int10 voice on leaving.
uint8_t INTRUDE_PasswordTried = 0;
// Left, top, right and bottom of the terminal's hot spot. Right and bottom lie one past the last
// pixel.
int16_t INTRUDE_TerminalRect[4] = {0, 0, 0, 0};
// The pixels under the terminal, saved when it is opened. This is non-null only while the terminal
// is shown, and SelectPassword requires it.
uint8_t* INTRUDE_TerminalImage = nullptr;
// Heap copies of the dossier's lines, filled by LoadDossierLines and released by FreeDossierLines.
char* INTRUDE_DossierLines[INTRUDE_DOSSIER_MAX];
// The number of dossier lines loaded, and the index of the first line on the page shown.
int32_t INTRUDE_DossierCount = 0, INTRUDE_DossierTop = 0;
// Per cabinet position 0..5, how many times the folder voice has played (at most 3).
uint8_t INTRUDE_ClueVisits[6] = {0, 0, 0, 0, 0, 0};
// Intrusions started this session; the int2 voice plays only on the first three.
int32_t INTRUDE_Count = 0;
// Copied from GameState.ShowRoomHotspots when the controls are built. It decides between CS_NORMAL
// and CS_INVISIBLE for room controls.
uint8_t INTRUDE_ShowHotspots = 0;
// Copied into FLC_PreloadPumpsStream while a clue is being shown.
uint8_t INTRUDE_SoundFill = 0;
// The advisor being intruded on; BackToOffice sets it to null. The path helpers fall back to an
// empty folder id when it is null.
TAdvisorProfile* INTRUDE_Advisor = nullptr;

// This screen's position on GUI_ScreenStack, or -1 if the push failed. Selection and redraws are
// skipped while it is -1.
int32_t INTRUDE_ScreenIndex = -1;
TPushButton* INTRUDE_ExitButton = nullptr;
// One button per possible hot spot, each holding its index in Values[0]. MoveToRoomScreen moves
// and resizes them for each room screen.
TPushButton* INTRUDE_RoomButtons[ROOM_MAX_HOTSPOTS] = {};
TPushButton* INTRUDE_FullScreenButton = nullptr;
// The five password choices; Values[0] holds 0..4, which SelectPassword compares with
// RealPasswordIndex.
TPushButton* INTRUDE_PasswordButtons[5] = {};
TPushButton* INTRUDE_DossierPrevious = nullptr;
TPushButton* INTRUDE_DossierNext = nullptr;

namespace {

// Passed with samples so that both the sample and its data are freed once played or stopped.
constexpr uint8_t FREE_BOTH = SF_FREESAMPLE | SF_FREEDATA;
// Printed with a beep when the matching warning voice could not be loaded.
const char* const kWarningTexts[INTRUDE_WARNINGS] = {"30 SECONDS LEFT...  ", "20 SECONDS LEFT...  ",
                                                     "10 SECONDS LEFT...  ", "5 SECONDS LEFT...  ",
                                                     "NO SECONDS LEFT...  "};

// Passed as-is to QueuePresidentScandal: a kind, a severity and a range of days.
struct TScandal {
    int16_t Kind, Severity, MinDays, MaxDays;
};
// Getting caught: four graded sets by a draw of 0..3.
const TScandal kCaughtSets[4][4] = {
    {{1, 1, 3, -1}},
    {{1, 1, 3, -1}, {2, 5, 7, -1}},
    {{3, 1, 3, -1}, {4, 5, 7, -1}, {2, 10, 14, -1}},
    {{3, 1, 3, -1}, {5, 5, 7, -1}, {6, 10, 14, -1}, {7, 16, 20, -1}},
};
// The number of filled entries in each row of kCaughtSets. For example, draw 2 queues three
// scandals.
const int kCaughtCounts[4] = {1, 2, 3, 4};
// A wrong password: one of two sets, even odds.
const TScandal kWrongSets[2][4] = {
    {{3, 1, 3, -1}, {4, 5, 7, -1}, {2, 10, 14, -1}},
    {{3, 1, 3, -1}, {5, 5, 7, -1}, {6, 10, 14, -1}, {7, 16, 20, -1}},
};
// The number of filled entries in each row of kWrongSets.
const int kWrongCounts[2] = {3, 4};

// Game time on the scandal queue's scale. The same scale is stored in LastIntrusion and compared
// with it in JumpToIntrusion.
uint32_t NowOnQueueScale() { return uint32_t(GAME_EPOCH + GameState.GameSeconds); }

// The tables give no latest day (-1): such a scandal comes on its first day
// rather than on a day already past.
void QueueScandals(const TScandal* set, int count)
{
    // Advisor id 0 is used when no advisor is set.
    const int8_t id = INTRUDE_Advisor ? INTRUDE_Advisor->ID : 0;
    for (int i = 0; i < count; ++i) {
        const TScandal& s = set[i];
        // A MaxDays of -1 yields MinDays through std::max. For example, {2, 5, 7, -1} queues kind
        // 2, severity 5, for days 7 to 7.
        QueuePresidentScandal(id, s.Kind, s.Severity, s.MinDays, std::max(s.MinDays, s.MaxDays));
    }
}

std::string SoundPath(const char* file) { return std::string(GameConfig.SoundDir) + file; }

// A text of the advisor's folder in the game directory.
std::string AdvisorFile(const char* file)
{
    // For example, FileID "abc" and file "x.txt" give ADV_TEXT_DIR followed by "abc\x.txt".
    return std::string(ADV_TEXT_DIR) + (INTRUDE_Advisor ? INTRUDE_Advisor->FileID : "") + "\\" + file;
}

// A picture or film of the advisor's folder (on the CD in an installed game).
std::string AdvisorFilm(const char* file)
{
    return AdvisorMediaPath(INTRUDE_Advisor ? INTRUDE_Advisor->FileID : "", file);
}

void PlayAndWait(const char* file, int skippable)
{
    const std::string path = SoundPath(file);
    // Plays on channel 1 and returns when the sample ends (or on a skip when `skippable` is set).
    // The sample and its data are freed afterwards.
    PlaySampleAndWait(1, path.c_str(), 0, FREE_BOTH, skippable);
}

// Text at a point; `clear`: over the picture, without a background of its own
// (a solid one paints the font's whole cell black around the letters).
void TextAt(int x, int y, const char* text, int colour, bool clear = false)
{
    TMwPortState saved;
    // The port state is restored after drawing, so the alignment and clear pattern set here do not
    // leak into later drawing.
    MW_SavePortState(&saved);
    MW_TextAlign(MW_ALIGN_LEFT, MW_ALIGN_TOP);
    if (clear) MW_FillPattern(MW_PATTERN_CLEAR);
    DrawText(int16_t(x), int16_t(y), text, int16_t(colour));
    MW_RestorePortState(&saved);
}

void ClearScreen()
{
    // The cursor is hidden while erasing, so its old image is not left behind on the cleared
    // screen.
    HideCursor();
    MW_BackColor(0);
    MW_EraseRect(0, 0, MW_SCREEN_W, MW_SCREEN_H);
    ShowCursor();
}

void SetState(TPushButton* b, int state)
{
    // Null-tolerant, so buttons whose creation was skipped are ignored.
    if (b) SetButtonState(b, state);
}
// The state that live room controls take, depending on the player's option to show hot spots.
int LiveState() { return INTRUDE_ShowHotspots ? CS_NORMAL : CS_INVISIBLE; }

void HidePasswordButtons()
{
    for (TPushButton* b : INTRUDE_PasswordButtons) SetState(b, CS_HIDDEN);
}
void HideRoomButtons()
{
    for (TPushButton* b : INTRUDE_RoomButtons) SetState(b, CS_HIDDEN);
}

void FreeTerminalImage()
{
    // The pointer is nulled so that RestoreTerminalImage and SelectPassword see the terminal as
    // closed.
    FreeScreenArea(INTRUDE_TerminalImage);
    INTRUDE_TerminalImage = nullptr;
}

TRect16 TerminalRect()
{
    // The rectangle's right and bottom lie just outside; the saved image's are inside.
    return TRect16{INTRUDE_TerminalRect[0], INTRUDE_TerminalRect[1], int16_t(INTRUDE_TerminalRect[2] - 1),
                   int16_t(INTRUDE_TerminalRect[3] - 1)};
}

void RestoreTerminalImage()
{
    // With no saved picture there is nothing to put back.
    if (!INTRUDE_TerminalImage) return;
    const TRect16 r = TerminalRect();
    HideCursor();
    RestoreRectImage(&r, INTRUDE_TerminalImage);
    ShowCursor();
}

void FreeDossierLines()
{
    // All slots are freed, not only the first INTRUDE_DossierCount, so any leftover line is
    // released too.
    for (char*& line : INTRUDE_DossierLines) {
        std::free(line);
        line = nullptr;
    }
    INTRUDE_DossierCount = 0;
}

void FreeHoverSound()
{
    // Slot 255 means nothing is loaded, so only a real slot is freed.
    if (INTRUDE_HoverSound != 255) FreeSoundData(INTRUDE_HoverSound, 1);
    INTRUDE_HoverSound = 255;
}

void StopWarningVoices()
{
    // Every handle ends up cleared, so a later IsSampleHandleSet test is false whether or not the
    // voice was playing.
    for (TSampleHandle& h : INTRUDE_WarningVoices) {
        if (IsSampleHandleSet(&h)) StopSample(&h, FREE_BOTH);
        ClearSampleHandle(&h);
    }
}

// The office comes back after every intrusion, whatever its end.
void BackToOffice()
{
    // The next JumpToIntrusion compares against this stamp and refuses another intrusion for 86400
    // seconds.
    if (INTRUDE_Advisor) INTRUDE_Advisor->LastIntrusion = NowOnQueueScale();
    FreeDossierLines();
    // FreeRoom also hides the hot-spot buttons.
    if (INTRUDE_RoomLoaded) FreeRoom();
    INTRUDE_Advisor = nullptr;
    CallHook(ADV_Port.OpenAdvisorsSector);
}

// Input off and drained while a voice speaks; the hover is worked out
// again afterwards.
void WaitMouseRelease()
{
    TMwEvent ev;
    // Queued mouse and key events are thrown away so that no click made during the voice is acted
    // on afterwards.
    while (MW_NextEvent(0, &ev)) {}
    SetCursorShape(CURSOR_BUSY);
}
void RefreshHoverAtMouse()
{
    // The cursor is reset first, then RefreshHover picks the shape for whatever control is now
    // under the pointer.
    SetCursorShape(0);
    RefreshHover(GUI_ScreenStack);
}

// A flic of the advisor's folder, not yet shown.
TFlic* OpenAdvisorFlic(const char* file, int mode, float preload)
{
    const std::string path = AdvisorFilm(file);
    // A preloaded flic gets no stream buffer. A streamed one uses the configured buffer size.
    return OpenFlic(path.c_str(), mode, mode == FLC_PRELOAD ? 0 : GameConfig.FlicSettings[0].BufferBytes, preload);
}

void CentreOnScreen(TFlic* f)
{
    // Centres on the 640×480 screen; for example, a flic 320 by 200 is placed at 160, 140.
    SetFlicPosition(f, 320 - int(f->Header.Width) / 2, 240 - int(f->Header.Height) / 2);
}

// A flic played to its end, optionally after the palette faded out and its
// first frame came in with its own palette.
void PlayClueFlic(char kind, const char* file, bool centred)
{
    // A 'P' flic streams and fades in with its own palette. An 'F' flic is preloaded and plays on
    // the palette already set.
    const bool ownPalette = kind == 'P';
    // The one film of the data set that runs slower.
    const float rate = std::strcmp(file, "ewb_nam.flc") == 0 ? 5.0f : 3.0f;
    TFlic* f = OpenAdvisorFlic(file, ownPalette ? FLC_STREAM : FLC_PRELOAD, ownPalette ? rate : 0.0f);
    if (!f) return;
    if (centred) CentreOnScreen(f);
    // Rewinding first makes the faded-in frame the flic's first frame.
    RewindFlic(f);
    if (ownPalette) {
        FadePaletteOut(FadeSteps);
        HideCursor();
        ShowFrameFadeIn(f, FadeSteps);
        ShowCursor();
    }
    // The busy cursor shows for as long as the flic plays.
    SetCursorShape(CURSOR_BUSY);
    PlayFlicToEnd(f);
    SetCursorShape(0);
    CloseFlic(f);
}

// A still picture of the advisor's folder, centred, its palette faded in.
bool ShowStill(const char* file)
{
    TFlic* f = OpenAdvisorFlic(file, FLC_PRELOAD, 0.0f);
    // Returns false when the picture cannot be opened; FullScreenClick then skips its wait.
    if (!f) return false;
    CentreOnScreen(f);
    HideCursor();
    ShowFrameFadeIn(f, FadeSteps);
    ShowCursor();
    CloseFlic(f);
    return true;
}

void ShowClueText(const TRoomClue& clue)
{
    char text[ADV_CLUE_BYTES];
    // For a 'T' clue, GraphicFile holds a decimal number from 0 to 255, checked by ParseRoom. atoi
    // turns it back into the line number passed to PullRoomClue.
    PullRoomClue(INTRUDE_Advisor, int16_t(std::atoi(clue.GraphicFile)), 0, text);
    HideCursor();
    // The text is boxed within 100, 100 to 540, 380 and then held for five seconds unless Esc is
    // pressed.
    DrawTextBox(text, 100, 100, 540, 380, 255);
    ShowCursor();
    WaitSecondsOrEsc(5.0f);
}

// One line of a text file of any length, without its line end; false at the end.
bool ReadLine(FILE* f, std::string& line)
{
    line.clear();
    int c;
    while ((c = std::fgetc(f)) != EOF && c != '\n') line.push_back(char(c));
    // Drops the carriage return that CRLF files leave before the newline.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // A last line without a newline still counts. For example, "abc" at the end returns true once,
    // and the next call returns false.
    return c != EOF || !line.empty();
}

void DrawDossierButtons()
{
    HideCursor();
    // Both page buttons are redrawn in the normal state, each with its label 22 pixels to the
    // right.
    for (TPushButton* b : {INTRUDE_DossierPrevious, INTRUDE_DossierNext}) {
        if (!b) continue;
        SetButtonState(b, CS_NORMAL);
        DrawButton(b);
        TextAt(b->Head.X + 22, b->Head.Y + 5, b == INTRUDE_DossierPrevious ? "Previous Dossier Page" : "Next Dossier Page",
               14);
    }
    ShowCursor();
}

void DrawDossierPage()
{
    HideCursor();
    // Draws up to INTRUDE_DOSSIER_PAGE lines, 10 pixels apart, from 40 across and 28 down inside
    // the terminal. Clear text lets the terminal picture show through.
    for (int i = 0; i < INTRUDE_DOSSIER_PAGE; ++i) {
        const int n = INTRUDE_DossierTop + i;
        // Stops at the last loaded line or at an empty slot.
        if (n >= INTRUDE_DossierCount || !INTRUDE_DossierLines[n]) break;
        TextAt(INTRUDE_TerminalRect[0] + 40, INTRUDE_TerminalRect[1] + 28 + 10 * i, INTRUDE_DossierLines[n], 14, true);
    }
    ShowCursor();
}

// ---- the room file ----------------------------------------------------------------------------

// A label of the room file and the values after it; blanks and line ends
// between them are free.
bool Label(FILE* f, const char* label)
{
    // A blank in the label matches any run of blanks and line ends, including none. For example,
    // "NUM SCREENS:" matches "NUM\n  SCREENS:".
    for (const char* p = label; *p; ++p) {
        if (*p == ' ') {
            int c;
            while ((c = std::fgetc(f)) == ' ' || c == '\t' || c == '\r' || c == '\n') {}
            if (c != EOF) std::ungetc(c, f);
            continue;
        }
        int c;
        // Whitespace is skipped only before the label's first character. Later characters must
        // follow exactly.
        do c = std::fgetc(f);
        while (p == label && (c == ' ' || c == '\t' || c == '\r' || c == '\n'));
        // The cast compares as fgetc's unsigned values, so EOF or any mismatch ends the match with
        // false.
        if (c != (unsigned char)*p) return false;
    }
    return true;
}
// %d skips leading whitespace, so a value may follow its label on the next line.
bool Int(FILE* f, int& v) { return std::fscanf(f, "%d", &v) == 1; }
bool Char(FILE* f, char& c) { return std::fscanf(f, " %c", &c) == 1; }
// %79s leaves room for the terminator in the 80-byte word.
bool Word(FILE* f, char (&w)[80]) { return std::fscanf(f, " %79s", w) == 1; }

// A file named by the room file: "NA" for none, else a plain name that stays
// inside the advisor's folder.
bool FileName(const char* word, char** out)
{
    *out = nullptr;
    if (std::strcmp(word, "NA") == 0) return true;
    // Names that are not plain, or whose relative path is not accepted by the media-path checks,
    // fail the whole parse.
    if (!MediaNameIsPlain(word) || !MediaRelativeIsSafe(word)) return false;
    *out = strdup(word);
    // Running out of memory ends the game rather than leaving a half-built room.
    if (!*out) OopsExit("INTRUDE:LOADROOM(2)");
    return true;
}

// Reads, in a fixed order: the screen count, each screen with its graphic and hot spots, the
// terminal screen, the clue count and clue file, then each clue. Any mismatch returns false, and
// LoadRoom then frees what was already copied.
bool ParseRoom(FILE* f)
{
    int screens = 0;
    // Between 1 and ROOM_MAX_SCREENS screens, so every screen fits the array.
    if (!Label(f, "NUM SCREENS:") || !Int(f, screens) || screens < 1 || screens > ROOM_MAX_SCREENS) return false;
    INTRUDE_ScreenCount = screens;
    for (int s = 0; s < screens; ++s) {
        TRoomScreen& rs = INTRUDE_RoomScreens[s];
        int number = 0, count = 0;
        char word[80];
        if (!Label(f, "SCREEN:") || !Int(f, number) || !Label(f, "GRAPHIC:") || !Char(f, rs.GraphicKind) ||
            !Word(f, word))
            return false;
        // '*' is a blank screen with a visible exit button; 'S' is a picture and must name a file.
        if (rs.GraphicKind != '*' && rs.GraphicKind != 'S') return false;
        if (!FileName(word, &rs.GraphicFile)) return false;
        if (rs.GraphicKind == 'S' && !rs.GraphicFile) return false;
        // Between 0 and ROOM_MAX_HOTSPOTS, so each hot spot has a button of its own.
        if (!Label(f, "NUM HOTSPOTS:") || !Int(f, count) || count < 0 || count > ROOM_MAX_HOTSPOTS) return false;
        rs.HotspotCount = uint8_t(count);
        for (int j = 0; j < count; ++j) {
            TRoomHotspot& h = rs.Hotspots[j];
            int x, y, w, hh, target, kind;
            // Each hot spot is x, y, width, height, an action letter, a target, a cursor flag and
            // a cursor kind.
            if (std::fscanf(f, "%d %d %d %d %c %d %c %d", &x, &y, &w, &hh, &h.Action, &target, &h.CursorFlag,
                            &kind) != 8)
                return false;
            // The spot must lie wholly on the 640×480 screen. For example, x 600 with width 50 is
            // rejected.
            if (x < 0 || y < 0 || w < 1 || hh < 1 || x + w > MW_SCREEN_W || y + hh > MW_SCREEN_H) return false;
            // 'C' opens a clue, 'S' moves to a screen, 'T' opens the terminal.
            if (h.Action != 'C' && h.Action != 'S' && h.Action != 'T') return false;
            // The target must fit a byte, and the kind must index INTRUDE_Cursors.
            if (target < 0 || target > 255 || kind < 0 || kind > 6) return false;
            h.X = int16_t(x), h.Y = int16_t(y), h.W = int16_t(w), h.H = int16_t(hh);
            h.Target = uint8_t(target);
            h.CursorKind = uint8_t(kind);
        }
    }
    int clues = 0;
    char word[80];
    if (!Label(f, "TERMINAL SCREEN:") || !Int(f, INTRUDE_TerminalScreen)) return false;
    // Between 0 and ROOM_MAX_CLUES clues.
    if (!Label(f, "NUM CLUES:") || !Int(f, clues) || clues < 0 || clues > ROOM_MAX_CLUES) return false;
    INTRUDE_ClueCount = clues;
    if (!Label(f, "CLUE FILE:") || !Word(f, word) || !FileName(word, &INTRUDE_ClueFile)) return false;
    for (int k = 0; k < clues; ++k) {
        TRoomClue& c = INTRUDE_RoomClues[k];
        int number = 0;
        if (!Label(f, "CLUE:") || !Int(f, number)) return false;
        if (!Label(f, "INTRO:") || !Char(f, c.IntroKind) || !Word(f, word) || !FileName(word, &c.IntroFile))
            return false;
        // A named intro must be of kind F, P or S, the kinds MoveToClue can show.
        if (c.IntroFile && !std::strchr("FPS", c.IntroKind)) return false;
        if (!Label(f, "GRAPHIC:") || !Char(f, c.GraphicKind) || !Word(f, word)) return false;
        // For a text clue, the word is kept as a string but must be a whole decimal number 0..255.
        // For example, "12a" fails because end stops at 'a'.
        if (c.GraphicKind == 'T') {
            char* end = nullptr;
            const long line = std::strtol(word, &end, 10);
            if (*end || line < 0 || line > 255) return false;
            c.GraphicFile = strdup(word);
            if (!c.GraphicFile) OopsExit("INTRUDE:LOADROOM(2)");
        } else {
            if (!FileName(word, &c.GraphicFile)) return false;
            if (c.GraphicFile && !std::strchr("FPS", c.GraphicKind)) return false;
        }
        if (std::fscanf(f, " %79s", word) != 1) return false;
        if (std::strcmp(word, "NA") == 0) {
            c.DescFirst = c.DescCount = 0;
        } else if (std::strcmp(word, "DESC") == 0) {
            int first, n;
            // DESC gives a 1-based first line (1..30000) and a line count (0..50) in the clue
            // file.
            if (!Int(f, first) || !Int(f, n) || first < 1 || first > 30000 || n < 0 || n > 50) return false;
            c.DescFirst = int16_t(first), c.DescCount = int16_t(n);
        }
        // A clue with description lines needs a clue file to read them from.
        if (c.DescCount && !INTRUDE_ClueFile) return false;
    }
    // Every hot spot leads somewhere that is there.
    for (int s = 0; s < screens; ++s)
        for (int j = 0; j < INTRUDE_RoomScreens[s].HotspotCount; ++j) {
            const TRoomHotspot& h = INTRUDE_RoomScreens[s].Hotspots[j];
            // Screen targets must be below the screen count, so MoveToRoomScreen is never asked
            // for a missing screen.
            if (h.Action == 'S' && h.Target >= screens) return false;
            // Clue targets must also stay below ADV_ROOM_PROBES, because MoveToClue writes
            // RoomProbes at that index.
            if (h.Action == 'C' && (h.Target >= clues || h.Target >= ADV_ROOM_PROBES)) return false;
        }
    return true;
}

} // namespace

// ---- loading -------------------------------------------------------------------------------

void FreeRoom()
{
    // Every slot is freed, not just the counted ones, so names left by a larger earlier room go
    // too.
    for (TRoomScreen& s : INTRUDE_RoomScreens) {
        std::free(s.GraphicFile);
        s.GraphicFile = nullptr;
    }
    for (TRoomClue& c : INTRUDE_RoomClues) {
        std::free(c.IntroFile);
        std::free(c.GraphicFile);
        c.IntroFile = c.GraphicFile = nullptr;
    }
    std::free(INTRUDE_ClueFile);
    INTRUDE_ClueFile = nullptr;
    // The buttons are hidden so none of the old room's hot spots stays clickable.
    HideRoomButtons();
    INTRUDE_RoomLoaded = 0;
}

int LoadRoom(const char* path)
{
    // Anything from a previous room is released before reading.
    FreeRoom();
    FILE* f = Dos_fopen(path, "rt");
    if (!f) return 0;
    // Hot-spot counts are zeroed so no screen keeps spots from an earlier file.
    for (TRoomScreen& s : INTRUDE_RoomScreens) s.HotspotCount = 0;
    const bool ok = ParseRoom(f);
    std::fclose(f);
    if (!ok) {
        // A failed parse frees whatever strings were copied and leaves both counts at zero.
        FreeRoom();
        INTRUDE_ScreenCount = INTRUDE_ClueCount = 0;
        return 0;
    }
    INTRUDE_RoomLoaded = 1;
    return 1;
}

// ---- start-up ------------------------------------------------------------------------------

static TPushButton* MakeButton(TScreen* s, int x, int y, int w, int h, TControlCallback click, int16_t index)
{
    // Created hidden, with its index in Values[0] so handlers can tell the buttons apart.
    TPushButton* b = NewPushButton(CS_HIDDEN, x, y, w, h, nullptr, nullptr, click);
    if (!b) OopsExit("INTRUDE:BUILDINTRUSIONHOTSPOTS(0)");
    b->Values[0] = index;
    AddScreenControl(s, &b->Head);
    return b;
}

void BuildIntrusionHotspots()
{
    // Builds every intrusion control once, on a screen of its own. Each entry point later shows or
    // hides them as needed.
    INTRUDE_ShowHotspots = GameState.ShowRoomHotspots;
    TScreen* s = NewScreen();
    if (!s) OopsExit("INTRUDE:BUILDINTRUSIONHOTSPOTS(0)");
    INTRUDE_ExitButton = MakeButton(s, 570, 440, 60, 30, IntrusionScreen_EXIT, 0);
    for (int i = 0; i < ROOM_MAX_HOTSPOTS; ++i)
        INTRUDE_RoomButtons[i] = MakeButton(s, 0, 0, 1, 1, ClickRoomHotspot, int16_t(i));
    for (int i = 0; i < 5; ++i)
        INTRUDE_PasswordButtons[i] = MakeButton(s, 200, 150 + 30 * i, 29, 28, SelectPassword, int16_t(i));
    // Placed under the terminal by JumpToDossier.
    INTRUDE_DossierPrevious = MakeButton(s, 0, 0, 17, 17, Dossier_PREVIOUS, 0);
    INTRUDE_DossierNext = MakeButton(s, 0, 0, 17, 17, Dossier_NEXT, 1);
    // Under every other control: the rest of the screen.
    INTRUDE_FullScreenButton = MakeButton(s, 0, 0, 640, 480, FullScreenClick, 0);
    // The index is kept only when the push succeeds (returns 0).
    if (PushScreen(GUI_ScreenStack, s) == 0) INTRUDE_ScreenIndex = GUI_ScreenStack->Count - 1;
    // Handles start cleared, so later tests see no loaded warning voice.
    for (TSampleHandle& h : INTRUDE_WarningVoices) ClearSampleHandle(&h);
}

int RoomHotspotIndex(const TControl* c)
{
    for (int i = 0; i < ROOM_MAX_HOTSPOTS; ++i)
        if (c && INTRUDE_RoomButtons[i] && c == &INTRUDE_RoomButtons[i]->Head) return i;
    return -1;
}

// ---- starting ------------------------------------------------------------------------------

void JumpToIntrusion()
{
    TAdvisorProfile* p = ADV_CurrentAdvisor;
    // Needs a current advisor who has not yet been greeted.
    if (!p || ADV_Greeted) return;
    // Within 86400 seconds (one day) of the last intrusion, only the refusal voice int11 plays and
    // the office stays.
    if (NowOnQueueScale() - p->LastIntrusion < 86400u) {
        WaitMouseRelease();
        PlayAndWait("int11.cmp", 0);
        RefreshHoverAtMouse();
        return;
    }
    INTRUDE_Advisor = p;
    CallHook(ADV_Port.LeaveSector, FadeSteps, uint8_t(1));
    SetClockRunning(0);

    char path[80];
    // For example, FileID "abc" gives ADV_TEXT_DIR followed by "abc\room_abc.txt".
    std::snprintf(path, sizeof path, "%s%s\\room_%s.txt", ADV_TEXT_DIR, p->FileID, p->FileID);
    if (!LoadRoom(path)) OopsExit("JUMPTOINTRUSION(0)");

    INTRUDE_PasswordTried = 0;
    FreeHoverSound();
    // The hover sound's data stays loaded for the whole intrusion, to be replayed from its slot by
    // RoomHotspot_HOVER.
    INTRUDE_HoverSound = LoadSoundData(255, 1, SoundPath("int1.cmp").c_str(), 0);
    INTRUDE_HoverArmed = -1;
    for (int i = 0; i < INTRUDE_WARNINGS; ++i) {
        char name[16];
        // Loads int3.cmp to int7.cmp for the five warnings. A failed load is cleared, so that
        // warning falls back to the beep.
        std::snprintf(name, sizeof name, "int%d.cmp", 3 + i);
        ClearSampleHandle(&INTRUDE_WarningVoices[i]);
        if (LoadSample(&INTRUDE_WarningVoices[i], 1, SoundPath(name).c_str(), 0, 0, FREE_BOTH) != 0)
            ClearSampleHandle(&INTRUDE_WarningVoices[i]);
    }

    GameState.StatusHelpOn = 0;
    // Stops the current flic from looping further.
    if (CurFlic) SetFlicLoops(CurFlic, 0);
    SetState(INTRUDE_ExitButton, LiveState());
    SetState(INTRUDE_DossierPrevious, CS_HIDDEN);
    SetState(INTRUDE_DossierNext, CS_HIDDEN);
    SetState(INTRUDE_FullScreenButton, CS_HIDDEN);
    HidePasswordButtons();
    FreeDossierLines();

    GameState.ScreenCode = SCREEN_INTRUSION_ROOM;
    if (INTRUDE_ScreenIndex >= 0) SelectScreen(GUI_ScreenStack, INTRUDE_ScreenIndex);
    char music[16];
    // Advisor ID 0 plays ice1.cmp, ID 1 plays ice2.cmp, and so on.
    std::snprintf(music, sizeof music, "ice%d.cmp", p->ID + 1);
    StartSoundStream(2, GameConfig.SoundDir, music, 1.0f, 20);

    INTRUDE_Count += 1;
    // The int2 voice plays only on the first three intrusions of a session.
    if (INTRUDE_Count < 4) {
        LoadSample(nullptr, 1, SoundPath("int2.cmp").c_str(), 0, 1, FREE_BOTH);
        WaitSeconds(2.0f);
    }
    ADV_CallButtonsShown = 0;
    INTRUDE_CountdownOn = 1;
    // The first warning falls due INTRUDE_WarningDelays[0] seconds (1 second) from now.
    INTRUDE_Deadline = SOSClock + uint32_t(INTRUDE_WarningDelays[0]) * 1000u;
    INTRUDE_WarningsLeft = INTRUDE_WARNINGS;
    // MoveToRoomScreen also sets the exit and hot-spot states and draws the screen.
    MoveToRoomScreen(0);
    MW_SetCursorColors(23, 2);
}

// ---- the countdown -------------------------------------------------------------------------

void IntrusionCountdownWake(TWake& wake)
{
    // Asks the main loop to wake at the deadline only while warnings remain to fire.
    if (INTRUDE_CountdownOn && INTRUDE_WarningsLeft > 0) wake.After(INTRUDE_Deadline);
}

void ServiceIntrusionCountdown()
{
    if (!INTRUDE_CountdownOn || INTRUDE_WarningsLeft <= 0 || !SOSClockPassed(INTRUDE_Deadline)) return;
    // For example, with five warnings left this is 0, the 30-second warning.
    const int i = INTRUDE_WARNINGS - INTRUDE_WarningsLeft;
    if (IsSampleHandleSet(&INTRUDE_WarningVoices[i])) {
        StartSample(&INTRUDE_WarningVoices[i]);
    } else {
        // With no voice loaded: a 1500 Hz beep for 25 ticks, then the warning text at the top
        // left.
        Plat_SpeakerTone(1500);
        WaitTicks(25, nullptr);
        Plat_SpeakerTone(0);
        TextAt(5, 15, kWarningTexts[i], 255);
    }
    INTRUDE_WarningsLeft -= 1;
    // The last warning ends the intrusion. Otherwise the next delay counts from now.
    if (INTRUDE_WarningsLeft == 0)
        IntrusionTimeUp();
    else
        INTRUDE_Deadline =
            SOSClock + uint32_t(INTRUDE_WarningDelays[INTRUDE_WARNINGS - INTRUDE_WarningsLeft]) * 1000u;
}

// Flips the countdown without moving the deadline. SelectPassword calls it twice around the denial
// voice, so the second call restores the first one's state.
void AccumulateIntrusionTime() { INTRUDE_CountdownOn = INTRUDE_CountdownOn ? 0 : 1; }

void IntrusionTimeUp()
{
    INTRUDE_CountdownOn = 0;
    INTRUDE_WarningsLeft = 0;
    WaitSeconds(1.0f);
    // One of four graded sets of scandals is drawn at random.
    const int draw = RandomRange(0, 3);
    QueueScandals(kCaughtSets[draw], kCaughtCounts[draw]);
    SetCursorShape(0);
    INTRUDE_Returning = 1;
    GameState.StatusHelpOn = 1;
    StopSoundStream(1.0f, 20);
    FreeTerminalImage();
    FreeHoverSound();
    StopWarningVoices();
    // IntrusionTimeUp, unlike a normal exit, sets ADV_GreetOnOpen before the office comes back.
    ADV_GreetOnOpen = 1;
    BackToOffice();
}

// ---- rooms -----------------------------------------------------------------------------------

void MoveToRoomScreen(int32_t n)
{
    // Screen numbers outside the loaded range are ignored.
    if (n < 0 || n >= INTRUDE_ScreenCount) return;
    TAdvisorProfile* p = INTRUDE_Advisor;
    // The first character's garden lies between her second and third rooms.
    if (p && p->ID == 0 && INTRUDE_RoomScreen == 1 && n == 2 && LargestFreeBlock() > 2750000) {
        SetCursorShape(CURSOR_BUSY);
        char file[40];
        std::snprintf(file, sizeof file, "%s_gard.flc", p->FileID);
        TFlic* garden = OpenAdvisorFlic(file, GameConfig.FlicSettings[0].LoadMode, 3.0f);
        SetCursorShape(0);
        if (garden) {
            // The music is faded out and stopped, then the master volume is put back, so the film
            // plays at the earlier level.
            const int32_t volume = DBASE_MasterVolume;
            FadeMasterVolume(1, 20);
            StopSoundStream(0.0f, 0);
            SetMasterVolume(volume);
            PlayFlicToEnd(garden);
            CloseFlic(garden);
            // The room music resumes after the garden film.
            RestartSoundStream();
        }
    }
    INTRUDE_RoomScreen = n;
    GameState.ScreenCode = SCREEN_INTRUSION_ROOM;
    const TRoomScreen& s = INTRUDE_RoomScreens[n];
    // A blank screen shows a normal exit button. A picture screen keeps it invisible and draws GUI
    // image 20 at 570, 448 instead.
    SetState(INTRUDE_ExitButton, s.GraphicKind == '*' ? CS_NORMAL : CS_INVISIBLE);
    HidePasswordButtons();
    for (int j = 0; j < ROOM_MAX_HOTSPOTS; ++j) {
        TPushButton* b = INTRUDE_RoomButtons[j];
        if (!b) continue;
        // Buttons past this screen's hot-spot count are hidden.
        if (j < s.HotspotCount) {
            const TRoomHotspot& h = s.Hotspots[j];
            MoveControl(&b->Head, h.X, h.Y);
            ResizeControl(&b->Head, h.W, h.H);
            SetButtonState(b, LiveState());
        } else {
            SetButtonState(b, CS_HIDDEN);
        }
    }
    if (s.GraphicKind == '*') {
        ClearScreen();
    } else {
        // The first frame is drawn with the palette held back, the flags are restored, and then
        // the frame's own palette fades in.
        FadePaletteOut(FadeSteps);
        ClearScreen();
        const std::string path = AdvisorFilm(s.GraphicFile);
        TFlic* f = OpenFlic(path.c_str(), FLC_PRELOAD, 0, 0.0f);
        if (!f) {
            // A missing room picture ends the game, naming its path.
            const std::string marker = "INTRUDE:MOVETOROOMSCREEN(0)..." + path;
            OopsExit(marker.c_str());
        }
        CentreOnScreen(f);
        FLC_WritePalette = 0;
        FLC_KeepPalette = 1;
        HideCursor();
        StepFlic(f);
        CloseFlic(f);
        if (GUI_Images[20]) DrawRleImage(GUI_Images[20], 570, 448);
        ShowCursor();
        FLC_KeepPalette = 0;
        FLC_WritePalette = 1;
        FadePaletteIn(FLC_PaletteCopy, FadeSteps);
    }
    // The controls are drawn over the new picture.
    if (INTRUDE_ScreenIndex >= 0) DrawScreen(GetStackScreen(GUI_ScreenStack, INTRUDE_ScreenIndex));
    // Off any control, the plain cursor is shown.
    if (!FindControlAt(GUI_ScreenStack, GameState.PointerX, GameState.PointerY)) SetCursorShape(0);
    // A voice still playing is waited out, then stopped and its handle cleared.
    if (IsSampleHandleSet(&ADV_Voice)) {
        WaitSample(&ADV_Voice, 0);
        StopSample(&ADV_Voice, 0);
        ClearSampleHandle(&ADV_Voice);
    }
}

void RoomHotspot_HOVER(int32_t j)
{
    if (j < 0 || j >= INTRUDE_RoomScreens[INTRUDE_RoomScreen].HotspotCount) return;
    const TRoomHotspot& h = INTRUDE_RoomScreens[INTRUDE_RoomScreen].Hotspots[j];
    // Only hot spots flagged 'C' change the cursor.
    if (h.CursorFlag == 'C') {
        const int shape = INTRUDE_Cursors[h.CursorKind];
        if (shape != GUI_CursorShape) SetCursorShape(shape);
        INTRUDE_CursorKind = h.CursorKind;
    }
    // The first clue hot spot hovered arms the sound. Because INTRUDE_HoverArmed is then no longer
    // -1, the sound plays only once.
    if (h.Action == 'C' && INTRUDE_HoverArmed == -1 && INTRUDE_HoverSound != 255) {
        INTRUDE_HoverArmed = j;
        LoadSample(nullptr, 2, nullptr, INTRUDE_HoverSound, 1, 0);
    }
}

void ClickRoomHotspot(TControl* c)
{
    const int j = RoomHotspotIndex(c);
    if (j < 0 || j >= INTRUDE_RoomScreens[INTRUDE_RoomScreen].HotspotCount) return;
    // Any hot-spot click frees a saved terminal picture, closing that terminal to passwords.
    FreeTerminalImage();
    const TRoomHotspot h = INTRUDE_RoomScreens[INTRUDE_RoomScreen].Hotspots[j];
    if (h.Action == 'C') {
        MoveToClue(h.Target);
        return;
    }
    if (h.Action == 'S') {
        MoveToRoomScreen(h.Target);
        return;
    }
    // A 'T' hot spot becomes the terminal. For example, x 100 and width 200 give a right edge of
    // 300, one past the last column.
    INTRUDE_TerminalRect[0] = h.X;
    INTRUDE_TerminalRect[1] = h.Y;
    INTRUDE_TerminalRect[2] = int16_t(h.X + h.W);
    INTRUDE_TerminalRect[3] = int16_t(h.Y + h.H);
    const TRect16 r = TerminalRect();
    INTRUDE_TerminalImage = static_cast<uint8_t*>(NewScreenArea(RectImageBytes(&r)));
    if (!INTRUDE_TerminalImage) OopsExit("INTRUDE:CLICKROOMHOTSPOT(0)");
    HideCursor();
    // The blank terminal is saved before any text is drawn, so the dossier can restore it.
    SaveRectImage(&r, INTRUDE_TerminalImage);
    char name[120] = "";
    if (INTRUDE_Advisor) FormatAdvisorName(INTRUDE_Advisor, name, 7);
    char line[160];
    std::snprintf(line, sizeof line, "User ID: %s", name);
    const int left = h.X, top = h.Y;
    TextAt(left + 40, top + 40, line, 14, true);
    TextAt(left + 40, top + 50, "Security Clearance: Btiuk_8", 14, true);
    TextAt(left + 40, top + 70, "Secured Data", 14, true);
    TextAt(left + 40, top + 80, "Select Correct Password:", 14, true);
    // Five password buttons, 30 pixels apart from 120 below the terminal's top, each labelled 34
    // across and 10 down.
    for (int i = 0; i < 5; ++i) {
        TPushButton* b = INTRUDE_PasswordButtons[i];
        if (!b) continue;
        MoveControl(&b->Head, left + 40, top + 120 + 30 * i);
        SetButtonState(b, CS_NORMAL);
        DrawButton(b);
        if (INTRUDE_Advisor) TextAt(b->Head.X + 34, b->Head.Y + 10, INTRUDE_Advisor->Passwords[i], 14);
    }
    ShowCursor();
    // The terminal's own hot spot is hidden so it cannot be opened again.
    SetState(INTRUDE_RoomButtons[j], CS_HIDDEN);
    SetCursorShape(0);
    PlayAndWait("int12.cmp", 0);
}

void SelectPassword(TControl* c)
{
    // Only one try per intrusion, and only with an advisor and a control.
    if (INTRUDE_PasswordTried || !INTRUDE_Advisor || !c) return;
    // Only the terminal on show takes a password: its picture is saved
    // while it is, and a room screen is on show.
    if (!INTRUDE_TerminalImage || GameState.ScreenCode != SCREEN_INTRUSION_ROOM) return;
    // Password buttons are push buttons made by MakeButton, and Values[0] is their index 0..4.
    TPushButton* b = reinterpret_cast<TPushButton*>(c);
    const int i = b->Values[0];
    TAdvisorProfile* p = INTRUDE_Advisor;
    HideCursor();
    WaitSecondsOrEsc(1.0f);
    // The right choice sets FirewallBreached and leads to the dossier.
    if (i == p->RealPasswordIndex) {
        p->FirewallBreached = 1;
        TextAt(200, 300, "CORRECT PASSWORD - ACCESS GRANTED", 8);
        ShowCursor();
        if (VRELL_State.Active) {
            // With the VRELL state active, a voice file is picked at random: a cabinet slot 0..5,
            // a number 1..2 and a letter a or b. For example, code "xy" gives "xyvvc2b.cmp".
            const int slot = RandomRange(0, 5);
            const char letter = char('a' + RandomRange(0, 1));
            const int number = RandomRange(1, 2);
            const char* code = ADV_Cabinet[slot] ? ADV_Cabinet[slot]->FileID : "";
            char name[40];
            std::snprintf(name, sizeof name, "%svvc%d%c.cmp", code, number, letter);
            LoadSample(nullptr, 1, AdvisorMediaPath(code, name).c_str(), 0, 1, FREE_BOTH);
        }
        WaitSeconds(2.0f);
        JumpToDossier();
        return;
    }
    TextAt(200, 300, "INCORRECT PASSWORD - ACCESS DENIED", 8);
    // Either of two scandal sets, with even odds.
    const int set = RandomRange(1, 100) <= 50 ? 0 : 1;
    QueueScandals(kWrongSets[set], kWrongCounts[set]);
    ShowCursor();
    // The countdown is flipped around the denial voice, and the second call flips it back.
    AccumulateIntrusionTime();
    const std::string path = SoundPath("int14.cmp");
    TSampleHandle h;
    ClearSampleHandle(&h);
    // If the voice cannot load or its wait fails, a one-second pause stands in for it.
    if (LoadSample(&h, 1, path.c_str(), 0, 1, FREE_BOTH) != 0 || !WaitSample(&h, 0)) WaitSeconds(1.0f);
    if (IsSampleHandleSet(&h)) StopSample(&h, 0);
    INTRUDE_PasswordTried = 1;
    AccumulateIntrusionTime();
}

// ---- clues -----------------------------------------------------------------------------------

int ReadClueText(const TRoomClue& clue, std::string (&lines)[CLUE_TEXT_LINES])
{
    // Returns -1 when there is no clue file or it cannot be opened.
    const std::string file = AdvisorFile(INTRUDE_ClueFile ? INTRUDE_ClueFile : "");
    FILE* f = INTRUDE_ClueFile ? Dos_fopen(file.c_str(), "rt") : nullptr;
    if (!f) return -1;
    std::string line;
    // Skips DescFirst - 1 lines. For example, DescFirst 5 skips four lines and reads from the
    // fifth.
    for (int i = 1; i < clue.DescFirst && ReadLine(f, line); ++i) {}
    int n = 0;
    while (n < clue.DescCount && n < CLUE_TEXT_LINES && ReadLine(f, line)) lines[n++] = line.substr(0, 119);
    std::fclose(f);
    return n;
}

void MoveToClue(int32_t k)
{
    // Clue numbers outside the loaded range are ignored.
    if (k < 0 || k >= INTRUDE_ClueCount || !INTRUDE_Advisor) return;
    TAdvisorProfile* p = INTRUDE_Advisor;
    // Viewing a clue flips the countdown.
    AccumulateIntrusionTime();
    INTRUDE_Clue = k;
    // ParseRoom keeps clue targets below ADV_ROOM_PROBES, so this write stays in range.
    p->RoomProbes[k] = 1;
    SetState(INTRUDE_FullScreenButton, CS_HIDDEN);
    SetState(INTRUDE_ExitButton, CS_HIDDEN);
    HideRoomButtons();
    // A clue taken from beside the terminal leaves it: its password buttons
    // would be drawn over the clue's page and still answer there.
    HidePasswordButtons();
    GameState.ScreenCode = SCREEN_INTRUSION_CLUE_INTRO;
    FLC_PreloadPumpsStream = INTRUDE_SoundFill;
    const TRoomClue& clue = INTRUDE_RoomClues[k];

    // An 'S' intro is shown as a still picture; any other intro kind is played as a flic.
    if (clue.IntroFile) {
        if (clue.IntroKind == 'S') {
            FadePaletteOut(FadeSteps);
            ClearScreen();
            ShowStill(clue.IntroFile);
        } else {
            PlayClueFlic(clue.IntroKind, clue.IntroFile, false);
        }
    }
    if (clue.GraphicFile) {
        switch (clue.GraphicKind) {
        case 'F':
        case 'P': PlayClueFlic(clue.GraphicKind, clue.GraphicFile, false); break;
        case 'S':
            FadePaletteOut(FadeSteps);
            ShowStill(clue.GraphicFile);
            break;
        case 'T':
            FadePaletteOut(FadeSteps);
            ClearScreen();
            // The saved palette is restored in one step, so the text box shows on a black screen.
            FadePaletteIn(SavedPalette, 1);
            ShowClueText(clue);
            break;
        default: break;
        }
    }

    // The folder: the clue is filed.
    SetCursorShape(0);
    char path[200];
    std::snprintf(path, sizeof path, "%sclue_fol.flc", GameConfig.FlicsDir);
    TFlic* folder = OpenFlic(path, FLC_PRELOAD, 0, 0.5f);
    TSampleHandle voice;
    ClearSampleHandle(&voice);
    // A cabinet position outside 0..5 counts as slot 0.
    const int slot = p->CabPos >= 0 && p->CabPos < 6 ? p->CabPos : 0;
    // Visits one and two play int9, the third plays int8, and later visits play nothing.
    if (INTRUDE_ClueVisits[slot] < 3) {
        INTRUDE_ClueVisits[slot] += 1;
        const char* name = INTRUDE_ClueVisits[slot] == 3 ? "int8.cmp" : "int9.cmp";
        if (LoadSample(&voice, 1, SoundPath(name).c_str(), 0, 0, FREE_BOTH) != 0) ClearSampleHandle(&voice);
    }
    GameConfig.FadeSound = 1;
    FadePaletteOut(FadeSteps);
    StopSoundStream(0.0f, 0);
    if (folder) {
        // The folder's first frame is drawn with the palette held back. The voice starts, the
        // palette fades in, and the rest of the flic plays.
        FLC_WritePalette = 0;
        FLC_KeepPalette = 1;
        HideCursor();
        StepFlic(folder);
        ShowCursor();
        FLC_KeepPalette = 0;
        FLC_WritePalette = 1;
    }
    if (IsSampleHandleSet(&voice)) StartSample(&voice);
    FadePaletteIn(folder ? FLC_PaletteCopy : SavedPalette, FadeSteps);
    if (folder) {
        PlayFlicToEnd(folder);
        CloseFlic(folder);
    }
    WaitSeconds(1.0f);
    FadePaletteOut(32);

    GameState.ScreenCode = SCREEN_INTRUSION_CLUE;
    ClearScreen();
    RestartSoundStream();
    // On the clue page, a click anywhere shows the clue full-screen and then ends the intrusion.
    SetState(INTRUDE_FullScreenButton, LiveState());
    std::snprintf(path, sizeof path, "%sclue_bkg.flc", GameConfig.FlicsDir);
    TFlic* bkg = OpenFlic(path, FLC_PRELOAD, 0, 0.0f);
    // The clue page background must exist.
    if (!bkg) OopsExit("INTRUDE:MOVETOCLUE(1)");
    FLC_WritePalette = 0;
    FLC_KeepPalette = 1;
    HideCursor();
    StepFlic(bkg);
    ShowCursor();
    CloseFlic(bkg);
    FLC_KeepPalette = 0;
    FLC_WritePalette = 1;
    if (INTRUDE_ScreenIndex >= 0) DrawScreen(GetStackScreen(GUI_ScreenStack, INTRUDE_ScreenIndex));
    FadePaletteIn(FLC_PaletteCopy, FadeSteps);

    if (clue.DescCount > 0) {
        std::string lines[CLUE_TEXT_LINES];
        const int n = ReadClueText(clue, lines);
        if (n < 0) OopsExit("INTRUDE:FULLSCREENCLICK(6)");
        HideCursor();
        for (int i = 0; i < n; ++i) {
            if (i == 0)
                TextAt(100, 100, lines[0].c_str(), 8, true);
            else if (lines[i].empty() || lines[i][0] != ' ')
                TextAt(100, 100 + 10 * i, lines[i].c_str(), 0, true);
        }
        ShowCursor();
        // The lines that begin with blanks are typed out, one character at a time.
        for (int i = 1; i < n; ++i) {
            if (lines[i].empty() || lines[i][0] != ' ') continue;
            // Typing starts at the first non-blank, at 8 pixels per column and 25 ticks per
            // character. For example, "   ab" types 'a' at x 124 and 'b' at x 132.
            for (size_t col = lines[i].find_first_not_of(' '); col != std::string::npos && col < lines[i].size();
                 ++col) {
                const char ch[2] = {lines[i][col], 0};
                TextAt(100 + 8 * int(col), 100 + 10 * i, ch, 23, true);
                WaitTicks(25, RunIdleTasks);
            }
        }
    } else {
        // With no description, a fixed caption fills the page.
        TextAt(250, 240, "Clue Description", 255, true);
    }
    FLC_PreloadPumpsStream = 0;
    SetCursorShape(INTRUDE_Cursors[0]);
    INTRUDE_CursorKind = 0;
}

void FullScreenClick(TControl*)
{
    if (INTRUDE_Clue < 0 || INTRUDE_Clue >= INTRUDE_ClueCount) return;
    const TRoomClue& clue = INTRUDE_RoomClues[INTRUDE_Clue];
    GameState.ScreenCode = SCREEN_INTRUSION_CLUE;
    FadePaletteOut(FadeSteps);
    HideCursor();
    ClearScreen();
    // Flips the countdown again before the full-screen view.
    AccumulateIntrusionTime();
    if (clue.GraphicFile) {
        switch (clue.GraphicKind) {
        case 'F': PlayClueFlic('F', clue.GraphicFile, true); break;
        case 'P': PlayClueFlic('P', clue.GraphicFile, true); break;
        case 'S':
            // The 4-second hold applies only when the picture opened.
            if (ShowStill(clue.GraphicFile)) WaitSecondsOrEsc(4.0f);
            break;
        case 'T':
            FadePaletteIn(SavedPalette, 1);
            ShowClueText(clue);
            break;
        default: break;
        }
        FadePaletteOut(FadeSteps);
    }
    ShowCursor();
    // ScreenCode is now SCREEN_INTRUSION_CLUE, so the exit handler ends the intrusion.
    IntrusionScreen_EXIT(nullptr);
}

// ---- the dossier -------------------------------------------------------------------------------

int LoadDossierLines(const char* path)
{
    FILE* f = Dos_fopen(path, "rt");
    // Returns 0 when the file cannot be opened, before any old lines are freed.
    if (!f) return 0;
    FreeDossierLines();
    std::string line;
    int count = 0;
    // The first line gives the number of lines to read, clamped to 0..INTRUDE_DOSSIER_MAX. For
    // example, "500" is cut to the maximum.
    if (ReadLine(f, line)) count = std::atoi(line.c_str());
    count = std::clamp(count, 0, INTRUDE_DOSSIER_MAX);
    int n = 0;
    // Whole lines, however long: a long line never shifts the ones after it.
    while (n < count && ReadLine(f, line)) {
        // Each line is kept up to 255 characters.
        INTRUDE_DossierLines[n] = strdup(line.substr(0, 255).c_str());
        if (!INTRUDE_DossierLines[n]) OopsExit("INTRUDE:JUMPTODOSSIER(1)");
        ++n;
    }
    std::fclose(f);
    // May be fewer than the header claims if the file ends early.
    INTRUDE_DossierCount = n;
    return 1;
}

void JumpToDossier()
{
    TAdvisorProfile* p = INTRUDE_Advisor;
    if (!p) return;
    // Reaching the dossier stops the countdown for good.
    INTRUDE_CountdownOn = 0;
    GameState.ScreenCode = SCREEN_INTRUSION_DOSSIER;
    SetState(INTRUDE_ExitButton, LiveState());
    HideRoomButtons();
    HidePasswordButtons();
    SetCursorShape(CURSOR_BUSY);

    char path[80];
    std::snprintf(path, sizeof path, "%s%s\\doss_%s.txt", ADV_TEXT_DIR, p->FileID, p->FileID);
    if (!LoadDossierLines(path)) OopsExit("INTRUDE:JUMPTODOSSIER(0)");
    SetCursorShape(0);

    // The blank terminal picture replaces the password screen.
    RestoreTerminalImage();
    const int left = INTRUDE_TerminalRect[0], bottom = INTRUDE_TerminalRect[3];
    // The page buttons sit 50 pixels left of the terminal's centre, raised 20 pixels for advisor
    // ID 2. For example, a terminal spanning 100..300 gives x 150.
    const int x = left + (INTRUDE_TerminalRect[2] - left) / 2 - 50;
    const int lift = p->ID == 2 ? 20 : 0;
    if (INTRUDE_DossierPrevious) MoveControl(&INTRUDE_DossierPrevious->Head, x, bottom - 60 - lift);
    if (INTRUDE_DossierNext) MoveControl(&INTRUDE_DossierNext->Head, x, bottom - 38 - lift);
    DrawDossierButtons();
    INTRUDE_DossierTop = 0;
    DrawDossierPage();
}

void Dossier_NEXT(TControl*)
{
    // Pages forward only while lines remain past this page.
    if (INTRUDE_DossierTop + INTRUDE_DOSSIER_PAGE >= INTRUDE_DossierCount) return;
    // Restoring the saved terminal clears the old page's text before the buttons and new page are
    // drawn.
    RestoreTerminalImage();
    DrawDossierButtons();
    INTRUDE_DossierTop += INTRUDE_DOSSIER_PAGE;
    DrawDossierPage();
}

void Dossier_PREVIOUS(TControl*)
{
    if (INTRUDE_DossierTop <= 0) return;
    RestoreTerminalImage();
    DrawDossierButtons();
    INTRUDE_DossierTop = std::max(0, INTRUDE_DossierTop - INTRUDE_DOSSIER_PAGE);
    DrawDossierPage();
}

// ---- leaving -------------------------------------------------------------------------------------

void IntrusionScreen_EXIT(TControl*)
{
    SetState(INTRUDE_ExitButton, CS_HIDDEN);
    SetState(INTRUDE_FullScreenButton, CS_HIDDEN);
    switch (GameState.ScreenCode) {
    // Codes 805 and 804 and the clue intro go back to the current room screen. Code 805 first
    // hides the password buttons.
    case 805: HidePasswordButtons(); [[fallthrough]];
    case SCREEN_INTRUSION_CLUE_INTRO:
    case 804: MoveToRoomScreen(INTRUDE_RoomScreen); return;
    // Only the room, clue and dossier screens end the intrusion; any other code is ignored.
    case SCREEN_INTRUSION_ROOM:
    case SCREEN_INTRUSION_CLUE:
    case SCREEN_INTRUSION_DOSSIER: break;
    default: return;
    }
    INTRUDE_CountdownOn = 0;
    INTRUDE_Returning = 1;
    GameState.StatusHelpOn = 1;
    StopSoundStream(1.0f, 20);
    FadePaletteOut(FadeSteps);
    StopWarningVoices();
    FreeHoverSound();
    FreeTerminalImage();
    // Zeroing the warnings keeps both the wake and the service routine idle.
    INTRUDE_WarningsLeft = 0;
    // The int10 voice plays on leaving only when no password was tried.
    if (!INTRUDE_PasswordTried) PlayAndWait("int10.cmp", 0);
    BackToOffice();
}
