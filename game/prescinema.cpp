// The presidency and traitor-game cinematics as text terminals with voice.
#include "game/prescinema.h"

#include <cstdio>
#include <cstring>
#include <ctime>

#include "engine/READFLC.h"
#include "engine/VEXILGUI.h"
#include "engine/lowlevel.h"
#include "engine/rleimage.h"
#include "engine/stream.h"
#include "engine/timers.h"
#include "platform/fatal.h"
#include "game/ENTRANC1.h"
#include "engine/INIT.h"
#include "engine/INTRFAC5.h"
#include "shell/datastore.h"
#include "game/gameover.h"
#include "shell/gamestate.h"
#include "shell/records.h"
#include "shell/screenmedia.h"
#include "sim/simworld.h"
#include "platform/crand.h"

// Holds the text of the last panel, up to five lines of 39 characters each. DrawLines clears it
// and fills it on each draw.
char CIN_LastPanelLines[5][40];

double YearsInOffice(int64_t gameSeconds) { return gameSeconds / 31449600.0; }

// The game seconds are added to GAME_EPOCH as a time_t and broken down in UTC. tm_year counts from
// 1900, which is why 1900 is added back.
int GameYear(int64_t gameSeconds)
{
    std::time_t t = std::time_t(GAME_EPOCH) + gameSeconds;
    std::tm tmv{};
    gmtime_r(&t, &tmv);
    return tmv.tm_year + 1900;
}

