// The start menu, the game modes and the making of a new world.
#include "game/startmenu.h"
#include "shell/msgbox.h"
#include "platform/dos.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "advisors/advcalls.h"
#include "engine/READFLC.h"
#include "engine/VEXILGUI.h"
#include "engine/lowlevel.h"
#include "engine/timers.h"
#include "sectors/BUDGET1.h"
#include "sectors/hubcalls.h"
#include "sectors/sectorservices.h"
#include "platform/fatal.h"
#include "game/ENTRANC1.h"
#include "engine/INIT.h"
#include "engine/INTRFAC5.h"
#include "game/SYSTEM1.h"
#include "shell/curcountry.h"
#include "shell/datastore.h"
#include "game/gameover.h"
#include "shell/gamestate.h"
#include "game/login.h"
#include "game/opening.h"
#include "sim/savedworld.h"
#include "shell/screenmedia.h"
#include "shell/voicequeue.h"
#include "sim/QSTUFF.h"
#include "sim/CALCS.h"
#include "sim/GENACTON.h"
#include "sim/UPKEEP.h"
#include "sim/simworld.h"
#include "traitor/vrellcalls.h"
#include "platform/crand.h"

TPushButton* START_Buttons[5];
TWindow* START_LevelWindow = nullptr;
TPushButton* START_LevelButtons[3];
const char* const START_Labels[5] = {"Start New VexilVrell Gambit", "Start New Cabinet Wars",
                                     "Start New Presidential Simulator", "Load Saved World", "Exit VexilVrell"};

// Draws the five labels in a clear fill pattern, so only the text is painted over what is already
// on screen, then sets the solid pattern back. Label i sits bottom-aligned at y = 110 + 40 * i,
// ten pixels below the top of button i. ShowStartMenu passes colour 20 and ReturnToStartMenu
// passes 50.
static void DrawStartLabels(int colour)
{
    HideCursor();
    MW_TextAlign(MW_ALIGN_LEFT, MW_ALIGN_BOTTOM);
    MW_FillPattern(MW_PATTERN_CLEAR);
    for (int i = 0; i < 5; i++)
        DrawText(188, int16_t(110 + 40 * i), START_Labels[i], int16_t(colour));
    MW_FillPattern(MW_PATTERN_SOLID);
    ShowCursor();
}

// Sets every start button back to normal and redraws it. This undoes the hidden state that
// LevelAccess_DRAW gives the buttons while the level window is open.
void DrawStartMenuButtons()
{
    for (TPushButton* b : START_Buttons) {
        SetButtonState(b, CS_NORMAL);
        DrawButton(b);
    }
}

// Builds the controls once: the five start buttons and the hub exit on the start-menu stack
// screen, the level window with its three level buttons, and the login window. The buttons'
// callbacks follow START_Labels' order, so index i of the two arrays must stay the same entry.
void BuildStartMenu()
{
    TScreen* s = EnsureStackScreen(STACK_START_MENU);
    static const TControlCallback clicks[5] = {NewGambit_CLICK, NewCabinetWars_CLICK,
                                               NewPresidentialSimulator_CLICK, StartLoadWorld_CLICK,
                                               StartExit_CLICK};
    for (int i = 0; i < 5; i++) {
        // Button i stands at x 150, y = 100 + 40 * i; for example, the Exit button (i = 4) is at y
        // 260.
        START_Buttons[i] = NewPushButton(CS_NORMAL, 150, 100 + 40 * i, 29, 28, nullptr, nullptr, clicks[i]);
        SetControlText(&START_Buttons[i]->Head, START_Labels[i], 301, 40);
        AddScreenControl(s, &START_Buttons[i]->Head);
    }
    AddScreenControl(s, &HubSectorExit()->Head);

    // At height 152 the window holds three rows of level buttons. NewGambit_CLICK shrinks it to
    // 119, one 33-pixel row less, while level three is closed.
    START_LevelWindow = NewWindow(100, 200, 317, 152, 0, LevelAccess_DRAW, nullptr);
    // LevelAccess_DRAW confines the mouse to this window, so closing the window has to give the
    // whole 640 x 480 screen back.
    SetWindowAfterClose(START_LevelWindow, [] { MW_SetMouseLimits(0, 0, 639, 479); });
    static const TControlCallback levels[3] = {LevelOne_CLICK, LevelTwo_CLICK, LevelThree_CLICK};
    for (int i = 0; i < 3; i++) {
        // Level buttons stand at y 44, 77 and 110 inside the window. Their texts in
        // LevelAccess_DRAW are drawn 10 pixels lower, at 54, 87 and 120.
        START_LevelButtons[i] = NewPushButton(CS_NORMAL, 14, 44 + 33 * i, 29, 28, nullptr, nullptr, levels[i]);
        AddToWindow(START_LevelWindow, &START_LevelButtons[i]->Head);
    }
    AddScreenControl(s, &START_LevelWindow->Head);
    BuildLoginWindow();
    AddScreenControl(s, &LOGIN_Window->Head);
}

