// The game-over menu and the Presidential Profile.
#include "game/gameover.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "engine/READFLC.h"
#include "engine/TEXTBOX.h"
#include "engine/VEXILGUI.h"
#include "engine/lowlevel.h"
#include "shell/msgbox.h"
#include "sectors/hubcalls.h"
#include "platform/fatal.h"
#include "game/ENTRANC1.h"
#include "engine/INIT.h"
#include "engine/INTRFAC5.h"
#include "game/SYSTEM1.h"
#include "shell/clock.h"
#include "shell/curcountry.h"
#include "shell/datastore.h"
#include "shell/gamestate.h"
#include "game/login.h"
#include "sim/savedworld.h"
#include "shell/screenmedia.h"
#include "game/startmenu.h"
#include "sim/simworld.h"
#include "advisors/advcalls.h"
#include "traitor/vrellcalls.h"

TPushButton* GAMEOVER_Buttons[5];
TWindow* GAMEOVER_ProfileWindow = nullptr;
TWindow* GAMEOVER_NewWorldWindow = nullptr;
TPushButton* GAMEOVER_ProfileClose = nullptr;
TPushButton* GAMEOVER_ModeButtons[3];
TPushButton* GAMEOVER_NewWorldClose = nullptr;

static const char* const kLabels[5] = {"Summary of Your Presidential Profile",
                                       "Auto Save (Restore to Last Month in Office)", "Load New World",
                                       "Load a Saved World", "Exit VexilVrell"};
static const int kButtonY[5] = {200, 280, 320, 360, 400};

// Builds the end-of-presidency message for a reason code and writes it into out, truncated by
// snprintf to size bytes (size must be at least one). The codes are: -1 for a voluntary quit,
// US_COUNTRY, any other country index below NUM_COUNTRIES, NUM_COUNTRIES to 999 for the nuclear
// strike, 2000 for impeachment, 2001 for a lost election and 2666 for the VexilVrell; anything
// else gives an empty string.
void GameOverText(int32_t reason, const char* player, char* out, int size)
{
    if (reason == -1)
        std::snprintf(out, size, "Your Presidency is terminated temporarily, \nat your decision.\nReturn at your leisure.");
    else if (reason == US_COUNTRY)
        std::snprintf(out, size,
                      "President %s has been assassinated. U.S. citizens have taken credit for the murder and "
                      "claim it is in response to the President's policies.",
                      player);
    else if (reason >= 0 && reason < NUM_COUNTRIES)
        std::snprintf(out, size,
                      "President %s has been assassinated by a %s hit squad. Suspects are still at large.", player,
                      CountryName(int16_t(reason)));
    else if (reason >= NUM_COUNTRIES && reason <= 999)
        std::snprintf(out, size,
                      "President %s is dead.\nA single multi-warhead nuclear device was detonated over Washington, "
                      "D.C. today. President %s is missing and believed to be among the tens of thousands of U.S. "
                      "citizens killed in the attack.",
                      player, player);
    else if (reason == 2000)
        std::snprintf(out, size, "President %s has been impeached and thrown out of office.", player);
    else if (reason == 2001)
        std::snprintf(out, size, "President %s has failed to be reelected.", player);
    else if (reason == 2666)
        std::snprintf(out, size,
                      "President %s has been assassinated by the terrorist known as the \"VexilVrell\". The suspect "
                      "is still at large.",
                      player);
    else
        out[0] = 0;
}

// Divides the elapsed game seconds by 31449600, takes a quarter of that and rounds up, so 0
// seconds gives 0 terms and 1 second up to four times 31449600 seconds gives 1 term.
double ProfileTerms(int64_t gameSeconds) { return std::ceil(gameSeconds / 31449600.0 * 0.25); }

// Draws the five menu labels beside their buttons with a clear fill pattern, so the text has no
// background box, then puts the solid pattern back for later drawing.
static void DrawLabels(int colour)
{
    HideCursor();
    MW_TextAlign(MW_ALIGN_LEFT, MW_ALIGN_BOTTOM);
    MW_FillPattern(MW_PATTERN_CLEAR);
    for (int i = 0; i < 5; i++)
        DrawText(159, int16_t(kButtonY[i] + 8), kLabels[i], int16_t(colour));
    MW_FillPattern(MW_PATTERN_SOLID);
    ShowCursor();
}