namespace {

// Holds the state shared by one cinematic's steps. Once Skipped is true, each later step returns
// at once, so a skip anywhere runs straight on to Closing. The four handles are stopped there
// whatever state they are in.
struct TScene {
    uint8_t ReturnToGame;
    uint8_t StatusHelp;
    int32_t Master;
    uint8_t FlicPlaying;
    TSampleHandle PanelMusic, PanelDoor, Sysexit, Entry;
    bool Skipped;
};

void Path(char* out, size_t n, const char* dir, const char* name) { std::snprintf(out, n, "%s%s", dir, name); }

// Saves what Closing puts back: status help, the master volume and the paused animation's playing
// flag. When returning to the game, it also saves the palette and the whole screen.
void Opening(TScene& s, uint8_t returnToGame)
{
    // The scene is zeroed, then each handle is cleared so StopLocal treats an unloaded sound as
    // unset.
    s = TScene{};
    s.ReturnToGame = returnToGame;
    s.StatusHelp = GameState.StatusHelpOn;
    GameState.StatusHelpOn = 0;
    ReapSamples();
    s.Master = DBASE_MasterVolume;
    ClearSampleHandle(&s.PanelMusic);
    ClearSampleHandle(&s.PanelDoor);
    ClearSampleHandle(&s.Sysexit);
    ClearSampleHandle(&s.Entry);
    if (returnToGame) {
        SavePalette();
        HideCursor();
        SaveScreenRect(nullptr, 0, 0, 639, 479);
        ShowCursor();
    }
    if (CurFlic) {
        s.FlicPlaying = CurFlic->IsPlaying;
        CurFlic->IsPlaying = 0;
    }
    // The sound fades with the picture, and the master volume is set back once the stream has
    // stopped.
    GameConfig.FadeSound = 1;
    FadePaletteOut(FadeSteps);
    HideCursor();
    StopSoundStream(0, 0);
    SetMasterVolume(s.Master);
    MW_BackColor(0);
    MW_EraseRect(0, 0, 640, 480);
}

void StopLocal(TSampleHandle* h)
{
    if (IsSampleHandleSet(h)) {
        StopSample(h, SF_FREESAMPLE | SF_FREEDATA);
        ClearSampleHandle(h);
    }
}

// Which closing: plain, the outro (end-of-game scenes), or the outro started
// before the restore (removal and lost election).
enum { CLOSE_PLAIN, CLOSE_OUTRO, CLOSE_OUTRO_FIRST };

void StartOutroMusic() { StartSoundStream(2, GameConfig.OutroDir, "outro.cmp", 1.0f, 20); }

// Sound fades with the picture only when no stream is playing, so a running outro stream keeps its
// volume. Every local and automatic sample is freed before the wait.
void Closing(TScene& s, int kind, int16_t fadeSteps, uint32_t waitTicks, bool moveMouse)
{
    GameConfig.FadeSound = SOSUI_Stream.Playing ? 0 : 1;
    FadePaletteOut(fadeSteps);
    ShowCursor();
    SetMasterVolume(s.Master);
    StopLocal(&s.PanelMusic);
    StopLocal(&s.PanelDoor);
    StopLocal(&s.Sysexit);
    StopLocal(&s.Entry);
    FreeAllSamples(DBASE_FIRST_AUTO_SLOT);
    WaitTicks(waitTicks, RunIdleTasks);
    GameState.StatusHelpOn = s.StatusHelp;
    // CLOSE_OUTRO_FIRST starts the music before the branch, so it plays both on the way back to
    // the game and into game over. CLOSE_OUTRO starts it only on the game-over path.
    if (kind == CLOSE_OUTRO_FIRST)
        StartOutroMusic();
    // When returning to the game, the saved screen, palette and animation state come back, and no
    // kind goes on to game over.
    if (s.ReturnToGame) {
        RestoreScreenRect(nullptr, 0, 0, 639, 479);
        FadePaletteIn(SavedPalette, FadeSteps);
        if (moveMouse)
            MoveMouseTo(320, 240);
        if (CurFlic)
            CurFlic->IsPlaying = s.FlicPlaying;
        return;
    }
    // A plain scene that does not return to the game leaves the screen black for its caller.
    if (kind == CLOSE_PLAIN)
        return;
    if (kind == CLOSE_OUTRO)
        StartOutroMusic();
    LeaveSector(FadeSteps, 0);
    ShowGameOver();
}

// Every streamed cinematic animation uses the fifth stream setting's load mode and buffer, with
// the caller's preload.
TFlic* OpenStreamed(const char* dir, const char* name, float preload)
{
    char path[200];
    Path(path, sizeof path, dir, name);
    const TFlicStreamSetting& st = GameConfig.FlicSettings[4];
    return OpenFlic(path, st.LoadMode, st.BufferBytes, preload);
}

// All of the terminal's sounds are loaded first. Then the warning's first frame is drawn, the
// system exit voice plays and is waited on, the entry animation plays with its sound at frame 0,
// and the first panel plays with the music and door sounds at frame 0.
void TerminalEntry(TScene& s, bool reElection)
{
    char path[200];
    Path(path, sizeof path, GameConfig.SysVoiceDir, "sysexit1.cmp");
    LoadSample(&s.Sysexit, 1, path, 0, 0, 0);
    const TFlicStreamSetting& st0 = GameConfig.FlicSettings[0];
    Path(path, sizeof path, GameConfig.FlicsDir, "warning.flc");
    if (TFlic* w = OpenFlic(path, FLC_PRELOAD, st0.BufferBytes, float(st0.Option))) {
        StepFlic(w);
        CloseFlic(w);
    }
    StartSample(&s.Sysexit);
    Path(path, sizeof path, GameConfig.SoundDir, "po_rentr.cmp");
    LoadSample(&s.Entry, 1, path, 0, 0, 0);
    // The panel music is loaded at 0x3FFF and the previous default is restored. A loop count of -1
    // keeps it playing through the panels until Entrance or Closing stops it.
    int32_t volume = DBASE_DefaultVolume;
    DBASE_DefaultVolume = 0x3FFF;
    Path(path, sizeof path, GameConfig.OutroDir, reElection ? "panelmu2.cmp" : "panelmu1.cmp");
    LoadSample(&s.PanelMusic, 1, path, 0, 0, 0);
    DBASE_DefaultVolume = volume;
    SetSampleLoop(&s.PanelMusic, -1);
    Path(path, sizeof path, GameConfig.OutroDir, "paneldr.cmp");
    LoadSample(&s.PanelDoor, 1, path, 0, 0, 0);
    // A skip during the voice returns with the music and door still loaded, and Closing stops
    // them.
    if (WaitSample(&s.Sysexit, 1)) { s.Skipped = true; return; }
    StopLocal(&s.Sysexit);
    if (TFlic* f = OpenStreamed(GameConfig.OutroDir, "po_rentr.flc", 2.0f)) {
        // If the sound cannot be attached as a frame event, the program ends through OopsExit.
        if (IsSampleHandleSet(&s.Entry) && !AddFrameEvent(f, 0, FLCEV_STARTSAMPLE, nullptr, 255, s.Entry.Index))
            OopsExit("CINEMA:SABOTAGE(0)");
        s.Skipped = PlayFlicToEnd(f) != 0;
        CloseFlic(f);
        StopLocal(&s.Entry);
        if (s.Skipped) return;
    }
    FadePaletteOut(FadeSteps);
    if (TFlic* f = OpenStreamed(GameConfig.OutroDir, "panel1.flc", 0.5f)) {
        if ((IsSampleHandleSet(&s.PanelMusic) &&
             !AddFrameEvent(f, 0, FLCEV_STARTSAMPLE, nullptr, 255, s.PanelMusic.Index)) ||
            (IsSampleHandleSet(&s.PanelDoor) &&
             !AddFrameEvent(f, 0, FLCEV_STARTSAMPLE, nullptr, 255, s.PanelDoor.Index)))
            OopsExit("CINEMA:SABOTAGE(0)");
        RewindFlic(f);
        ShowFrameFadeIn(f, FadeSteps);
        s.Skipped = PlayFlic(f, -1, 0) != 0;
        CloseFlic(f);
    }
    // Only the door sound is stopped here, and the music keeps playing behind the following
    // panels.
    StopLocal(&s.PanelDoor);
}

// Lines are centred on x in colour 253 with a clear fill so the panel shows through. n must be at
// most 5, the number of rows in CIN_LastPanelLines; every caller here passes 1 to 5.
void DrawLines(const char* const* lines, const int* ys, int n, int x)
{
    HideCursor();
    MW_TextAlign(MW_ALIGN_CENTER, MW_ALIGN_TOP);
    MW_FillPattern(MW_PATTERN_CLEAR);
    for (int i = 0; i < 5; i++)
        CIN_LastPanelLines[i][0] = 0;
    for (int i = 0; i < n; i++) {
        DrawText(int16_t(x), int16_t(ys[i]), lines[i], 253);
        // Each copy is cut to 39 characters plus its terminator.
        std::snprintf(CIN_LastPanelLines[i], sizeof CIN_LastPanelLines[i], "%s", lines[i]);
    }
    MW_FillPattern(MW_PATTERN_SOLID);
    ShowCursor();
}

// Plays mp<N>.cmp from the outro directory and waits for it to end. For example, 10 gives
// mp10.cmp.
bool Clip(TScene& s, int mp)
{
    if (s.Skipped) return true;
    char name[24], path[200];
    std::snprintf(name, sizeof name, "mp%d.cmp", mp);
    Path(path, sizeof path, GameConfig.OutroDir, name);
    s.Skipped = PlaySampleAndWait(1, path, 0, SF_FREESAMPLE | SF_FREEDATA, 1) != 0;
    return s.Skipped;
}

// A panel: text lines (n), their y, the voice clip, the extra wait, x.
bool Panel(TScene& s, const char* flic, int mp, bool first, const char* const* lines, const int* ys, int n,
           float extra, int x = 508, int clipBeforeClose = 0)
{
    // The panel opens, its voice is attached, the first part plays, the lines are drawn, and the
    // rest plays. After that come the extra wait and the optional clip, then the close. The voice
    // is waited on after the close, so a voice longer than the animation finishes over its last
    // frame.
    if (s.Skipped) return true;
    TFlic* f = OpenStreamed(GameConfig.OutroDir, flic, 2.0f);
    // A panel animation that cannot be opened counts as a skip, so the rest of the scene goes
    // straight to Closing.
    if (!f) { s.Skipped = true; return true; }
    TSampleHandle voice;
    ClearSampleHandle(&voice);
    char name[24], path[200];
    std::snprintf(name, sizeof name, "mp%d.cmp", mp);
    Path(path, sizeof path, GameConfig.OutroDir, name);
    LoadSample(&voice, 1, path, 0, 0, 0);
    // The first panel of a scene starts its voice at frame 10, and every other panel at frame 0.
    if (IsSampleHandleSet(&voice) && !AddFrameEvent(f, first ? 10 : 0, FLCEV_STARTSAMPLE, nullptr, 255, voice.Index))
        OopsExit("CINEMA:SABOTAGE(0)");
    bool skipped = PlayFlic(f, 0, 1) != 0;
    if (!skipped) {
        DrawLines(lines, ys, n, x);
        skipped = PlayFlic(f, 10, 0) != 0;
    }
    if (!skipped && extra > 0)
        skipped = WaitSeconds(extra) != 0;
    if (!skipped && clipBeforeClose)
        skipped = Clip(s, clipBeforeClose);
    if (!skipped)
        skipped = PlayFlic(f, -1, 0) != 0;
    CloseFlic(f);
    if (!skipped)
        skipped = WaitSample(&voice, 1) != 0;
    StopLocal(&voice);
    s.Skipped = skipped;
    return skipped;
}

// Shows a still panel with no animation: the first frame of panel_h, the lines, then the voice
// clip.
bool StillPanel(TScene& s, const char* const* lines, const int* ys, int n, int mp)
{
    if (s.Skipped) return true;
    char path[200];
    Path(path, sizeof path, GameConfig.OutroDir, "panel_h.flc");
    if (TFlic* f = OpenFlic(path, FLC_PRELOAD, 0, 0.0f)) {
        StepFlic(f);
        CloseFlic(f);
    }
    DrawLines(lines, ys, n, 508);
    return Clip(s, mp);
}

bool Wait(TScene& s, float seconds)
{
    if (s.Skipped) return true;
    s.Skipped = WaitSeconds(seconds) != 0;
    return s.Skipped;
}

// The picture fades and the panel music stops. Then the entrance animation plays at full master
// volume, with vordata at frame 15 and sysopen started just as playback begins.
void Entrance(TScene& s)
{
    if (s.Skipped) return;
    FadePaletteOut(64);
    StopLocal(&s.PanelMusic);
    SetMasterVolume(0x7FFF);
    TSampleHandle vordata, sysopen;
    ClearSampleHandle(&vordata);
    ClearSampleHandle(&sysopen);
    char path[200];
    int32_t volume = DBASE_DefaultVolume;
    Path(path, sizeof path, GameConfig.SoundDir, "vordata1.cmp");
    // The two sounds are loaded at 0x3FFF and 0x5FFF, and then the caller's default volume is
    // restored.
    DBASE_DefaultVolume = 0x3FFF;
    LoadSample(&vordata, 1, path, 0, 0, 0);
    Path(path, sizeof path, GameConfig.IntroDir, "sysopen7.cmp");
    DBASE_DefaultVolume = 0x5FFF;
    LoadSample(&sysopen, 1, path, 0, 0, 0);
    DBASE_DefaultVolume = volume;
    const TFlicStreamSetting& st = GameConfig.FlicSettings[4];
    Path(path, sizeof path, GameConfig.FlicsDir, "vv_enter.flc");
    if (TFlic* f = OpenFlic(path, st.LoadMode, st.BufferBytes, float(st.Option))) {
        if (IsSampleHandleSet(&vordata) && !AddFrameEvent(f, 15, FLCEV_STARTSAMPLE, nullptr, 255, vordata.Index))
            OopsExit("CINEMA:TRACERINTRO(1)");
        RewindFlic(f);
        ShowFrameFadeIn(f, FadeSteps);
        StartSample(&sysopen);
        s.Skipped = PlayFlic(f, -1, 0) != 0;
        CloseFlic(f);
    }
    StopLocal(&vordata);
    StopLocal(&sysopen);
}

void YearText(char* out) { std::snprintf(out, 40, "%d", GameYear(GameState.GameSeconds)); }

struct TFigures {
    char Year[40], Years[40], Terms[40], Ler[40], Popularity[40], Ethic[40];
};

void Figures(TFigures& f)
{
    YearText(f.Year);
    double years = YearsInOffice(GameState.GameSeconds);
    std::snprintf(f.Years, sizeof f.Years, "%.2f", years);
    // Terms are a quarter of the years, so 6.00 years prints 1.50.
    std::snprintf(f.Terms, sizeof f.Terms, "%.2f", years * 0.25);
    TCountryRecord c{};
    TCountryNumbers n{};
    // A record that cannot be read leaves its zeroed structure, so that figure prints as 0%.
    if (uint8_t* r = ReadDataRecord(COUNTRY_FILE, nullptr, US_COUNTRY)) {
        DecodeCountryRecord(r, &c);
        FreeMemory(r);
    }
    if (uint8_t* r = ReadDataRecord(NUMBERS_FILE, nullptr, US_COUNTRY)) {
        DecodeCountryNumbers(r, &n);
        FreeMemory(r);
    }
    // LER is a fraction scaled to a whole percent, so 0.734 prints 73%.
    std::snprintf(f.Ler, sizeof f.Ler, "%d%%", int(c.LER * 100));
    std::snprintf(f.Popularity, sizeof f.Popularity, "%d%%", int(GameState.Popularity));
    std::snprintf(f.Ethic, sizeof f.Ethic, "%d%%", int(n.Ethic / 6 * 100));
}

} // namespace