// Runs after the login window closes: it sets the slot list to normal, draws the labels and
// buttons, frees the mouse over the whole screen and parks the pointer on the first (Gambit)
// button.
void ShowStartMenu()
{
    SetSlotListState(CS_NORMAL);
    HideCursor();
    DrawStartLabels(20);
    DrawStartMenuButtons();
    MW_SetMouseLimits(0, 0, 639, 479);
    MoveMouseToControl(&START_Buttons[0]->Head);
    ShowCursor();
}

// Coming back from the load page, the buttons are drawn before the labels, so the labels land on
// top of them. The pointer goes to button 3, Load Saved World.
void ReturnToStartMenu()
{
    GameState.ScreenCode = SCREEN_START_MENU;
    HideSlotList();
    // Clears the menu area from x 100 to 527 and from y 75 down to row 479, the screen's bottom
    // row.
    TRect16 r = {100, 75, 527, 479};
    EraseRect(&r);
    DrawStartMenuButtons();
    DrawStartLabels(50);
    MoveMouseToControl(&START_Buttons[3]->Head);
}

// Clears any hover highlight, then draws the clicked control as selected. With a null control only
// the hover is cleared.
static void PressStartButton(TControl* c)
{
    SetHoverControl(nullptr, CS_SELECTED, CS_HOVER);
    if (c)
        DrawControl(c, CS_SELECTED);
}

// Until level two is open, the Gambit starts at once, with VrellPresetPhase left as it stands.
// Otherwise the player picks a level in the level window.
void NewGambit_CLICK(TControl* c)
{
    PressStartButton(c);
    if (!(INIT_Player.Flags & PLAYER_LEVEL2_OPEN)) {
        GameState.GameMode = MODE_GAMBIT;
        StartNewWorld();
        return;
    }
    // The window's controls are hidden before it is resized and opened, so LevelAccess_DRAW alone
    // decides which level buttons show.
    HideWindowControls(START_LevelWindow);
    ResizeControl(&START_LevelWindow->Head, 317, (INIT_Player.Flags & PLAYER_LEVEL3_OPEN) ? 152 : 119);
    OpenWindow(START_LevelWindow);
}