static void ButtonsState(int state)
{
    for (TPushButton* b : GAMEOVER_Buttons)
        SetButtonState(b, state);
}

// Creates the game-over screen's controls once; GAMEOVER_Buttons, the two windows and their
// buttons stay null or unset until this runs, so every other function here depends on it having
// run first.
void BuildSystemMenu()
{
    TScreen* s = EnsureStackScreen(STACK_GAME_OVER);
    // Indexed like kLabels and kButtonY, so button i gets label i and handler i.
    static const TControlCallback clicks[5] = {ShowPresidentialProfile, GameOverAutoSave_CLICK, LoadNewWorld_CLICK,
                                               GameOverLoad_CLICK, GameOverExit_CLICK};
    for (int i = 0; i < 5; i++) {
        GAMEOVER_Buttons[i] = NewPushButton(CS_NORMAL, 125, kButtonY[i], 29, 28, nullptr, nullptr, clicks[i]);
        SetControlText(&GAMEOVER_Buttons[i]->Head, kLabels[i], 301, 40);
        AddScreenControl(s, &GAMEOVER_Buttons[i]->Head);
    }
    AddScreenControl(s, &HubSectorExit()->Head);
    GAMEOVER_ProfileWindow = NewWindow(50, 130, 540, 217, 0, nullptr, nullptr);
    SetWindowColours(GAMEOVER_ProfileWindow, 3);
    GAMEOVER_ProfileClose = NewPushButton(CS_NORMAL, 14, 178, 57, 25, nullptr, nullptr, ProfileClose_CLICK);
    AddToWindow(GAMEOVER_ProfileWindow, &GAMEOVER_ProfileClose->Head);
    GAMEOVER_NewWorldWindow = NewWindow(50, 150, 540, 175, 0, nullptr, nullptr);
    SetWindowColours(GAMEOVER_NewWorldWindow, 3);
    static const TControlCallback modes[3] = {GameOverGambit_CLICK, GameOverCabinetWars_CLICK,
                                              GameOverSimulator_CLICK};
    for (int i = 0; i < 3; i++) {
        // Mode buttons sit at y 36, 69 and 102 in the window; LoadNewWorld_CLICK draws their
        // labels 8 pixels lower at 44, 77 and 110.
        GAMEOVER_ModeButtons[i] = NewPushButton(CS_NORMAL, 14, 36 + 33 * i, 29, 28, nullptr, nullptr, modes[i]);
        AddToWindow(GAMEOVER_NewWorldWindow, &GAMEOVER_ModeButtons[i]->Head);
    }
    GAMEOVER_NewWorldClose = NewPushButton(CS_NORMAL, 14, 135, 57, 25, nullptr, nullptr, ShowGameOverMenuAgain);
    AddToWindow(GAMEOVER_NewWorldWindow, &GAMEOVER_NewWorldClose->Head);
    AddScreenControl(s, &GAMEOVER_ProfileWindow->Head);
    AddScreenControl(s, &GAMEOVER_NewWorldWindow->Head);
}

