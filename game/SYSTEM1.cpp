// The system sector: menu, saved-world slots, options and the outro.
#include "game/SYSTEM1.h"
#include "platform/dos.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "advisors/advcalls.h"
#include "engine/READFLC.h"
#include "engine/VEXILGUI.h"
#include "shell/msgbox.h"
#include "engine/rleimage.h"
#include "engine/timers.h"
#include "sectors/hubcalls.h"
#include "sectors/sectorbar.h"
#include "sectors/sectorservices.h"
#include "platform/fatal.h"
#include "game/ENTRANC1.h"
#include "engine/INIT.h"
#include "engine/INTRFAC5.h"
#include "shell/clock.h"
#include "shell/curcountry.h"
#include "shell/datastore.h"
#include "game/gameover.h"
#include "shell/gamestate.h"
#include "sim/savedworld.h"
#include "shell/screenmedia.h"
#include "game/startmenu.h"
#include "shell/status.h"
#include "shell/voicequeue.h"
#include "sim/QSTUFF.h"
#include "sim/simport.h"
#include "sim/simworld.h"
#include "game/prescinema.h"
#include "traitor/vrellcalls.h"

// The text a slot button carries when it names no world. ReadSlotLines fills missing lines with
// it, FillSlotButtons puts it back on any slot whose files are gone, and SlotAction_CLICK neither
// saves nor loads while the slot text still equals it.
const char* const SLOT_EMPTY = "< empty >";
void* SYSTEM_SavedArea = nullptr;
// The slot last clicked, counted from 1, so slot button i gives i + 1; it is 0 until the first
// click. SlotAction_CLICK ends the program unless it lies from 1 to 9.
int8_t SelectedGame = 0;
// The selected slot's description. It is copied from the button when the slot is clicked, edited
// through SYSTEM_SlotEntry on the save page, and handed to SaveAGame as the world's description.
char SYSTEM_SlotText[64];
// Set only by AutoSave_CLICK. SlotWindow_DRAW reads it when the window opens on a page that is
// neither the save page nor a load page, to choose between LOAD SUCCESSFUL and LOAD FAILED.
uint8_t SYSTEM_LastLoadOK = 0;
TPushButton* SYSTEM_MenuButtons[5];
TControlList* SYSTEM_SlotList = nullptr;
TRadioGroup* SYSTEM_SlotGroup = nullptr;
TPushButton* SYSTEM_SlotButtons[SLOT_COUNT];
TControlList* SYSTEM_OptionsList = nullptr;
TPushButton* SYSTEM_OptionButtons[7];
char SYSTEM_OptionText[7][64];
TWindow* SYSTEM_SlotWindow = nullptr;
TTextEntry* SYSTEM_SlotEntry = nullptr;
TPushButton* SYSTEM_SlotAction = nullptr;
TPushButton* SYSTEM_SlotCancel = nullptr;
char SYSTEM_Instructions[251];

static const char* const SLOT_LIST_FAILED =
    "The world was saved, but the list of saved worlds could not be written to the hard drive.  It is written "
    "again when VexilVrell next starts; make sure the hard drive has free space.";
static const char* const SAVE_PENDING_TEXT =
    "The world was saved, but some of its files could not yet take their places on the hard drive.  The save "
    "will be completed when VexilVrell next starts.";
// A slot whose world is whole but whose own description is lost, where
// savegame.txt has no name for it either.
static const char* const SLOT_NAME_DAMAGED_TEXT = "damaged description";
// The part of the screen saved just after the background is drawn. Restoring it wipes the labels
// and buttons of the page being left before another page is drawn in the same place.
static const TRect16 kSavedRect = {100, 75, 527, 479};
static const char* const kMenuLabels[5] = {"Load Most Recent Auto Save", "Load a Saved World", "Save this World",
                                           "Simulation Options", "Exit VexilVrell"};
// The top edge of each menu button. DrawSystemScreen draws each label 10 pixels lower, so the
// button at 140 has its label at 150.
static const int kMenuY[5] = {100, 140, 180, 260, 300};
// Each format takes the action first and the current state second, so an option that is on reads
// "Turn ... off (currently ON)". The order matches OptionOn, Toggle and the option callbacks.
static const char* const kOptionFormats[7] = {
    "Turn Elections %-s    (currently %-s)", "Turn Clock %-s        (currently %-s)",
    "Turn Disasters %-s    (currently %-s)", "Turn Animations %-s   (currently %-s)",
    "Turn Auto-Pilot %-s   (currently %-s)", "Turn Sounds %-s       (currently %-s)",
    "Turn Music %-s        (currently %-s)"};

// The load and save codes plus 902 and 1002. SlotButton_CLICK ignores clicks on any other page,
// and that includes the scenario page.
static bool IsSlotPage(int32_t code) { return code == 502 || code == 503 || code == 902 || code == 1002; }
// Every slot page except the save page. SlotWindow_DRAW uses it to choose the load layout.
static bool IsLoadPage(int32_t code) { return code == 502 || code == 902 || code == 1002; }

// Index 4, auto-pilot, counts as on only while messages last 5 seconds; Toggle switches
// MessageSeconds between 5 and 32767. Every index past 5 reads the music setting.
static bool OptionOn(int i)
{
    switch (i) {
    case 0: return GameState.ElectionsOn;
    case 1: return GameState.ClockOn;
    case 2: return GameState.DisastersOn;
    case 3: return GameState.AnimationsOn;
    case 4: return GameState.MessageSeconds == 5;
    case 5: return GameState.SoundsOn;
    default: return GameState.MusicOn;
    }
}