// No step's result is checked here, because TScene.Skipped carries a skip through every later
// call.
void ReElectedCinematic(uint8_t returnToGame)
{
    TScene s;
    Opening(s, returnToGame);
    TFigures f;
    Figures(f);
    char election[64];
    std::snprintf(election, sizeof election, "Election %s", f.Year);
    TerminalEntry(s, true);
    const char* l1[] = {election};
    const int y1[] = {70};
    Panel(s, "panel_c.flc", 1, true, l1, y1, 1, 0);
    Clip(s, 2);
    const char* l2[] = {"Years in Office", f.Years, "Number of Terms", f.Terms};
    const int y2[] = {70, 90, 110, 130};
    Panel(s, "panel_up.flc", 4, false, l2, y2, 4, 3.0f);
    const char* l3[] = {f.Year, "Leadership", "Effectiveness", "Rating", f.Ler};
    const int y3[] = {70, 80, 90, 100, 120};
    StillPanel(s, l3, y3, 5, 5);
    const char* l4[] = {f.Year, "Current Popularity", f.Popularity};
    const int y4[] = {70, 80, 100};
    Panel(s, "panel_no.flc", 6, false, l4, y4, 3, 1.0f);
    const char* l5[] = {"Congratulations."};
    Panel(s, "panel_c.flc", 7, false, l5, y1, 1, 0, 512);
    Clip(s, 10);
    Wait(s, 2.0f);
    Entrance(s);
    Closing(s, CLOSE_PLAIN, FadeSteps, 500, false);
}

