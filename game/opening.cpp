// The opening sequence: logo, credits, intro film and login.
#include "game/opening.h"

#include <cstdio>
#include <cstring>

#include "advisors/advcalls.h"
#include "engine/VEXILGUI.h"
#include "engine/rleimage.h"
#include "engine/timers.h"
#include "game/ENTRANC1.h"
#include "engine/INIT.h"
#include "game/SYSTEM1.h"
#include "shell/clock.h"
#include "shell/config.h"
#include "shell/gamestate.h"
#include "game/login.h"
#include "shell/screenmedia.h"
#include "game/startmenu.h"

// Holds the start menu's city ambience, which PlayOpeningSequence loads. StopAmbientSample frees
// it and clears the handle.
TSampleHandle AmbientSample = {-1, 255};
const char* const INTRO_Film[INTRO_FILM_COUNT] = {"intro11", "intro12", "intro13", "intro14", "intro16",
                                                  "intro18", "intro19", "intro20", "intro21"};
// PlayIntroFilm resets this to -1 at each start. PlayFilmPart sets it before the open, so an
// animation that fails to open still counts as the last one opened.
int INTRO_LastOpened = -1;

void StopAmbientSample()
{
    // Clearing the handle after the stop means a second call finds nothing set and does nothing.
    if (IsSampleHandleSet(&AmbientSample)) {
        StopSample(&AmbientSample, SF_FREESAMPLE | SF_FREEDATA);
        ClearSampleHandle(&AmbientSample);
    }
}

static void EraseScreen()
{
    HideCursor();
    MW_BackColor(0);
    MW_EraseRect(0, 0, 640, 480);
    ShowCursor();
}

// Only the logo's first frame is drawn, with the palette held back (FLC_WritePalette 0,
// FLC_KeepPalette 1), so the picture can then fade in from black with the chime. The picture and
// sound fade out together after a two-second hold, and the master volume saved by the caller is
// then set again.
static void ShowLogo(int32_t master)
{
    char path[200];
    std::snprintf(path, sizeof path, "%slogo_m.flc", GameConfig.IntroDir);
    if (TFlic* f = OpenFlic(path, FLC_PRELOAD, 0, 0.0f)) {
        FLC_WritePalette = 0;
        FLC_KeepPalette = 1;
        StepFlic(f);
        CloseFlic(f);
        FLC_KeepPalette = 0;
    }
    // Palette writing is turned back on even when the logo animation failed to open.
    FLC_WritePalette = 1;
    TSampleHandle h;
    ClearSampleHandle(&h);
    std::snprintf(path, sizeof path, "%sacclite.cmp", GameConfig.SoundDir);
    LoadSample(&h, 1, path, 0, 1, 3);
    FadePaletteIn(FLC_PaletteCopy, FadeSteps);
    WaitSeconds(2.0f);
    GameConfig.FadeSound = 1;
    FadePaletteOut(64);
    StopSample(&h, 0);
    SetMasterVolume(master);
}

int32_t CreditsVolume(int32_t percent)
{
    // Kept to the kit's range: a large percentage would overflow the product.
    int64_t volume = (int64_t)percent * 32767 / 100;
    return (int32_t)(volume < 0 ? 0 : volume > 0x7FFF ? 0x7FFF : volume);
}

// When i is 0 the first credits picture is shown, and any other i shows the second. The picture is
// drawn while the palette is still faded out, then faded in to the PCX's own palette over 32
// steps.
static void ShowCredits(int i, int32_t master)
{
    const char* picture = i == 0 ? "credit1.pcx" : "credit2.pcx";
    uint8_t palette[768] = {};
    if (TPixmap* p = NewPixmap(640, 480)) {
        if (LoadPcxPixmap(p, picture, palette)) {
            HideCursor();
            PutPixmap(p, 0, 0);
            ShowCursor();
        }
        FreePixmap(p);
    }
    TSampleHandle h;
    ClearSampleHandle(&h);
    // A credits sound named "SILENCE" loads no sample, and the same flag skips the stop and free
    // at the end.
    bool sound = std::strcmp(GAME_Credits.Sound[i], "SILENCE") != 0;
    if (sound) {
        char path[256];
        std::snprintf(path, sizeof path, "%s%s", GameConfig.DataDir, GAME_Credits.Sound[i]);
        // The default volume is changed only for this one load. For example, 50 percent gives 50 x
        // 32767 / 100 = 16383, and it goes back to 0x7FFF so later loads are not affected.
        DBASE_DefaultVolume = CreditsVolume(GAME_Credits.VolumePercent[i]);
        LoadSample(&h, 1, path, 0, 1, 0);
        DBASE_DefaultVolume = 0x7FFF;
    }
    FadePaletteIn(palette, 32);
    WaitSeconds(GAME_Credits.Seconds[i]);
    GameConfig.FadeSound = 1;
    FadePaletteOut(64);
    if (sound) {
        StopSample(&h, SF_FREESAMPLE | SF_FREEDATA);
        ClearSampleHandle(&h);
    }
    SetMasterVolume(master);
}