// Rebuilds option i's label into its own 64-byte buffer, which both the button and
// DrawSystemScreen use. The button is updated only if it already exists, so the text can be built
// before the buttons are made.
static void SetOptionText(int i)
{
    bool on = OptionOn(i);
    std::snprintf(SYSTEM_OptionText[i], sizeof SYSTEM_OptionText[i], kOptionFormats[i], on ? "off" : "on",
                  on ? "ON" : "OFF");
    if (SYSTEM_OptionButtons[i])
        SetControlText(&SYSTEM_OptionButtons[i]->Head, SYSTEM_OptionText[i], 301, 40);
}

void BuildOptionTexts()
{
    for (int i = 0; i < 7; i++)
        SetOptionText(i);
}

// Creates every control of the system sector once: five menu buttons, nine slot buttons in a radio
// group inside a hidden list, seven hidden option buttons, and the slot window with its entry,
// action and cancel buttons. Later pages only show, hide, move and relabel these controls, so this
// must run before any page opens.
void BuildSystemSectorButtons()
{
    TScreen* s = EnsureStackScreen(STACK_SYSTEM);
    // The sector's shared controls: the jump bar, the alarm strip and the
    // virtual host corner.
    if (VORTEX_JumpBar) AddScreenControl(s, &VORTEX_JumpBar->Head);
    if (VORTEX_AlarmStrip) AddScreenZone(s, VORTEX_AlarmStrip);
    if (VORTEX_VirtualHostCorner) AddScreenZone(s, VORTEX_VirtualHostCorner);
    // The callbacks follow the order of kMenuLabels and kMenuY. SystemPage_BACK relies on load,
    // save and options being buttons 1, 2 and 3.
    static const TControlCallback menu[5] = {AutoSave_CLICK, LoadWorldMenu_CLICK, SaveWorldMenu_CLICK,
                                             SimOptions_CLICK, ExitGame_CLICK};
    for (int i = 0; i < 5; i++) {
        SYSTEM_MenuButtons[i] = NewPushButton(CS_NORMAL, 150, kMenuY[i], 29, 28, nullptr, nullptr, menu[i]);
        SetControlText(&SYSTEM_MenuButtons[i]->Head, kMenuLabels[i], 301, 40);
        AddScreenControl(s, &SYSTEM_MenuButtons[i]->Head);
    }
    SYSTEM_SlotList = NewControlList();
    SYSTEM_SlotGroup = NewRadioGroup();
    for (int i = 0; i < SLOT_COUNT; i++) {
        // Each slot button starts at y 75 + 40 * i, which puts slot 9 at 395. FillSlotButtons
        // moves them again for each page before it is shown.
        SYSTEM_SlotButtons[i] = NewPushButton(CS_NORMAL, 150, 75 + 40 * i, 29, 28, nullptr, nullptr, SlotButton_CLICK);
        SetControlText(&SYSTEM_SlotButtons[i]->Head, SLOT_EMPTY, 301, 40);
        // Grouping the buttons lets SetRadioSelection with nullptr clear the highlighted slot
        // after each action or cancel.
        AddRadioButton(SYSTEM_SlotGroup, SYSTEM_SlotButtons[i]);
    }
    AddToControlList(SYSTEM_SlotList, &SYSTEM_SlotGroup->Head);
    SetControlState(&SYSTEM_SlotList->Head, CS_HIDDEN);
    AddScreenControl(s, &SYSTEM_SlotList->Head);

    SYSTEM_OptionsList = NewControlList();
    static const TControlCallback options[7] = {ElectionsOption_CLICK, ClockOption_CLICK, DisastersOption_CLICK,
                                                AnimationsOption_CLICK, AutoPilotOption_CLICK,
                                                SoundsOption_CLICK, MusicOption_CLICK};
    for (int i = 0; i < 7; i++) {
        // Option buttons start at y 140 and are 40 pixels apart. DrawSystemScreen draws their
        // labels at 150 + 40 * i, 10 pixels below each top.
        SYSTEM_OptionButtons[i] = NewPushButton(CS_NORMAL, 150, 140 + 40 * i, 29, 28, nullptr, nullptr, options[i]);
        AddToControlList(SYSTEM_OptionsList, &SYSTEM_OptionButtons[i]->Head);
    }
    // Runs after the buttons exist, so every option button receives its text.
    BuildOptionTexts();
    SetControlState(&SYSTEM_OptionsList->Head, CS_HIDDEN);
    AddScreenControl(s, &SYSTEM_OptionsList->Head);
    AddScreenControl(s, &HubSectorExit()->Head);

    // The draw callback lays out the window's contents for the current page. The close callback
    // restores the mouse limits and turns the slot buttons back on.
    SYSTEM_SlotWindow = NewWindow(100, 200, 300, 134, 1, SlotWindow_DRAW, SlotWindow_CLOSE);
    SYSTEM_SlotEntry = NewTextEntry(CS_NORMAL, 14, 64, 272, 20, nullptr, nullptr, SlotEntry_ACCEPT, SYSTEM_SlotText);
    SetTextEntryEditCallback(SYSTEM_SlotEntry, SlotEntry_EDIT);
    SYSTEM_SlotAction = NewPushButton(CS_NORMAL, 14, 94, 57, 25, nullptr, nullptr, SlotAction_CLICK);
    SYSTEM_SlotCancel = NewPushButton(CS_NORMAL, 81, 94, 58, 26, nullptr, nullptr, SlotCancel_CLICK);
    AddToWindow(SYSTEM_SlotWindow, &SYSTEM_SlotEntry->Head);
    AddToWindow(SYSTEM_SlotWindow, &SYSTEM_SlotAction->Head);
    AddToWindow(SYSTEM_SlotWindow, &SYSTEM_SlotCancel->Head);
}

// Clearing the pointer makes RestoreSavedArea do nothing until DrawSystemSector saves the area
// again.
void FreeSystemSavedArea()
{
    FreeScreenArea(SYSTEM_SavedArea);
    SYSTEM_SavedArea = nullptr;
}