void LostElectionCinematic(uint8_t returnToGame)
{
    // The end reason is set before anything plays, so it holds even when every step is skipped.
    GAME_EndReason = 2001;
    TScene s;
    Opening(s, returnToGame);
    TFigures f;
    Figures(f);
    char election[64];
    std::snprintf(election, sizeof election, "Election %s", f.Year);
    TerminalEntry(s, false);
    const char* l1[] = {election};
    const int y1[] = {70};
    Panel(s, "panel_c.flc", 1, true, l1, y1, 1, 0);
    Clip(s, 3);
    const char* l2[] = {"Years in Office", f.Years, "Number of Terms", f.Terms};
    const int y2[] = {70, 90, 110, 130};
    Panel(s, "panel_up.flc", 4, false, l2, y2, 4, 3.0f);
    const char* l3[] = {f.Year, "Leadership", "Effectiveness", "Rating", f.Ler};
    const int y3[] = {70, 80, 90, 100, 120};
    StillPanel(s, l3, y3, 5, 5);
    const char* l4[] = {f.Year, "Current Popularity", f.Popularity};
    const int y4[] = {70, 80, 100};
    // The losing popularity panel plays clip 9 before its animation closes.
    Panel(s, "panel_no.flc", 8, false, l4, y4, 3, 1.0f, 508, 9);
    const char* l5[] = {"Prepare for escort", "off the premises.", "Security Detail", "notified."};
    const int y5[] = {70, 80, 100, 110};
    Panel(s, "panel_c.flc", 10, false, l5, y5, 4, 0);
    Closing(s, CLOSE_OUTRO_FIRST, FadeSteps, 500, false);
}