// Clears the whole screen, draws the menu, then prints the end message for GAME_EndReason in the
// top panel, starts the exit icon and stops the clock.
void ShowGameOver()
{
    GameState.ScreenCode = SCREEN_GAME_OVER;
    GameState.StatusHelpOn = 0;
    EnsureStackScreen(STACK_GAME_OVER);
    SelectScreen(GUI_ScreenStack, STACK_GAME_OVER);
    HideCursor();
    MW_BackColor(0);
    MW_EraseRect(0, 0, 640, 480);
    HideSlotList();
    ButtonsState(CS_NORMAL);
    DrawScreen(GetStackScreen(GUI_ScreenStack, STACK_GAME_OVER));
    DrawLabels(50);
    // A temporary window is opened and dropped only to leave its frame drawn as the panel behind
    // the message, then freed.
    if (TWindow* panel = NewWindow(40, 20, 560, 88, 0, nullptr, nullptr)) {
        OpenWindow(panel);
        DropWindow(panel); // the frame stays on screen
        FreeWindow(panel);
    }
    char text[600];
    GameOverText(GAME_EndReason, INIT_Player.Name, text, sizeof text);
    char* lines[25] = {};
    int32_t n = 0;
    int y = 34;
    MW_TextAlign(MW_ALIGN_CENTER, MW_ALIGN_TOP);
    // strtok splits the local copy in place at each newline; each part is wrapped to 530 pixels in
    // at most 25 lines, 10 pixels apart, starting at y 34.
    for (char* part = std::strtok(text, "\n"); part; part = std::strtok(nullptr, "\n")) {
        n = FormatTextBox(part, lines, 25, 530);
        for (int32_t i = 0; i < n; i++, y += 10)
            DrawText(320, int16_t(y), lines[i], 50);
        FreeTextBoxLines(lines, 25);
        // For the nuclear case the first part is followed by a gap: one line of text leaves y at
        // 44, which is raised to 54, so the rest starts a blank line lower.
        if (GAME_EndReason >= NUM_COUNTRIES && GAME_EndReason <= 999 && y < 54)
            y = 54;
    }
    // The palette flags are switched only around StartExitIcon so the icon's animation does not
    // replace the current palette, then restored for later animations.
    FLC_WritePalette = 0;
    FLC_KeepPalette = 1;
    StartExitIcon("sys_exit.flc", 587, 434);
    FLC_KeepPalette = 0;
    FLC_WritePalette = 1;
    RestartSoundStream();
    for (int i = 0; i < 256; i++)
        ShowCursor();
    SetHoverControl(nullptr, CS_SELECTED, CS_HOVER);
    MoveMouseToControl(&GAMEOVER_Buttons[0]->Head);
    VRELL_AlarmShown = 0;
    FadePaletteIn(FLC_PaletteCopy, FadeSteps);
    SetClockRunning(0);
    ADV_CallButtonsShown = 0;
    GameState.FlicFollowsClock = 0;
}

// Redraws the menu without the message panel: the erase starts at y 108, the bottom of the panel
// drawn by ShowGameOver, so the end message stays visible.
void ReturnToGameOverMenu()
{
    SetControlState(&HubSectorExit()->Head, CS_INVISIBLE);
    GameState.ScreenCode = SCREEN_GAME_OVER;
    HideSlotList();
    MW_BackColor(0);
    MW_EraseRect(0, 108, 640, 480);
    for (TPushButton* b : GAMEOVER_Buttons) {
        SetButtonState(b, CS_NORMAL);
        DrawButton(b);
    }
    DrawLabels(20);
    SetHoverControl(nullptr, CS_SELECTED, CS_HOVER);
    // Puts the pointer on the "Load a Saved World" button.
    MoveMouseToControl(&GAMEOVER_Buttons[3]->Head);
}

// Close handler of the new-world window: closes it, re-enables the menu buttons, frees the pointer
// from the window's bounds and puts it back on "Load New World".
void ShowGameOverMenuAgain(TControl*)
{
    CloseWindow(GAMEOVER_NewWorldWindow);
    ButtonsState(CS_NORMAL);
    MW_SetMouseLimits(0, 0, 639, 479);
    MoveMouseToControl(&GAMEOVER_Buttons[2]->Head);
}

// Draws one profile line: the label left-aligned at x 14, and the start and current values
// right-aligned at x 340 and 500; a null value leaves its column blank.
static void Row(TWindow* w, const char* label, int y, const char* start, const char* now)
{
    MW_TextAlign(MW_ALIGN_LEFT, MW_ALIGN_TOP);
    WindowText(w, 14, y, label, 20);
    MW_TextAlign(MW_ALIGN_RIGHT, MW_ALIGN_TOP);
    if (start) WindowText(w, 340, y, start, 20);
    if (now) WindowText(w, 500, y, now, 20);
}