// The cursor is hidden while the image is put back, so it is neither painted over nor left behind
// in the restored picture.
static void RestoreSavedArea()
{
    if (SYSTEM_SavedArea) {
        HideCursor();
        RestoreRectImage(&kSavedRect, SYSTEM_SavedArea);
        ShowCursor();
    }
}

// Acts on the radio group only and leaves the list's own state alone. SlotWindow_DRAW hides the
// slots while the window is open, and SlotWindow_CLOSE shows them again.
void SetSlotListState(int state)
{
    if (SYSTEM_SlotGroup)
        SetControlState(&SYSTEM_SlotGroup->Head, state);
}

void HideSlotList()
{
    if (SYSTEM_SlotList)
        SetControlState(&SYSTEM_SlotList->Head, CS_HIDDEN);
}

// Text is drawn with a clear fill, so only the glyphs are painted over the background. The solid
// pattern is set again for the drawing calls that follow.
static void DrawLabel(int x, int y, const char* text, int colour)
{
    MW_TextAlign(MW_ALIGN_LEFT, MW_ALIGN_BOTTOM);
    MW_FillPattern(MW_PATTERN_CLEAR);
    DrawText(int16_t(x), int16_t(y), text, int16_t(colour));
    MW_FillPattern(MW_PATTERN_SOLID);
}

// Draws the text labels of whichever page GameState.ScreenCode names, beside the buttons placed
// for that page. Any other code draws nothing.
void DrawSystemScreen()
{
    int32_t code = GameState.ScreenCode;
    if (code == SCREEN_SYSTEM_MENU) {
        for (int i = 0; i < 5; i++)
            DrawLabel(190, kMenuY[i] + 10, kMenuLabels[i], 50);
    } else if (IsSlotPage(code) || code == SCREEN_LOAD_SCENARIO) {
        // Labels sit 10 pixels below the button tops that FillSlotButtons sets (75, or 125 on page
        // 1002). For example, slot 3 on the load page has its button at 155 and its label at 165.
        int base = code == 1002 ? 135 : 85;
        for (int i = 0; i < SLOT_COUNT; i++)
            DrawLabel(190, base + 40 * i, GetControlText(&SYSTEM_SlotButtons[i]->Head), 50);
    } else if (code == SCREEN_SIM_OPTIONS) {
        for (int i = 0; i < 7; i++)
            DrawLabel(190, 150 + 40 * i, SYSTEM_OptionText[i], OptionOn(i) ? 4 : 50);
    }
}

// The screen code is set before drawing because DrawSystemSector ends in DrawSystemScreen, which
// draws the menu labels only for SCREEN_SYSTEM_MENU.
void SystemScreenOpen()
{
    GameState.ScreenCode = SCREEN_SYSTEM_MENU;
    EnsureStackScreen(STACK_SYSTEM);
    SelectScreen(GUI_ScreenStack, STACK_SYSTEM);
    SetControlState(&HubSectorExit()->Head, CS_INVISIBLE);
    SetControlText(&HUB_SectorExit->Head, "System Menu Exit", 301, 40);
    SetControlState(&SYSTEM_OptionsList->Head, CS_HIDDEN);
    HideSlotList();
    // Buttons hidden by an earlier visit to a slot page or the options page are made normal again.
    for (TPushButton* b : SYSTEM_MenuButtons)
        SetButtonState(b, CS_NORMAL);
    CloseBackgroundFlic();
    HideCursor();
    DrawSystemSector();
    ShowCursor();
    StartExitIcon("sys_exit.flc", 587, 434);
    // DrawSystemSector drew with flic palette writes off. They are turned back on here, and the
    // palette is faded in from the flic's copy.
    FLC_KeepPalette = 0;
    FLC_WritePalette = 1;
    FadePaletteIn(FLC_PaletteCopy, FadeSteps);
    // The game clock stays stopped while the sector is open; SystemScreenClose starts it again.
    SetClockRunning(0);
    ADV_CallButtonsShown = 0;
    GameState.FlicFollowsClock = 0;
    char path[200];
    std::snprintf(path, sizeof path, "%ssysin9.cmp", GameConfig.SysVoiceDir);
    QueueVoiceMessage(path, VOICE_CLIP, 0, 1, -1, -1);
    StartScreenMusic("outro.cmp");
}

// The system screen as its opening draws it: the background, the saved
// area, the screen and its labels, the mouse on the jump bar's system
// point. Flic palette writes are left off.
void DrawSystemSector()
{
    // Palette writes stay off while the background flic's frame is drawn, so the frame appears
    // without changing the colours; SystemScreenOpen fades the palette in afterwards.
    FLC_WritePalette = 0;
    FLC_KeepPalette = 1;
    SetCursorShape(0);
    SetCursorColours(2, 23);
    MW_BackColor(0);
    MW_EraseRect(0, 0, 640, 480);
    char path[200];
    std::snprintf(path, sizeof path, "%svv_bkgd.flc", GameConfig.FlicsDir);
    // One StepFlic draws a single frame as the background. If the file does not open, the screen
    // stays erased to black.
    if (TFlic* f = OpenFlic(path, FLC_PRELOAD, 0, 0.0f)) {
        StepFlic(f);
        CloseFlic(f);
    }
    // The area is saved after the background but before any control is drawn, so restoring it
    // later gives back plain background. If the area cannot be saved, the program ends.
    FreeSystemSavedArea();
    SYSTEM_SavedArea = SaveScreenArea(&kSavedRect);
    if (!SYSTEM_SavedArea)
        OopsExit("SYSTEM1:SYSTEMSCREENOPEN(0)");
    MW_PenColor(20);
    SelectJumpBarButton(JUMP_SYSTEM);
    DrawScreen(GetStackScreen(GUI_ScreenStack, STACK_SYSTEM));
    DrawSystemScreen();
    if (VORTEX_JumpBar && VORTEX_JumpBar->Head.X > JUMP_SYSTEM)
        MoveMouseToControl(&VORTEX_JumpBar->Members[JUMP_SYSTEM]->Head);
    StatusText[0] = 0;
    RefreshHover(GUI_ScreenStack);
}