void RemovedFromOfficeCinematic(uint8_t returnToGame)
{
    GAME_EndReason = 2000;
    TScene s;
    Opening(s, returnToGame);
    TFigures f;
    Figures(f);
    TerminalEntry(s, false);
    const char* l1[] = {"NimbraNetwork", "Isolated Presidential", "Node", "Status:", "Temporary Lockdown"};
    const int y1[] = {70, 90, 100, 120, 130};
    Panel(s, "panel_c.flc", 11, true, l1, y1, 5, 0);
    const char* l2[] = {"Years in Office", f.Years, "Number of Terms", f.Terms};
    const int y2[] = {70, 90, 110, 130};
    StillPanel(s, l2, y2, 4, 12);
    const char* l3[] = {f.Year, "Leadership", "Effectiveness", "Rating", f.Ler};
    const int y3[] = {70, 80, 90, 100, 120};
    Panel(s, "panel_up.flc", 13, false, l3, y3, 5, 3.0f);
    const char* l4[] = {f.Year, "Current Popularity", f.Popularity};
    const int y4[] = {70, 80, 100};
    StillPanel(s, l4, y4, 3, 14);
    const char* l5[] = {f.Year, "Ethic Rating", f.Ethic};
    // The ethic panel reuses the popularity rows, three lines at y 70, 80 and 100.
    Panel(s, "panel_no.flc", 9, false, l5, y4, 3, 1.0f, 512);
    const char* l6[] = {"Security Detail", "has arrived."};
    const int y6[] = {70, 80};
    Panel(s, "panel_c.flc", 15, false, l6, y6, 2, 0, 512);
    Clip(s, 10);
    Closing(s, CLOSE_OUTRO_FIRST, FadeSteps, 500, false);
}