// The level window's draw callback. It hides the start buttons behind the window so they cannot be
// clicked, and limits the mouse to the window. At 100,200 with size 317 x 152 the limits are x
// 100..416 and y 200..351.
void LevelAccess_DRAW()
{
    TWindow* w = START_LevelWindow;
    for (TPushButton* b : START_Buttons)
        SetButtonState(b, CS_HIDDEN);
    MW_SetMouseLimits(w->Head.X, w->Head.Y, w->Head.X + w->Head.W - 1, w->Head.Y + w->Head.H - 1);
    MW_TextAlign(MW_ALIGN_LEFT, MW_ALIGN_TOP);
    WindowText(w, 14, 14, "VexilVrell Level Access Code", 20);
    WindowLine(w, 14, 24, 262, 24, 4);
    WindowText(w, 47, 54, "Level One Access Code: APPROVED", 255);
    WindowText(w, 47, 87, "Level Two Access Code: KORVA", 255);
    bool three = INIT_Player.Flags & PLAYER_LEVEL3_OPEN;
    if (three)
        WindowText(w, 47, 120, "Level Three Access Code: TELMISH", 255);
    for (int i = 0; i < 3; i++) {
        // Buttons for levels one and two always show; level three's shows only when that level is
        // open. A hidden button is not drawn.
        SetButtonState(START_LevelButtons[i], (i < 2 || three) ? CS_NORMAL : CS_HIDDEN);
        if (i < 2 || three)
            DrawButton(START_LevelButtons[i]);
    }
    MoveMouseToControl(&START_LevelButtons[0]->Head);
}

// Closing the window first runs its after-close hook, which frees the mouse again. The preset
// phase becomes VRELL_State.Phase inside StartNewWorld, and only phase 1 plays the entry film.
static void StartAtLevel(int8_t level)
{
    CloseWindow(START_LevelWindow);
    GameState.GameMode = MODE_GAMBIT;
    GameState.VrellPresetPhase = level;
    StartNewWorld();
}

void LevelOne_CLICK(TControl*) { StartAtLevel(1); }
void LevelTwo_CLICK(TControl*) { StartAtLevel(2); }
void LevelThree_CLICK(TControl*) { StartAtLevel(3); }

void NewCabinetWars_CLICK(TControl* c)
{
    PressStartButton(c);
    GameState.GameMode = MODE_CABINET_WARS;
    StartNewWorld();
}

void NewPresidentialSimulator_CLICK(TControl* c)
{
    PressStartButton(c);
    GameState.GameMode = MODE_SIMULATOR;
    StartNewWorld();
}

// The screen code switches to the load page before the slot page opens. The pointer then moves to
// the hub exit.
void StartLoadWorld_CLICK(TControl* c)
{
    PressStartButton(c);
    GameState.ScreenCode = SCREEN_START_LOAD;
    OpenSlotPage();
    MoveMouseToControl(&HubSectorExit()->Head);
}

// Sets the sound-fade flag before the palette fades. QuitRequested only asks the main loop to end
// the game; nothing ends here.
void StartExit_CLICK(TControl* c)
{
    PressStartButton(c);
    GameConfig.FadeSound = 1;
    FadePaletteOut(32);
    StopSoundStream(0, 0);
    GameState.QuitRequested = 1;
}

// Adds three terms of the form 3737 over a divisor, skipping any term whose divisor is zero, and
// adds a third of that sum to the income. The result is divided by QualityOfLifeScale and clamped
// to 0..1. For example, ethic 5, ambition 2 and police 1 give s = 1868.5 + 1868.5 + 3737 = 7474;
// with income 20000 and scale 23134.4 the result is (20000 + 2491.33) / 23134.4 ≈ 0.972. An ethic
// above 7 makes its term negative.
double OpeningQualityOfLife(double perCapitaIncome, double ethic, double ambition, double policeLevel)
{
    double s = 0;
    if (ethic != 7.0) s += 3737 / (7.0 - ethic);
    if (ambition != 0) s += 3737 / ambition;
    if (policeLevel != 0) s += 3737 / policeLevel;
    double q = (perCapitaIncome + s / 3) / QualityOfLifeScale;
    if (q > 1.0) q = 1.0;
    if (q < 0) q = 0;
    return q;
}