// Undoes SystemScreenOpen's clock stop and releases the saved background area.
void SystemScreenClose()
{
    SetClockRunning(1);
    GameState.FlicFollowsClock = 1;
    FreeSystemSavedArea();
    CloseBackgroundFlic();
}

static TScreen* CurrentScreen() { return GetStackScreen(GUI_ScreenStack, GUI_ScreenStack->Current); }

// The slot list is shared by the system, start and game-over screens, so it is added to whichever
// screen is current. The loop returns early if the list is already there, so it is added only
// once. Nothing happens when there is no current screen.
static void AttachSlotList()
{
    TScreen* s = CurrentScreen();
    if (!s)
        return;
    for (int i = 0; i < s->ControlCount; i++)
        if (s->Controls[i] == &SYSTEM_SlotList->Head)
            return;
    AddScreenControl(s, &SYSTEM_SlotList->Head);
}

// Leaves out empty when the file is missing or empty, and cuts the line at its first CR or LF. At
// most size - 1 characters are kept.
static void ReadFirstLine(const char* file, char* out, int size)
{
    out[0] = 0;
    if (FILE* f = Dos_fopen(file, "rt")) {
        if (std::fgets(out, size, f))
            out[std::strcspn(out, "\r\n")] = 0;
        std::fclose(f);
    }
}

// The nine lines of a description file, each cut to SLOT_TEXT_MAX
// characters, "< empty >" where the file has no line; false when the file
// does not open.
static bool ReadSlotLines(const char* file, std::string lines[SLOT_COUNT])
{
    for (int i = 0; i < SLOT_COUNT; i++)
        lines[i] = SLOT_EMPTY;
    FILE* f = Dos_fopen(file, "rt");
    if (!f)
        return false;
    // The buffer has room for SLOT_TEXT_MAX characters, the newline and the terminator. A
    // 40-character line therefore arrives whole, while a 41-character line fills the buffer
    // without its newline, is cut to 40 characters, and has only its newline skipped.
    char line[SLOT_TEXT_MAX + 2];
    for (int i = 0; i < SLOT_COUNT && std::fgets(line, sizeof line, f); i++) {
        // A last line that has no newline also counts as not whole; the skip loop then simply
        // meets the end of the file.
        bool whole = std::strchr(line, '\n') != nullptr;
        line[std::strcspn(line, "\r\n")] = 0;
        lines[i] = std::string(line).substr(0, SLOT_TEXT_MAX);
        if (!whole) { // a longer line: the rest is passed over
            int ch;
            while ((ch = std::fgetc(f)) != EOF && ch != '\n') {}
        }
    }
    std::fclose(f);
    return true;
}

// The saved worlds' descriptions: a slot's own, committed with its files,
// wherever it has one (so each names the world its slot holds, whatever
// savegame.txt was left saying), else savegame.txt's line; a slot whose own
// is lost and that savegame.txt calls free is still named.
static void SavedSlotLines(std::string lines[SLOT_COUNT])
{
    // If savegame.txt is missing, every line stays "< empty >" until the slots' own descriptions
    // are applied.
    ReadSlotLines("savegame.txt", lines);
    for (int i = 0; i < SLOT_COUNT; i++) {
        std::string own;
        // Slots are numbered from 1 here, so index 0 asks for slot 1.
        const TSlotName name = SlotDescription(int16_t(i + 1), &own);
        if (name == SLOT_NAMED)
            lines[i] = own.substr(0, SLOT_TEXT_MAX);
        else if (name == SLOT_NAME_DAMAGED && lines[i] == SLOT_EMPTY)
            lines[i] = SLOT_NAME_DAMAGED_TEXT;
    }
}

// savegame.txt replaced whole, so that a crash never leaves it empty (every
// slot would then read "< empty >").
static bool WriteSlotLines(const std::string lines[SLOT_COUNT])
{
    std::string text;
    for (int i = 0; i < SLOT_COUNT; i++)
        text += lines[i] + "\n";
    // Dos_ReplaceFile returns 0 on success, so true means the whole nine-line file was written.
    return Dos_ReplaceFile("savegame.txt", text.data(), text.size()) == 0;
}

// savegame.txt with one slot's line replaced and every other line kept as
// it stands, also one the page shows as "< empty >" for want of its files.
static bool WriteSlotLine(int index, const std::string& text)
{
    // A missing savegame.txt leaves old empty. The file then becomes nine "< empty >" lines, with
    // the new text in place of one of them.
    std::string old;
    if (FILE* f = Dos_fopen("savegame.txt", "rb")) {
        char buf[512];
        size_t n;
        while ((n = std::fread(buf, 1, sizeof buf, f)) > 0)
            old.append(buf, n);
        std::fclose(f);
    }
    std::vector<std::string> lines;
    // Splits on '\n' alone, so a '\r' stays inside its line and is written back unchanged. A final
    // newline adds no empty line: "A\nB\n" gives {"A", "B"}.
    for (size_t at = 0; at < old.size();) {
        size_t end = old.find('\n', at);
        if (end == std::string::npos)
            end = old.size();
        lines.push_back(old.substr(at, end - at));
        at = end + 1;
    }
    // The list is padded to nine lines so that any index from 0 to 8 exists. Lines past the ninth
    // are kept and written back.
    while (lines.size() < size_t(SLOT_COUNT))
        lines.push_back(SLOT_EMPTY);
    lines[size_t(index)] = text;
    std::string out;
    for (const std::string& l : lines)
        out += l + "\n";
    return Dos_ReplaceFile("savegame.txt", out.data(), out.size()) == 0;
}