void TracerIntro(uint8_t returnToGame)
{
    TScene s;
    Opening(s, returnToGame);
    TerminalEntry(s, false);
    const char* l1[] = {"NimbraNetwork", "Isolated Presidential", "Node", "Status:", "Internal Alert"};
    const int y1[] = {70, 90, 100, 120, 130};
    Panel(s, "panel_c.flc", 16, true, l1, y1, 5, 0);
    const char* l2[] = {"T.R.A.C.E.", "Terrorist", "Recon and Capture", "Echelon"};
    const int y2[] = {70, 90, 100, 110};
    Panel(s, "panel_up.flc", 17, false, l2, y2, 4, 3.0f);
    const char* l3[] = {"Code Name:", "Tracer"};
    const int y3[] = {70, 90};
    Panel(s, "panel_no.flc", 18, false, l3, y3, 2, 1.0f);
    const char* l4[] = {"Operation:", "VexilVrell"};
    Panel(s, "panel_c.flc", 19, false, l4, y3, 2, 0, 512);
    Clip(s, 20);
    Wait(s, 2.0f);
    Entrance(s);
    // Passing true for moveMouse centres the mouse at 320, 240 when returning to the game.
    Closing(s, CLOSE_PLAIN, FadeSteps, 500, true);
}

void LevelOneDoneCinematic(uint8_t returnToGame)
{
    TScene s;
    Opening(s, returnToGame);
    TerminalEntry(s, false);
    const char* l1[] = {"Operation VexilVrell", "Level One:", "TERMINATED"};
    const int y1[] = {70, 90, 100};
    Panel(s, "panel_c.flc", 21, true, l1, y1, 3, 0);
    const char* l2[] = {"Operation VexilVrell", "Level Two", "Access Code:", "KORVA"};
    const int y2[] = {70, 90, 100, 110};
    Panel(s, "panel_up.flc", 22, false, l2, y2, 4, 3.0f);
    // The same access-code lines are shown twice, with a different voice each time.
    Panel(s, "panel_no.flc", 23, false, l2, y2, 4, 1.0f);
    Wait(s, 2.0f);
    Entrance(s);
    Closing(s, CLOSE_PLAIN, FadeSteps, 500, true);
}