bool OpeningLerBounds(char ideology, int16_t* lo, int16_t* hi)
{
    // The letter is passed through unsigned char before toupper, so a negative char value stays in
    // toupper's allowed range and lower case matches as well.
    switch (std::toupper(static_cast<unsigned char>(ideology))) {
    // The bounds are in hundredths: OpeningFigures draws a value between them and divides by 100,
    // so 'A' gives an LER between 0.55 and 0.65.
    case 'A': *lo = 55; *hi = 65; return true;
    case 'B': *lo = 40; *hi = 50; return true;
    case 'C': case 'K': *lo = 45; *hi = 55; return true;
    case 'D': case 'G': *lo = 75; *hi = 85; return true;
    case 'E': *lo = 50; *hi = 60; return true;
    case 'F': *lo = 70; *hi = 80; return true;
    case 'H': *lo = 30; *hi = 50; return true;
    case 'J': *lo = 40; *hi = 55; return true;
    case 'L': *lo = 40; *hi = 90; return true;
    // Any other letter leaves lo and hi untouched and returns false, so the scenario's own LER
    // stays.
    default: return false;
    }
}

// Decodes the CUR_ records of the selected country, so callers select the U.S. first, as
// StartNewWorld does. The budget bases follow: GNP times 100000, growth unchanged, and popularity
// over 100 (62 becomes 0.62).
void RefreshUSSummaryFromCurrent()
{
    TCountryRecord c;
    TCountryNumbers n;
    TCountryStrategy s;
    DecodeCountryRecord(CUR_CountryRec, &c);
    DecodeCountryNumbers(CUR_NumbersRec, &n);
    DecodeCountryStrategy(CUR_StrategyRec, &s);
    RefreshUSSummary(c, n, s);
    BUDGET_Inputs[0] = c.GNP * 100000.0;
    BUDGET_Inputs[1] = n.GNPGrowth;
    BUDGET_Inputs[2] = GameState.Popularity / 100.0;
}

// The scale is set first because OpeningQualityOfLife reads it. Each country's records are read
// and decoded, its Quality of Life is recomputed and its LER may be redrawn; only the country
// record is written back. A failed read or write ends the program with code 1 (country file) or 2
// (numbers file).
static void OpeningFigures()
{
    QualityOfLifeScale = 23134.4;
    uint8_t country[COUNTRY_REC_BYTES];
    uint8_t numbers[NUMBERS_REC_BYTES];
    for (int16_t i = 0; i < NUM_COUNTRIES; i++) {
        if (!ReadDataRecord(COUNTRY_FILE, country, i) || DATA_Status != DATA_OK)
            ExitProgram(1);
        if (!ReadDataRecord(NUMBERS_FILE, numbers, i) || DATA_Status != DATA_OK)
            ExitProgram(2);
        TCountryRecord c;
        TCountryNumbers n;
        DecodeCountryRecord(country, &c);
        DecodeCountryNumbers(numbers, &n);
        c.QualityOfLife = OpeningQualityOfLife(c.PerCapitaIncome, n.Ethic, n.Ambition, n.PoliceLevel);
        int16_t lo = 0, hi = 0;
        if (OpeningLerBounds(n.Ideology, &lo, &hi)) {
            int16_t draw = RandomRange(lo, hi);
            // For example, bounds 40 to 50 and a draw of 47 give an LER of 0.47.
            c.LER = draw / 100.0;
        }
        EncodeCountryRecord(&c, country);
        if (WriteDataRecord(COUNTRY_FILE, country, i) != DATA_OK)
            ExitProgram(1);
    }
}

// Sets the traitor game's state back to its starting values, so no case, alarm or investigation
// carries over from an earlier world. The case list is freed before its head and tail are nulled.
static void ResetVrellForNewWorld()
{
    VRELL_State.Number = 1;
    VRELL_State.CoupDone = 0;
    VRELL_State.AssassinationDone = 0;
    VRELL_State.FinalPhase = 0;
    VRELL_State.DoubleClueWeight = 180;
    VRELL_State.AlarmRaised = 0;
    FreeVVEventList(VRELL_CaseListHead);
    VRELL_CaseListHead = VRELL_CaseListTail = nullptr;
    ForgetInvestigation();
    VRELL_State.NextCaseId = 0;
    VRELL_State.ClosedCases = 0;
    VRELL_AlarmShown = 0;
    VRELL_State.AlarmDeadline = VRELL_State.AlarmStart = VRELL_State.AlarmMidpoint = 0;
    VRELL_State.AlarmFlag = 0;
    AssassinationMinDays = 999;
    InnocentsDisciplined = 0;
    VRELL_IntroPending = 0;
}