// file holds savegame.txt as it stands, and held holds what the slot pages would show. The file is
// rewritten only when some line differs, so a correct file is left untouched and true is returned.
bool MendSlotDescriptions()
{
    std::string file[SLOT_COUNT], held[SLOT_COUNT];
    ReadSlotLines("savegame.txt", file);
    SavedSlotLines(held);
    for (int i = 0; i < SLOT_COUNT; i++)
        if (file[i] != held[i])
            return WriteSlotLines(held);
    return true;
}

// Prepares the slot page named by GameState.ScreenCode: it attaches the list, places the buttons,
// labels them and reads the page's instruction line.
void FillSlotButtons()
{
    AttachSlotList();
    int32_t code = GameState.ScreenCode;
    // Page 1002 places its buttons 50 pixels lower than the other pages, which matches the label
    // base of 135 in DrawSystemScreen.
    int base = code == 1002 ? 125 : 75;
    for (int i = 0; i < SLOT_COUNT; i++)
        MoveControl(&SYSTEM_SlotButtons[i]->Head, 150, base + 40 * i);
    std::string lines[SLOT_COUNT];
    if (code == SCREEN_LOAD_SCENARIO)
        ReadSlotLines("scenario.txt", lines);
    else
        SavedSlotLines(lines);
    for (int i = 0; i < SLOT_COUNT; i++) {
        // A slot with a description still shows "< empty >" unless its files exist. For slot 3 the
        // suffix is "3", or "S3" on the scenario page.
        if (lines[i] != SLOT_EMPTY) {
            char suffix[8];
            std::snprintf(suffix, sizeof suffix, code == SCREEN_LOAD_SCENARIO ? "S%d" : "%d", i + 1);
            if (!SaveSlotExists(suffix))
                lines[i] = SLOT_EMPTY;
        }
        SetControlText(&SYSTEM_SlotButtons[i]->Head, lines[i].c_str(), 301, 40);
    }
    // The scenario page reads sceninst.txt, the save page reads saveinst.txt, and every other page
    // reads loadinst.txt.
    const char* instructions = code == SCREEN_LOAD_SCENARIO ? "sceninst.txt"
                               : code == SCREEN_SAVE_WORLD  ? "saveinst.txt"
                                                            : "loadinst.txt";
    ReadFirstLine(instructions, SYSTEM_Instructions, sizeof SYSTEM_Instructions);
}

// Shows the slot page for the current screen code after clearing what the calling screen showed.
// The start and game-over menus hide their buttons and erase everything below y 78 or 108; the
// system menu hides its buttons and restores the saved background.
void OpenSlotPage()
{
    FillSlotButtons();
    int32_t code = GameState.ScreenCode;
    if (code == SCREEN_START_LOAD) {
        for (TPushButton* b : START_Buttons) SetButtonState(b, CS_HIDDEN);
        MW_BackColor(0);
        MW_EraseRect(0, 78, 640, 480);
    } else if (code == SCREEN_GAME_OVER_LOAD) {
        for (TPushButton* b : GAMEOVER_Buttons) SetButtonState(b, CS_HIDDEN);
        MW_BackColor(0);
        MW_EraseRect(0, 108, 640, 480);
    } else {
        for (TPushButton* b : SYSTEM_MenuButtons) SetButtonState(b, CS_HIDDEN);
        RestoreSavedArea();
    }
    SetControlState(&SYSTEM_SlotList->Head, CS_NORMAL);
    SetControlState(&SYSTEM_SlotGroup->Head, CS_NORMAL);
    // No slot is highlighted on entry. The list is drawn before the labels, so the buttons are in
    // place before the text beside them.
    SetRadioSelection(SYSTEM_SlotGroup, nullptr);
    DrawControl(&SYSTEM_SlotList->Head, CS_NORMAL);
    DrawSystemScreen();
}

// Opens the slot window for the clicked slot; clicks on the scenario page or on any non-slot page
// do nothing. A control that is not a slot button leaves the index at 0, which selects slot 1.
void SlotButton_CLICK(TControl* c)
{
    int32_t code = GameState.ScreenCode;
    if (!IsSlotPage(code))
        return;
    int index = 0;
    for (int i = 0; i < SLOT_COUNT; i++)
        if (c == &SYSTEM_SlotButtons[i]->Head)
            index = i;
    SelectedGame = int8_t(index + 1);
    std::snprintf(SYSTEM_SlotText, sizeof SYSTEM_SlotText, "%s", GetControlText(c));
    TWindow* w = SYSTEM_SlotWindow;
    // The size is reset here because AutoSave_CLICK shrinks this same window to 150 by 58 before
    // opening it.
    ResizeControl(&w->Head, 300, 134);
    bool save = code == SCREEN_SAVE_WORLD;
    // On the save page the action button sits on the left at x 14 and cancel on the right at 81;
    // on load pages the two swap. SlotWindow_DRAW always puts the mouse on cancel.
    MoveControl(&SYSTEM_SlotAction->Head, w->Head.X + (save ? 14 : 81), w->Head.Y + 94);
    MoveControl(&SYSTEM_SlotCancel->Head, w->Head.X + (save ? 81 : 14), w->Head.Y + 94);
    // The window opens with frame colour 5 and text colour 20. Afterwards the frame colour goes
    // back to its previous value and the text colour is reset to 255.
    int32_t frame = GUI_FrameColour;
    GUI_FrameColour = 5;
    GUI_TextColour = 20;
    OpenWindow(w);
    GUI_FrameColour = frame;
    GUI_TextColour = 255;
}

// A free slot's "< empty >" is no description to edit: the box empties when
// clicked, and an edit that leaves it empty gives the slot its mark back, so
// that an unnamed save still fails.
void SlotEntry_EDIT()
{
    if (std::strcmp(SYSTEM_SlotText, SLOT_EMPTY) == 0) SYSTEM_SlotText[0] = 0;
}