void LevelTwoDoneCinematic(uint8_t returnToGame)
{
    TScene s;
    Opening(s, returnToGame);
    TerminalEntry(s, false);
    const char* l1[] = {"Operation VexilVrell", "Level Two:", "TERMINATED"};
    const int y1[] = {70, 90, 100};
    Panel(s, "panel_c.flc", 24, true, l1, y1, 3, 0);
    const char* l2[] = {"Operation VexilVrell", "Level Three", "Access Code:", "TELMISH"};
    const int y2[] = {70, 90, 100, 110};
    Panel(s, "panel_up.flc", 25, false, l2, y2, 4, 3.0f);
    Wait(s, 2.0f);
    Entrance(s);
    Closing(s, CLOSE_PLAIN, FadeSteps, 500, true);
}

void LevelThreeDoneCinematic(uint8_t returnToGame)
{
    TScene s;
    Opening(s, returnToGame);
    TerminalEntry(s, false);
    const char* l1[] = {"Operation VexilVrell", "Level Three:", "TERMINATED"};
    const int y1[] = {70, 90, 100};
    Panel(s, "panel_c.flc", 26, true, l1, y1, 3, 0);
    Panel(s, "panel_up.flc", 27, false, l1, y1, 3, 3.0f);
    Panel(s, "panel_no.flc", 28, false, l1, y1, 3, 1.0f);
    Wait(s, 2.0f);
    Entrance(s);
    Closing(s, CLOSE_PLAIN, FadeSteps, 500, true);
}

// No TScene is used here. The sound fades with the picture, the outro music starts, and then the
// game either goes to game over or puts back the saved screen and palette. This function saves
// neither of them itself.
void OutroCinematic(uint8_t returnToGame)
{
    GAME_EndReason = -1;
    // The sound falls with the picture, then comes back for the outro music
    // and whatever the player plays next, as every scene's close gives it back.
    const int32_t master = DBASE_MasterVolume;
    GameConfig.FadeSound = 1;
    FadePaletteOut(64);
    SetMasterVolume(master);
    StartOutroMusic();
    WaitTicks(500, RunIdleTasks);
    if (!returnToGame) {
        LeaveSector(FadeSteps, 0);
        ShowGameOver();
    } else {
        RestoreScreenRect(nullptr, 0, 0, 639, 479);
        FadePaletteIn(SavedPalette, FadeSteps);
    }
}