// Set by PlayEntryCinematic and cleared at each StartNewWorld, so after a new world it tells
// whether the film played.
uint8_t START_EntryFilmPlayed = 0;

// Each sample gets its own load volume: DBASE_DefaultVolume is swapped just before each LoadSample
// and restored afterwards. The vordata sample is tied to frame 15 of the flic, and sysopen starts
// right after the fade-in. If the flic does not open, nothing plays, but the palette flag, the
// fade and the freeing of the samples still run.
static void PlayEntryCinematic()
{
    START_EntryFilmPlayed = 1;
    FLC_WritePalette = 0;
    TSampleHandle vordata, sysopen;
    ClearSampleHandle(&vordata);
    ClearSampleHandle(&sysopen);
    char path[200];
    int32_t volume = DBASE_DefaultVolume;
    std::snprintf(path, sizeof path, "%svordata1.cmp", GameConfig.SoundDir);
    DBASE_DefaultVolume = 0x3FFF;
    LoadSample(&vordata, 1, path, 0, 0, 0);
    std::snprintf(path, sizeof path, "%ssysopen7.cmp", GameConfig.IntroDir);
    DBASE_DefaultVolume = 0x5FFF;
    LoadSample(&sysopen, 1, path, 0, 0, 0);
    DBASE_DefaultVolume = volume;
    const TFlicStreamSetting& s = GameConfig.FlicSettings[3];
    std::snprintf(path, sizeof path, "%svv_enter.flc", GameConfig.FlicsDir);
    TFlic* f = OpenFlic(path, s.LoadMode, s.BufferBytes, float(s.Option));
    if (f) {
        // The frame event is added only when vordata loaded; a failure to add it ends the program.
        if (IsSampleHandleSet(&vordata) && !AddFrameEvent(f, 15, FLCEV_STARTSAMPLE, nullptr, 255, vordata.Index))
            OopsExit("CINEMA:HUMANRIGHTS(0)");
        RewindFlic(f);
        ShowFrameFadeIn(f, FadeSteps);
        StartSample(&sysopen);
        PlayFlic(f, -1, 0);
        CloseFlic(f);
    }
    FLC_WritePalette = 1;
    // The master volume is read before the sound-fading palette fade and set again after both
    // samples are stopped and freed.
    int32_t master = DBASE_MasterVolume;
    GameConfig.FadeSound = 1;
    FadePaletteOut(FadeSteps);
    StopSample(&vordata, SF_FREESAMPLE | SF_FREEDATA);
    StopSample(&sysopen, SF_FREESAMPLE | SF_FREEDATA);
    SetMasterVolume(master);
}

static const char* const NEW_WORLD_FAILED =
    "The new world could not be written to the hard drive.  Make sure there is at least 2,000,000 bytes of free "
    "space and start it again.";