void SlotEntry_ACCEPT()
{
    if (SYSTEM_SlotText[0] != 0) return;
    std::snprintf(SYSTEM_SlotText, sizeof SYSTEM_SlotText, "%s", SLOT_EMPTY);
    // In the colours the slot window opened with.
    const int32_t frame = GUI_FrameColour, text = GUI_TextColour;
    GUI_FrameColour = 5;
    GUI_TextColour = 20;
    DrawControl(&SYSTEM_SlotEntry->Head, CS_NORMAL);
    GUI_FrameColour = frame;
    GUI_TextColour = text;
}

// The limits are inclusive, hence the - 1: a window at x 100 with width 300 lets the mouse reach
// 399.
static void ConfineToWindow(TWindow* w)
{
    MW_SetMouseLimits(w->Head.X, w->Head.Y, w->Head.X + w->Head.W - 1, w->Head.Y + w->Head.H - 1);
}

// Lays out the slot window for the current page. The save page shows the editable entry, load
// pages show the description centred, and any other page shows a load result for three seconds and
// then clears WIN_RUNNING.
void SlotWindow_DRAW()
{
    TWindow* w = SYSTEM_SlotWindow;
    SetSlotListState(CS_HIDDEN);
    ConfineToWindow(w);
    int32_t code = GameState.ScreenCode;
    MW_TextAlign(MW_ALIGN_LEFT, MW_ALIGN_TOP);
    if (code == SCREEN_SAVE_WORLD) {
        SetControlState(&SYSTEM_SlotEntry->Head, CS_NORMAL);
        SetButtonState(SYSTEM_SlotAction, CS_NORMAL);
        SetButtonState(SYSTEM_SlotCancel, CS_NORMAL);
        WindowText(w, 14, 14, "Save World", 20);
        WindowLine(w, 14, 24, 262, 24, 4);
        WindowText(w, 14, 44, "Click on text box to edit.", 20);
        // Starting the mouse on cancel means a stray click does not save.
        MoveMouseToControl(&SYSTEM_SlotCancel->Head);
    } else if (IsLoadPage(code)) {
        SetControlState(&SYSTEM_SlotEntry->Head, CS_HIDDEN);
        SetButtonState(SYSTEM_SlotAction, CS_NORMAL);
        SetButtonState(SYSTEM_SlotCancel, CS_NORMAL);
        WindowText(w, 14, 14, "Load World", 26);
        WindowLine(w, 14, 24, 262, 24, 4);
        MW_TextAlign(MW_ALIGN_CENTER, MW_ALIGN_TOP);
        WindowText(w, 150, 54, SYSTEM_SlotText, 20);
        MoveMouseToControl(&SYSTEM_SlotCancel->Head);
    } else {
        SetControlState(&SYSTEM_SlotEntry->Head, CS_HIDDEN);
        SetButtonState(SYSTEM_SlotAction, CS_HIDDEN);
        SetButtonState(SYSTEM_SlotCancel, CS_HIDDEN);
        MW_TextAlign(MW_ALIGN_CENTER, MW_ALIGN_TOP);
        if (SYSTEM_LastLoadOK)
            WindowText(w, 75, 24, "LOAD SUCCESSFUL", 26);
        else
            WindowText(w, 75, 24, "LOAD FAILED", 24);
        // WaitSeconds blocks for three seconds before the window is marked to stop running.
        WaitSeconds(3.0f);
        ToggleWindowFlags(w, WIN_RUNNING);
    }
}

// Undoes SlotWindow_DRAW: the slot buttons act again, and the mouse may move over the whole 640 by
// 480 screen.
void SlotWindow_CLOSE(TWindow*)
{
    SetSlotListState(CS_NORMAL);
    MW_SetMouseLimits(0, 0, 639, 479);
}

// Closes the window without acting and clears the highlighted slot.
void SlotCancel_CLICK(TControl*)
{
    DrawControl(&SYSTEM_SlotCancel->Head, CS_SELECTED);
    CloseWindow(SYSTEM_SlotWindow);
    SetRadioSelection(SYSTEM_SlotGroup, nullptr);
}

// Writes the text to the transcript, then shows it in a small temporary window for three seconds.
// If the window cannot be made, only the transcript line is written.
static void ShowResult(const char* text, int colour)
{
    TranscriptLine(std::string("message: ") + text);
    TWindow* w = NewWindow(100, 200, 150, 78, 0, nullptr, nullptr);
    if (!w)
        return;
    OpenWindow(w);
    MW_TextAlign(MW_ALIGN_CENTER, MW_ALIGN_TOP);
    WindowText(w, 75, 34, text, colour);
    WaitSeconds(3.0f);
    CloseWindow(w);
    FreeWindow(w);
}