// The master volume is read once here and passed to each step, which sets it again after its own
// sound fade. The start menu screen is selected first, so the login window opens over it at the
// end.
void PlayOpeningSequence()
{
    int32_t master = DBASE_MasterVolume;
    GameState.ScreenCode = SCREEN_START_MENU;
    EnsureStackScreen(STACK_START_MENU);
    SelectScreen(GUI_ScreenStack, STACK_START_MENU);
    HideCursor();
    FadePaletteOut(1);
    ShowLogo(master);
    ShowCredits(0, master);
    ShowCredits(1, master);
    // With SkipIntros set, the sequence goes from the second credits picture straight to the
    // ambience and the start menu.
    if (!GameState.SkipIntros)
        PlayIntroFilm();

    EraseScreen();
    char path[200];
    std::snprintf(path, sizeof path, "%scity\\qbaby4.cmp", GameConfig.DataDir);
    // The ambience is loaded at 0x3FFF, half the full 0x7FFF default, which is restored right
    // after.
    DBASE_DefaultVolume = 0x3FFF;
    LoadSample(&AmbientSample, 1, path, 0, 1, 0);
    DBASE_DefaultVolume = 0x7FFF;
    StartSoundStream(2, GameConfig.OutroDir, "outro.cmp", 1.0f, 20);
    WaitTicks(4000, nullptr);

    // Every start button is hidden so the start menu is drawn bare behind the login window.
    for (TPushButton* b : START_Buttons)
        SetButtonState(b, CS_HIDDEN);
    DrawScreen(GetStackScreen(GUI_ScreenStack, STACK_START_MENU));
    for (int i = 0; i < 256; i++)
        ShowCursor();
    HideCursor();
    // The exit icon is drawn with the palette held back, as the logo is, then palette writing is
    // restored.
    FLC_WritePalette = 0;
    FLC_KeepPalette = 1;
    StartExitIcon("sys_exit.flc", 587, 434);
    FLC_KeepPalette = 0;
    FLC_WritePalette = 1;
    OpenWindow(LOGIN_Window);
    ShowCursor();
    SetClockRunning(0);
    ADV_CallButtonsShown = 0;
    GameState.FlicFollowsClock = 0;
}