void AssassinatePlayer(uint8_t returnToGame)
{
    TScene s;
    Opening(s, returnToGame);
    // RandomRange(1, 2) picks one of two scenes. Each scene has its own animation, gun sound, gun
    // frame and frame to stop the entry at.
    int scene = RandomRange(1, 2);
    const char* flic = scene == 1 ? "ass1.flc" : "ass3.flc";
    const char* gun = scene == 1 ? "asgun1.cmp" : "asgun3.cmp";
    int gunFrame = scene == 1 ? 23 : 19;
    int entryTo = scene == 1 ? 38 : 62;
    char path[200];
    TSampleHandle gunSound;
    ClearSampleHandle(&gunSound);
    const TFlicStreamSetting& st0 = GameConfig.FlicSettings[0];
    Path(path, sizeof path, GameConfig.SysVoiceDir, "sysexit1.cmp");
    LoadSample(&s.Sysexit, 1, path, 0, 0, 0);
    Path(path, sizeof path, GameConfig.SoundDir, "po_rentr.cmp");
    LoadSample(&s.Entry, 1, path, 0, 0, 0);
    Path(path, sizeof path, GameConfig.SoundDir, gun);
    LoadSample(&gunSound, 1, path, 0, 0, 0);
    Path(path, sizeof path, GameConfig.FlicsDir, "warning.flc");
    // The warning plays at speed 1000, with the system exit voice attached at frame 0.
    if (TFlic* w = OpenFlic(path, FLC_PRELOAD, st0.BufferBytes, st0.Option * 0.25f)) {
        SetFlicSpeed(w, 1000);
        if (IsSampleHandleSet(&s.Sysexit) && !AddFrameEvent(w, 0, FLCEV_STARTSAMPLE, nullptr, 255, s.Sysexit.Index))
            OopsExit("CINEMA:ASSASSINATEPLAYER(0)");
        StepFlic(w);
        CloseFlic(w);
    }
    TFlic* entry = OpenStreamed(GameConfig.OutroDir, "po_rentr.flc", 2.0f);
    if (entry) {
        if (IsSampleHandleSet(&s.Entry) && !AddFrameEvent(entry, 0, FLCEV_STARTSAMPLE, nullptr, 255, s.Entry.Index))
            OopsExit("CINEMA:ASSASSINATEPLAYER(0)");
        RewindFlic(entry);
    }
    // A largest free block under 512000 bytes ends the program. Otherwise the configured buffer is
    // used if it fits, else 512000; for example, a configured 1,000,000 with 700,000 free gives
    // 512000.
    if (LargestFreeBlock() < 512000)
        OopsExit("CINEMA:ASSASSPLAYER(0)");
    const TFlicStreamSetting& st4 = GameConfig.FlicSettings[4];
    int32_t ring = LargestFreeBlock() >= st4.BufferBytes ? st4.BufferBytes : 512000;
    Path(path, sizeof path, GameConfig.FlicsDir, flic);
    TFlic* sceneFlic = OpenFlic(path, st4.LoadMode, ring, 2.5f);
    if (sceneFlic) {
        if (IsSampleHandleSet(&gunSound) &&
            !AddFrameEvent(sceneFlic, gunFrame, FLCEV_STARTSAMPLE, nullptr, 255, gunSound.Index))
            OopsExit("CINEMA:ASSASSINATEPLAYER(0)");
        RewindFlic(sceneFlic);
    }
    // Playback starts only after the voice. A skip at any step passes over the remaining plays,
    // but each animation that was opened is still closed.
    s.Skipped = WaitSample(&s.Sysexit, 1) != 0;
    if (!s.Skipped && entry)
        s.Skipped = PlayFlic(entry, entryTo, 0) != 0;
    if (entry)
        CloseFlic(entry);
    if (!s.Skipped && sceneFlic)
        s.Skipped = PlayFlic(sceneFlic, -1, 0) != 0;
    if (sceneFlic)
        CloseFlic(sceneFlic);
    // The one-second hold after the scene cannot be skipped.
    if (!s.Skipped)
        WaitSeconds(1.0f);
    StopLocal(&gunSound);
    // The scene closes with a 64-step fade and a 1500-tick wait, with the outro music on the
    // game-over path.
    Closing(s, CLOSE_OUTRO, 64, 1500, false);
}