// Carries out the save or load for SelectedGame on the current page. A slot text that still equals
// "< empty >" is treated as a failure with result -1, so nothing is saved or loaded.
void SlotAction_CLICK(TControl*)
{
    if (!((SelectedGame > 0) && (SelectedGame < 10)))
        OopsExit("SYSTEM1:(SelectedGame > 0) && (SelectedGame < 10)");
    SetHoverControl(nullptr, CS_SELECTED, CS_HOVER);
    DrawControl(&SYSTEM_SlotAction->Head, CS_SELECTED);
    int32_t code = GameState.ScreenCode;
    int index = SelectedGame - 1;
    if (code == SCREEN_SAVE_WORLD) {
        SetCursorShape(CURSOR_BUSY);
        bool named = std::strcmp(SYSTEM_SlotText, SLOT_EMPTY) != 0;
        int16_t result = named ? SaveWorldToSlot(SelectedGame) : -1;
        SetCursorShape(0);
        HideWindowControls(SYSTEM_SlotWindow);
        CloseWindow(SYSTEM_SlotWindow);
        // Once its commit took place the save has happened, also when some
        // of its files take their places only at the next start.
        const bool pending = named && result == SAVE_PENDING;
        // A pending result counts as success: the slot is relabelled and listed, but a message box
        // explains the late files instead of showing SAVE SUCCESSFUL.
        const bool ok = named && (result == 0 || pending);
        if (pending) {
            TranscriptLine(std::string("message: ") + SAVE_PENDING_TEXT);
            ShowMessageBox(SAVE_PENDING_TEXT, float(GameState.MessageSeconds), 20, 7);
        } else {
            ShowResult(ok ? "SAVE SUCCESSFUL" : "SAVE FAILED", ok ? 255 : 24);
        }
        SetRadioSelection(SYSTEM_SlotGroup, nullptr);
        if (ok) {
            // The button and savegame.txt take the new description. A row of spaces is drawn at
            // the slot's label position, then the saved background is restored and the list and
            // labels are redrawn.
            SetControlText(&SYSTEM_SlotButtons[index]->Head, SYSTEM_SlotText, 301, 40);
            const bool listed = WriteSlotLine(index, SYSTEM_SlotText);
            DrawLabel(190, 85 + 40 * index, "                              ", 50);
            RestoreSavedArea();
            DrawControl(&SYSTEM_SlotList->Head, CS_NORMAL);
            DrawSystemScreen();
            // The world is saved, its description with it: a list that could
            // not be written is told and written again at the next start.
            if (!listed) {
                TranscriptLine(std::string("message: ") + SLOT_LIST_FAILED);
                ShowMessageBox(SLOT_LIST_FAILED, float(GameState.MessageSeconds), 20, 7);
            }
        }
        return;
    }
    // The load path serves every load page; the busy cursor shows only while the load runs.
    SetCursorShape(CURSOR_BUSY);
    bool named = std::strcmp(SYSTEM_SlotText, SLOT_EMPTY) != 0;
    int16_t result = named ? LoadWorldFromSlot(SelectedGame) : -1;
    SetCursorShape(0);
    SetButtonState(SYSTEM_SlotAction, CS_HIDDEN);
    SetButtonState(SYSTEM_SlotCancel, CS_HIDDEN);
    CloseWindow(SYSTEM_SlotWindow);
    bool ok = named && result == 0;
    ShowResult(ok ? "LOAD SUCCESSFUL" : "LOAD FAILED", ok ? 26 : 24);
    // A load from the start or game-over menu closes that menu and jumps straight to the maps. On
    // the system sector's own load page, the page stays open with no slot highlighted.
    if (ok && (code == SCREEN_GAME_OVER_LOAD || code == SCREEN_START_LOAD)) {
        if (code == SCREEN_GAME_OVER_LOAD) SystemMenu_CLOSE();
        else StartMenu_CLOSE();
        SetSlotListState(CS_HIDDEN);
        MapsJumpPoint_CLICK(nullptr);
        return;
    }
    SetRadioSelection(SYSTEM_SlotGroup, nullptr);
}

// Returns -1 without saving when SaveSpaceAvailable says no; otherwise it returns SaveAGame's
// result. SlotAction_CLICK treats both 0 and SAVE_PENDING as saved.
int16_t SaveWorldToSlot(int16_t slot)
{
    SetCursorShape(CURSOR_BUSY);
    int16_t result;
    if (!SaveSpaceAvailable())
        result = -1;
    else
        result = SaveAGame(slot, SYSTEM_SlotText); // the description edited in the slot window
    SetCursorShape(0);
    return result;
}

// Passes on a nonzero result from LoadAGame unchanged. On success it rebuilds the state derived
// from the loaded world and returns 0.
int16_t LoadWorldFromSlot(int16_t slot)
{
    int16_t result = LoadAGame(slot);
    if (result != 0)
        return result;
    // Map colours, the queue and the current country are reset so nothing from the world being
    // left stays on screen; the US becomes both the hovered and the current country.
    std::memset(MAP_CountryColour, 0, sizeof MAP_CountryColour);
    PurgeQueue();
    GameState.HoverCountry = US_COUNTRY;
    GameState.CurrentCountry = US_COUNTRY;
    LoadCurrentCountry(US_COUNTRY);
    RefreshUSSummaryFromCurrent();
    uint8_t region[REGION_REC_BYTES];
    for (int16_t r = 0; r < NUM_REGIONS; r++) {
        if (!ReadDataRecord(REGION_FILE, region, r) || DATA_Status != DATA_OK)
            ExitProgram(288);
        TRegionRecord rr;
        DecodeRegionRecord(region, &rr);
        // Rounds half up by adding 0.5 and truncating: 2.5 becomes 3 and 2.4 becomes 2, while a
        // negative value such as -2.7 becomes -2. A region record that cannot be read ends the
        // program with 288.
        RegionPeaceLevels[r] = int16_t(std::trunc(rr.RegionPeaceLevel + 0.5));
    }
    return 0;
}

// On success the slot window opens at 150 by 58 while the menu code is still current.
// SlotWindow_DRAW therefore takes its result branch and shows LOAD SUCCESSFUL before the jump to
// the maps. c may be null.
void AutoSave_CLICK(TControl* c)
{
    SetHoverControl(nullptr, CS_SELECTED, CS_HOVER);
    if (LoadWorldFromSlot(AUTOSAVE_SLOT) == 0) {
        SYSTEM_LastLoadOK = 1;
        ResizeControl(&SYSTEM_SlotWindow->Head, 150, 58);
        OpenWindow(SYSTEM_SlotWindow);
        if (c) DrawControl(c, CS_SELECTED);
        MapsJumpPoint_CLICK(nullptr);
        return;
    }
    SYSTEM_LastLoadOK = 0;
    if (c) DrawControl(c, CS_SELECTED);
    // This message follows any failed load, not only a missing autosave.
    ShowMessageBox("A game has not yet been Auto Saved.", float(GameState.MessageSeconds), 4, 5);
}

void LoadWorldMenu_CLICK(TControl*)
{
    GameState.ScreenCode = SCREEN_LOAD_WORLD;
    OpenSlotPage();
}