// Fills rows in order with the profile's labels, y positions and formatted start and current
// figures. The U.S. numbers and country records are read and decoded into locals, and the raw
// buffers are freed at once; if either read fails, OopsExit is called.
void ProfileFigures(TProfileRow rows[PROFILE_ROWS])
{
    uint8_t* usNumbers = ReadDataRecord(NUMBERS_FILE, nullptr, US_COUNTRY);
    uint8_t* usCountry = ReadDataRecord(COUNTRY_FILE, nullptr, US_COUNTRY);
    if (!usNumbers || !usCountry)
        OopsExit("NIMBRA:MAIN(0)");
    TCountryNumbers n;
    TCountryRecord cr;
    TWorldRecord w;
    DecodeCountryNumbers(usNumbers, &n);
    DecodeCountryRecord(usCountry, &cr);
    DecodeWorldRecord(WORLD_Record, &w);
    FreeMemory(usNumbers);
    FreeMemory(usCountry);

    const TPresidencyStart& s = PresidencyStart;
    int r = 0;
    // Each call takes the next row, sets its label and y, and empties both text fields, so a value
    // that is never written prints as nothing.
    auto row = [&](const char* label, int16_t y) -> TProfileRow& {
        TProfileRow& x = rows[r++];
        x.Label = label;
        x.Y = y;
        x.Start[0] = x.Now[0] = 0;
        return x;
    };
    // Whole percent, rounded by %.0f: 0.254 scaled by 100 gives "25%".
    auto pct = [](char* out, double v) { std::snprintf(out, 40, "%.0f%%", v); };
    TProfileRow* x = &row("Popularity", 58);
    pct(x->Start, s.Popularity);
    pct(x->Now, GameState.Popularity);
    x = &row("LER", 68);
    pct(x->Start, s.LER * 100);
    // Uses the live U.S. summary when there is one, and otherwise the LER from the country record.
    pct(x->Now, CUR_USSummary ? CUR_USSummary->LER * 100 : cr.LER * 100);
    x = &row("Ethic", 78);
    // Ethic and Ambition are read on a scale of 0 to 6, so a value of 3 shows as "50%".
    pct(x->Start, s.Ethic / 6.0 * 100);
    pct(x->Now, n.Ethic / 6.0 * 100);
    x = &row("Ambition", 88);
    pct(x->Start, s.Ambition / 6.0 * 100);
    pct(x->Now, n.Ambition / 6.0 * 100);
    x = &row("Number of Terms", 108);
    // Only a start value is written, so Now stays empty and the row shows a single figure.
    std::snprintf(x->Start, sizeof x->Start, "%.0lf", ProfileTerms(GameState.GameSeconds));
    x = &row("U.S. Quality of Life", 128);
    pct(x->Start, s.QualityOfLife * 100);
    pct(x->Now, cr.QualityOfLife * 100);
    x = &row("World Quality of Life", 138);
    pct(x->Start, s.WorldQualityOfLife * 100);
    pct(x->Now, w.WorldQualityOfLife * 100);
    x = &row("Global Peace/War Level:", 158);
    std::snprintf(x->Start, sizeof x->Start, "%s", PeaceLevelName(s.WorldPeaceLevel));
    std::snprintf(x->Now, sizeof x->Now, "%s", PeaceLevelName(w.WorldPeaceLevel));
}

// Shows the profile in its window over the hidden menu. The figures are computed before anything
// is drawn, and the pointer is confined to the window until ProfileClose_CLICK lifts the limit.
void ShowPresidentialProfile(TControl* c)
{
    TProfileRow rows[PROFILE_ROWS];
    ProfileFigures(rows);

    SetHoverControl(nullptr, CS_SELECTED, CS_HOVER);
    if (c) DrawControl(c, CS_SELECTED);
    // The close button is kept hidden while the window is drawn and is shown only after all the
    // text is in place.
    SetButtonState(GAMEOVER_ProfileClose, CS_HIDDEN);
    ButtonsState(CS_HIDDEN);
    TWindow* win = GAMEOVER_ProfileWindow;
    OpenWindow(win);
    HideCursor();
    MW_TextAlign(MW_ALIGN_LEFT, MW_ALIGN_TOP);
    WindowText(win, 14, 14, "Presidential Profile", 20);
    // The rule spans seven eighths of the inner width: with W 540 that is (540-28)*7/8 = 448
    // pixels.
    WindowLine(win, 14, 24, (win->Head.W - 28) * 7 / 8, 24, 4);
    char a[40], b[40];
    MW_TextAlign(MW_ALIGN_RIGHT, MW_ALIGN_TOP);
    // Column headings are the dates at the game's start and now, placed over the start and current
    // value columns.
    WindowText(win, 340, 36, FormatGameDate(a, uint32_t(GAME_EPOCH), 5), 20);
    WindowText(win, 500, 36, FormatGameDate(b, uint32_t(GAME_EPOCH + GameState.GameSeconds), 5), 20);
    WindowLine(win, 228, 46, 500, 46, 4);
    for (const TProfileRow& r : rows)
        Row(win, r.Label, r.Y, r.Start, r.Now[0] ? r.Now : nullptr);
    SetButtonState(GAMEOVER_ProfileClose, CS_NORMAL);
    DrawButton(GAMEOVER_ProfileClose);
    // For the 540×217 window at (50,130) the pointer is held to x 50–589 and y 130–346.
    MW_SetMouseLimits(win->Head.X, win->Head.Y, win->Head.X + win->Head.W - 1, win->Head.Y + win->Head.H - 1);
    ShowCursor();
    MoveMouseToControl(&GAMEOVER_ProfileClose->Head);
}