// Runs one animation of the film; true when the player cut it short.
static bool PlayFilmPart(int i, TFlic** open)
{
    const TFlicStreamSetting& s = GameConfig.FlicSettings[0];
    char path[200], events[200];
    std::snprintf(path, sizeof path, "%s%s.flc", GameConfig.IntroDir, INTRO_Film[i]);
    std::snprintf(events, sizeof events, "intro\\%s.snd", INTRO_Film[i]);
    INTRO_LastOpened = i;
    // The first part is always streamed. The others use the first stream setting's load mode and
    // buffer, and Option x 0.25 is passed on, so an Option of 8 gives 2.0.
    TFlic* f = OpenFlic(path, i == 0 ? FLC_STREAM : s.LoadMode, s.BufferBytes, s.Option * 0.25f);
    *open = f;
    if (!f)
        return false;
    LoadFrameEvents(f, events);
    RunBeforeEvents(f);
    int skipped = 0;
    const char* name = INTRO_Film[i];
    // Four parts have their own playback and the rest simply play to the end. In each branch a
    // nonzero result from a play or wait call means the player cut it short.
    if (std::strcmp(name, "intro11") == 0) {
        RewindFlic(f);
        ShowFrameFadeIn(f, int16_t(GAME_Credits.FadeSteps));
        skipped = PlayFlic(f, -1, 0);
        if (!skipped) skipped = PlayFlicToEnd(f);
    } else if (std::strcmp(name, "intro13") == 0) {
        skipped = PlayFlic(f, 48, 1);
    } else if (std::strcmp(name, "intro14") == 0) {
        RewindFlic(f);
        RunBeforeEvents(f);
        WaitTicks(300, nullptr);
        StepStreamedFlic(f);
        skipped = PlayFlic(f, -1, 0);
        // After intro14 the film also waits on the sample in slot 4, if one is active, and the
        // player can skip that wait too.
        if (!skipped && DBASE_ActiveSamples[4]) {
            TSampleHandle h = {DBASE_ActiveSamples[4]->Serial, 4};
            skipped = WaitSample(&h, 1);
        }
    } else if (std::strcmp(name, "intro20") == 0) {
        skipped = PlayFlic(f, 27, 1);
        if (!skipped) {
            int32_t master = DBASE_MasterVolume;
            // intro20 ends with a one-second hold and a fade with sound, after which the master
            // volume is set back.
            WaitTicks(1000, RunIdleTasks);
            GameConfig.FadeSound = 1;
            FadePaletteOut(64);
            SetMasterVolume(master);
        }
    } else {
        skipped = PlayFlicToEnd(f);
    }
    // On a skip the animation stays open, and *open still points to it, so PlayIntroFilm runs its
    // after-events and closes it after the final fade.
    if (skipped)
        return true;
    RunAfterEvents(f);
    CloseFlic(f);
    *open = nullptr;
    FadePaletteOut(16);
    // The film hid the cursor once for all its parts.
    MW_BackColor(0);
    MW_EraseRect(0, 0, 640, 480);
    return false;
}

// This can also run from the system menu. There its saved area is freed first, and afterwards the
// sector is redrawn and faded in to the saved palette instead of being left to the caller.
void PlayIntroFilm()
{
    int32_t master = DBASE_MasterVolume;
    bool onSystemMenu = GameState.ScreenCode == SCREEN_SYSTEM_MENU;
    if (onSystemMenu)
        FreeSystemSavedArea();
    EraseScreen();
    SavePalette();
    HideCursor();
    // The running animation is paused for the film, and its playing flag is put back only on the
    // system-menu path.
    uint8_t curPlaying = CurFlic ? CurFlic->IsPlaying : 0;
    if (CurFlic)
        CurFlic->IsPlaying = 0;
    FLC_UseEventDir = 1;
    FLC_EventDir = "intro\\";
    INTRO_LastOpened = -1;
    TFlic* open = nullptr;
    // Skipping is forced on for the film, and the caller's setting is restored after the loop.
    uint8_t allow = FLC_AllowSkip;
    FLC_AllowSkip = 1;
    for (int i = 0; i < INTRO_FILM_COUNT; i++)
        if (PlayFilmPart(i, &open))
            break;
    FLC_AllowSkip = allow;
    GameConfig.FadeSound = 1;
    FadePaletteOut(64);
    StopSoundStream(0, 0);
    // Every sample from the first automatic slot on is freed, which clears whatever the film's
    // frame events started.
    FreeAllSamples(DBASE_FIRST_AUTO_SLOT);
    SetMasterVolume(master);
    WaitTicks(2000, RunIdleTasks);
    // This closes the part left open by a skip, or by nothing when every part ended normally.
    if (open) {
        RunAfterEvents(open);
        CloseFlic(open);
    }
    FLC_UseEventDir = 0;
    if (onSystemMenu) {
        // The screen drawn again, not opened again: no greeting, no music,
        // no fade of its own.
        DrawSystemSector();
        FLC_KeepPalette = 0;
        FLC_WritePalette = 1;
        if (CurFlic)
            CurFlic->IsPlaying = curPlaying;
        ShowCursor();
        FadePaletteIn(SavedPalette, FadeSteps);
        return;
    }
    ShowCursor();
}