void SaveWorldMenu_CLICK(TControl*)
{
    GameState.ScreenCode = SCREEN_SAVE_WORLD;
    OpenSlotPage();
}

void SimOptions_CLICK(TControl*)
{
    GameState.ScreenCode = SCREEN_SIM_OPTIONS;
    MoveMouseToControl(&HubSectorExit()->Head);
    for (TPushButton* b : SYSTEM_MenuButtons) SetButtonState(b, CS_HIDDEN);
    RestoreSavedArea();
    SetControlState(&SYSTEM_OptionsList->Head, CS_NORMAL);
    DrawControl(&SYSTEM_OptionsList->Head, CS_NORMAL);
    DrawSystemScreen();
}

// Returns from a slot page or the options page to the system menu. It then puts the mouse on the
// button that opened the page: load 1, save 2, options 3. Any other code leaves the mouse where it
// is.
void SystemPage_BACK()
{
    int32_t left = GameState.ScreenCode;
    SetControlState(&HubSectorExit()->Head, CS_INVISIBLE);
    SetControlState(&SYSTEM_OptionsList->Head, CS_HIDDEN);
    HideSlotList();
    RestoreSavedArea();
    for (TPushButton* b : SYSTEM_MenuButtons) {
        SetButtonState(b, CS_NORMAL);
        DrawButton(b);
    }
    GameState.ScreenCode = SCREEN_SYSTEM_MENU;
    DrawSystemScreen();
    int back = left == SCREEN_LOAD_WORLD ? 1 : left == SCREEN_SAVE_WORLD ? 2 : left == SCREEN_SIM_OPTIONS ? 3 : -1;
    if (back >= 0)
        MoveMouseToControl(&SYSTEM_MenuButtons[back]->Head);
}

// Plays the outro cinematic with argument 0, with the cursor hidden while it runs.
void ExitGame_CLICK(TControl*)
{
    HideCursor();
    OutroCinematic(0);
    ShowCursor();
}

// Redraws the options page over the restored background after a setting has changed.
void DrawOptionStates()
{
    RestoreSavedArea();
    DrawControl(&SYSTEM_OptionsList->Head, CS_NORMAL);
    DrawSystemScreen();
}

// Flips option i in GameState, rebuilds its label and redraws the page; i follows the order of
// kOptionFormats.
static void Toggle(int i)
{
    switch (i) {
    case 0: GameState.ElectionsOn = !GameState.ElectionsOn; break;
    case 1: GameState.ClockOn = !GameState.ClockOn; break;
    case 2: GameState.DisastersOn = !GameState.DisastersOn; break;
    case 3: GameState.AnimationsOn = !GameState.AnimationsOn; break;
    // Auto-pilot is on while messages last 5 seconds; turning it off sets 32767.
    case 4: GameState.MessageSeconds = GameState.MessageSeconds == 5 ? 32767 : 5; break;
    case 5:
        GameState.SoundsOn = !GameState.SoundsOn;
        // The sound flag is copied into DBASE_SoundOn. Switching sound off also frees every sample
        // from DBASE_FIRST_AUTO_SLOT onward.
        DBASE_SoundOn = GameState.SoundsOn;
        if (!GameState.SoundsOn)
            FreeAllSamples(DBASE_FIRST_AUTO_SLOT);
        break;
    default: GameState.MusicOn = !GameState.MusicOn; break;
    }
    SetOptionText(i);
    DrawOptionStates();
    // The pointer still rests on the button: its help, the line just
    // rebuilt, is shown at once rather than at the next move.
    if (GameState.StatusHelpOn) {
        TControl* control = nullptr;
        THotSpot* zone = nullptr;
        HitTestMouse(GUI_ScreenStack, nullptr, nullptr, &control, &zone);
        if (control == &SYSTEM_OptionButtons[i]->Head) ShowObjectHelp(zone, control);
    }
}

void ElectionsOption_CLICK(TControl*) { Toggle(0); }
void ClockOption_CLICK(TControl*) { Toggle(1); }
void DisastersOption_CLICK(TControl*) { Toggle(2); }
void AnimationsOption_CLICK(TControl*) { Toggle(3); }
void AutoPilotOption_CLICK(TControl*) { Toggle(4); }
void SoundsOption_CLICK(TControl*) { Toggle(5); }
void MusicOption_CLICK(TControl*) { Toggle(6); }

// Plays the departure cinematic of the advisor at the traitor's cabinet post. The whole screen,
// the palette and the current flic's playing flag are saved before and restored after, and the
// outro music then restarts.
void PlayOutroSequence()
{
    // Without a traitor in the cabinet there is no departure to show.
    int8_t post = VRELL_State.CabPos;
    if (post < 0 || post >= CABINET_POSTS)
        return;
    // The volume is read before the stream stops, so the same master volume can be set again for
    // the cinematic.
    int32_t master = DBASE_MasterVolume;
    HideCursor();
    SavePalette();
    SaveScreenRect(nullptr, 0, 0, 639, 479);
    // The running flic is paused for the cinematic and its previous playing flag is restored
    // afterwards; with no current flic, both steps are skipped.
    uint8_t playing = CurFlic ? CurFlic->IsPlaying : 0;
    if (CurFlic) CurFlic->IsPlaying = 0;
    GameConfig.FadeSound = 1;
    FadePaletteOut(64);
    StopSoundStream(0, 0);
    SetMasterVolume(master);
    // ADV_Cabinet is indexed by the post checked above, which lies from 0 to CABINET_POSTS - 1.
    PlayDepartureCinematic(ADV_Cabinet[post], 0);
    if (CurFlic) CurFlic->IsPlaying = playing;
    RestoreScreenRect(nullptr, 0, 0, 639, 479);
    ShowCursor();
    StartScreenMusic("outro.cmp");
    FadePaletteIn(SavedPalette, FadeSteps);
}