void ProfileClose_CLICK(TControl*)
{
    CloseWindow(GAMEOVER_ProfileWindow);
    ButtonsState(CS_NORMAL);
    MW_SetMouseLimits(0, 0, 639, 479);
    MoveMouseToControl(&GAMEOVER_Buttons[0]->Head);
}

// Restores the auto-save slot; a return of 0 counts as success, is recorded in SYSTEM_LastLoadOK
// and sends play to the maps. Otherwise the button is drawn as selected and a message says no
// auto-save exists.
void GameOverAutoSave_CLICK(TControl* c)
{
    SetHoverControl(nullptr, CS_SELECTED, CS_HOVER);
    bool ok = LoadWorldFromSlot(AUTOSAVE_SLOT) == 0;
    SYSTEM_LastLoadOK = ok;
    if (ok) {
        MapsJumpPoint_CLICK(nullptr);
        return;
    }
    if (c) DrawControl(c, CS_SELECTED);
    ShowMessageBox("A game has not yet been Auto Saved.", float(GameState.MessageSeconds), 4, 5);
}

void LoadNewWorld_CLICK(TControl* c)
{
    SetHoverControl(nullptr, CS_SELECTED, CS_HOVER);
    if (c) DrawControl(c, CS_SELECTED);
    ButtonsState(CS_HIDDEN);
    TWindow* win = GAMEOVER_NewWorldWindow;
    // The window's controls are hidden before it opens, then the mode and close buttons are set to
    // normal and drawn one by one.
    HideWindowControls(win);
    OpenWindow(win);
    for (TPushButton* b : GAMEOVER_ModeButtons) {
        SetButtonState(b, CS_NORMAL);
        DrawButton(b);
    }
    SetButtonState(GAMEOVER_NewWorldClose, CS_NORMAL);
    DrawButton(GAMEOVER_NewWorldClose);
    MW_TextAlign(MW_ALIGN_LEFT, MW_ALIGN_TOP);
    WindowText(win, 14, 14, "Load New World", 20);
    WindowLine(win, 14, 24, (win->Head.W - 28) * 7 / 8, 24, 4);
    for (int i = 0; i < 3; i++)
        WindowText(win, 48, 44 + 33 * i, START_Labels[i], 20);
    MW_SetMouseLimits(win->Head.X, win->Head.Y, win->Head.X + win->Head.W - 1, win->Head.Y + win->Head.H - 1);
    MoveMouseToControl(&GAMEOVER_NewWorldClose->Head);
}

// Starts a new world in the chosen mode from the game-over menu; GameMode and VrellPresetPhase are
// set before StartNewWorld is called.
static void NewWorldInMode(TControl* c, uint8_t mode)
{
    SetHoverControl(nullptr, CS_SELECTED, CS_HOVER);
    if (c) DrawControl(c, CS_SELECTED);
    GameState.GameMode = mode;
    GameState.VrellPresetPhase = 1; // the Gambit starts at level one from here
    StartNewWorld();
}

void GameOverGambit_CLICK(TControl* c) { NewWorldInMode(c, MODE_GAMBIT); }
void GameOverCabinetWars_CLICK(TControl* c) { NewWorldInMode(c, MODE_CABINET_WARS); }
void GameOverSimulator_CLICK(TControl* c) { NewWorldInMode(c, MODE_SIMULATOR); }

// Sets the screen code for loading from the game-over menu, then opens the slot page.
void GameOverLoad_CLICK(TControl*)
{
    GameState.ScreenCode = SCREEN_GAME_OVER_LOAD;
    OpenSlotPage();
}

// Fades the palette out over 32 steps and stops the sound stream, then only sets QuitRequested;
// the exit itself is left to whatever reads that flag.
void GameOverExit_CLICK(TControl*)
{
    GameConfig.FadeSound = 1;
    FadePaletteOut(32);
    StopSoundStream(0, 0);
    GameState.QuitRequested = 1;
}