// Returns false only when scenario 0 cannot be loaded as slot 0. Data-file errors end the program
// instead. A FIRSTCALCS run returns true without entering the hub.
bool StartNewWorld()
{
    // 1. Quiet.
    SetCursorShape(CURSOR_BUSY);
    // The master volume is read, faded to silence the stream and the ambient sample, then set
    // back, so later sounds start at the earlier level.
    int32_t master = DBASE_MasterVolume;
    FadeMasterVolume(2, 20);
    StopSoundStream(0, 0);
    StopAmbientSample();
    SetMasterVolume(master);
    // 2-5. A clean slate.
    GameState.GameSeconds = 0;
    // Removing a log that is not there just fails, and nothing depends on the result.
    std::remove("QUEUELOG.OUT");
    std::remove("ERRLOG.OUT");
    std::remove("POPDEBUG.OUT");
    QSTUFF_QueueCount = 0;
    GameState.NextEventId = 0;
    ResetVrellForNewWorld();
    START_EntryFilmPlayed = 0;
    // A world at GameSeconds 0 begins on "Fri".
    std::snprintf(GameState.WeekdayText, sizeof GameState.WeekdayText, "Fri");
    if (VOICE_ClearOnNewWorld)
        ClearVoiceForNewWorld();
    // 6. Scenario 0 becomes slot 0 and is loaded. When that cannot be done
    // (a full disk, a broken scenario) no world is continued: the player is
    // told and stays on the menu.
    if (LoadAScenario(0) != 0 || LoadAGame(0) != 0) {
        SetCursorShape(0);
        ShowMessageBox(NEW_WORLD_FAILED, float(GameState.MessageSeconds), 20, 7);
        return false;
    }
    // 7. No damage yet.
    if (FILE* f = Dos_fopen(GAME_DataFileNames[GDF_DAMAGE], "wb")) {
        // Writes eight zero bytes per country. If the file cannot be opened, nothing is written
        // and the start goes on.
        static const uint8_t zeros[NUM_COUNTRIES * 8] = {};
        std::fwrite(zeros, 1, sizeof zeros, f);
        std::fclose(f);
    }
    // 8. The cabinet.
    for (int i = 0; i < ADV_POOL_SIZE; i++)
        ADV_Pool[i].State = ADVPOOL_FREE;
    // The pool is emptied first, so ChooseCabinet and LoadCabinetProfiles start from free entries.
    if (!ADV_CabinetFromSwitch)
        ChooseCabinet();
    LoadCabinetProfiles();
    // 9-10.
    GameState.PointerX = 13; // the map screens park the pointer here
    SelectCountry(US_COUNTRY);
    RefreshUSSummaryFromCurrent();
    // 11. The world record.
    FILE* wf = Dos_fopen("world.run", "rb");
    // world.run must hold at least WORLD_REC_BYTES bytes; a missing file or a short read ends the
    // program with code 182, after the file is closed.
    if (!wf || std::fread(WORLD_Record, 1, WORLD_REC_BYTES, wf) != size_t(WORLD_REC_BYTES)) {
        if (wf) std::fclose(wf);
        ExitProgram(182);
    }
    std::fclose(wf);
    // 12. Regions' peace levels, rounded.
    uint8_t region[REGION_REC_BYTES];
    for (int16_t r = 0; r < NUM_REGIONS; r++) {
        if (!ReadDataRecord(REGION_FILE, region, r) || DATA_Status != DATA_OK)
            ExitProgram(337);
        TRegionRecord rr;
        DecodeRegionRecord(region, &rr);
        // Adding 0.5 before truncating rounds a non-negative level half up: 2.5 becomes 3 and 2.4
        // becomes 2.
        RegionPeaceLevels[r] = int16_t(std::trunc(rr.RegionPeaceLevel + 0.5));
    }
    // 13. Opening figures; then the summary's LER and Ethic again.
    OpeningFigures();
    SelectWriteBack = 0;
    // OpeningFigures has just rewritten the country records, so the U.S. is selected again and the
    // summary rebuilt from the new Quality of Life and LER.
    SelectCountry(US_COUNTRY);
    RefreshUSSummaryFromCurrent();
    // 14-15. Mode and presets.
    if (GameState.GameMode < MODE_SIMULATOR || GameState.GameMode > MODE_GAMBIT)
        GameState.GameMode = MODE_SIMULATOR;
    // Any mode outside 1..3 has already fallen back to Simulator. Advisors are active in Cabinet
    // Wars and Gambit, the traitor game only in Gambit.
    ADV_Active = GameState.GameMode != MODE_SIMULATOR;
    VRELL_State.Active = GameState.GameMode == MODE_GAMBIT;
    // A preset of -1 keeps the current value; the level buttons set the phase to 1, 2 or 3.
    if (GameState.VrellPresetPhase != -1) VRELL_State.Phase = GameState.VrellPresetPhase;
    if (GameState.VrellPresetPosition != -1) VRELL_State.CabPos = GameState.VrellPresetPosition;
    if (GameState.VrellPresetNumber != -1) VRELL_State.Number = GameState.VrellPresetNumber;
    // 16-17.
    if (ADV_Active)
        for (int i = 0; i < CABINET_POSTS; i++)
            ScheduleAdvisorInterrupt(ADV_Cabinet[i]);
    PostSocialActs();
    SetTimer(TIMER_CLOCK_SLOT, 1.0f);
    GameState.HoverCountry = -1;
    GameState.PointerCountry = -1;
    SelectCountry(US_COUNTRY);
    FormatCountryTitle(GameState.CurrentCountry);
    ProjectBudgetEconomy();
    // 18. The data preparation run.
    if (std::getenv("FIRSTCALCS")) {
        // The data preparation run works out the year end, flushes data files 0 to 5 and writes
        // the world record back to world.run. It then returns before the traitor game, the
        // figures, the film and the hub.
        EndOfYearCalcs();
        for (int id = 0; id <= 5; id++)
            FlushDataFile(id);
        if (FILE* f = Dos_fopen("world.run", "wb")) {
            std::fwrite(WORLD_Record, 1, WORLD_REC_BYTES, f);
            std::fclose(f);
        }
        return true;
    }
    // 19.
    if (VRELL_State.Active)
        StartVrellGame();
    UpdateAdvisorConcerns();
    SetupInitialDecoys(4, 6);
    // 20. The presidency's starting figures.
    uint8_t* usNumbers = ReadDataRecord(NUMBERS_FILE, nullptr, US_COUNTRY);
    uint8_t* usCountry = ReadDataRecord(COUNTRY_FILE, nullptr, US_COUNTRY);
    if (!usNumbers || !usCountry)
        OopsExit("NIMBRA:MAIN(0)");
    TCountryNumbers n;
    TCountryRecord c;
    TWorldRecord w;
    DecodeCountryNumbers(usNumbers, &n);
    DecodeCountryRecord(usCountry, &c);
    DecodeWorldRecord(WORLD_Record, &w);
    // Records the presidency's figures as they stand at the start of the world.
    PresidencyStart = TPresidencyStart{n.Ethic, n.Ambition, GameState.Popularity, float(c.LER), c.QualityOfLife,
                                       w.WorldQualityOfLife, w.WorldPeaceLevel};
    FreeMemory(usNumbers);
    FreeMemory(usCountry);
    uint8_t* usStrategy = ReadDataRecord(STRATEGY_FILE, nullptr, US_COUNTRY);
    if (!usStrategy)
        ExitProgram(99);
    TCountryStrategy st;
    DecodeCountryStrategy(usStrategy, &st);
    FreeMemory(usStrategy);
    // The budget is divided by 100,000,000 and truncated, then clamped to 0..30000. For example,
    // 2,500,000,000 gives a limit of 25.
    double limit = std::trunc(st.IntelligenceAidBudget / 1000000.0 / 100.0);
    DecoyCheckLimit = int16_t(limit > 30000 ? 30000 : (limit < 0 ? 0 : limit));
    // 21.
    SetCursorShape(0);
    FadePaletteOut(32);
    if (GameState.ScreenCode == SCREEN_GAME_OVER && GAMEOVER_NewWorldWindow &&
        TestWindowFlags(GAMEOVER_NewWorldWindow, WIN_RUNNING))
        ShowGameOverMenuAgain(nullptr);
    // 22. The entry cinematic, except for a Gambit begun at a higher level.
    HideCursor();
    // The film plays only when VRELL_State.Phase is 1, so a Gambit begun at level two or three
    // skips it.
    if (VRELL_State.Phase == 1)
        PlayEntryCinematic();
    // 23.
    MoveMouseTo(320, 240);
    ShowCursor();
    // The entrance screen is chosen before JumpToEntrance reads it.
    HUB_EntranceScreen = SCREEN_MAPS_DOOR;
    JumpToEntrance();
    return true;
}
