// The action cinematics: nuclear strike and the six covert actions.
#include "shell/ACTCINE.h"

#include <cstdio>
#include <cstring>

#include "engine/READFLC.h"
#include "engine/READFLC2.h"
#include "engine/VEXILGUI.h"
#include "engine/rleimage.h"
#include "engine/timers.h"
#include "platform/mw.h"
#include "platform/mw_input.h"
#include "platform/plat.h"
#include "platform/fatal.h"
#include "engine/INIT.h"
#include "engine/INTRFAC5.h"
#include "shell/gamestate.h"
#include "shell/screenmedia.h"
#include "platform/crand.h"

char ACT_LastCounterText[48];

namespace {

constexpr int ACT_SAMPLES = 13;

struct TActScene {
    uint8_t ReturnToGame;
    uint8_t StatusHelp;
    uint8_t FlicPlaying;
    int32_t Master;
    TSampleHandle Samples[ACT_SAMPLES];
    int Used;
    bool Skipped;
};

void Opening(TActScene& s, uint8_t returnToGame)
{
    // Value-initialising the whole scene zeroes Used and Skipped, so sample slots fill from the
    // first one and a scene counts as played unless a PlayFlic call reports a skip.
    s = TActScene{};
    s.ReturnToGame = returnToGame;
    s.StatusHelp = GameState.StatusHelpOn;
    GameState.StatusHelpOn = 0;
    ReapSamples();
    s.Master = DBASE_MasterVolume;
    for (TSampleHandle& h : s.Samples)
        ClearSampleHandle(&h);
    if (returnToGame) {
        SavePalette();
        HideCursor();
        // Edges here are inclusive, so 0..639 by 0..479 covers the full 640x480 screen that
        // Closing puts back with the same rectangle.
        SaveScreenRect(nullptr, 0, 0, 639, 479);
        ShowCursor();
    }
    // The background animation is halted for the scene; its running flag is kept so Closing can
    // restore it when returning to the game.
    if (CurFlic) {
        s.FlicPlaying = CurFlic->IsPlaying;
        CurFlic->IsPlaying = 0;
    }
    // The master volume falls with the picture, then comes back for the scene.
    GameConfig.FadeSound = 1;
    FadePaletteOut(32);
    HideCursor();
    StopSoundStream(0, 0);
    SetMasterVolume(s.Master);
    MW_BackColor(0);
    MW_EraseRect(0, 0, 640, 480);
}

// Only a set handle is stopped, and clearing it afterwards makes a second call harmless; Closing
// runs this on every slot, including ones a scene already stopped.
void StopLocal(TSampleHandle* h)
{
    if (IsSampleHandleSet(h)) {
        StopSample(h, 0); // the flags it was made with
        ClearSampleHandle(h);
    }
}

// flic is taken by reference because a skipped scene leaves its film open; CloseFlic's result is
// stored back, so the caller's pointer follows whatever CloseFlic returns. The screen, sound
// stream and palette are given back only when Opening saved them.
void Closing(TActScene& s, TFlic*& flic)
{
    GameConfig.FadeSound = 1;
    FadePaletteOut(64);
    for (TSampleHandle& h : s.Samples)
        StopLocal(&h);
    SetMasterVolume(s.Master);
    flic = CloseFlic(flic);
    if (s.ReturnToGame) {
        RestoreScreenRect(nullptr, 0, 0, 639, 479);
        RestartSoundStream();
        ShowCursor();
        FadePaletteIn(SavedPalette, FadeSteps);
        if (CurFlic)
            CurFlic->IsPlaying = s.FlicPlaying;
    }
    GameState.StatusHelpOn = s.StatusHelp;
}

// The cinema directory is prefixed to the bare file name; snprintf cuts any path longer than the
// caller's buffer (200 bytes everywhere here).
void CinemaPath(char* out, size_t n, const char* name) { std::snprintf(out, n, "%s%s", GameConfig.CinemaDir, name); }

// Uses stream setting slot 4 for load mode and buffer size; the caller chooses the preload amount.
TFlic* OpenStreamed(const char* name, float preload)
{
    char path[200];
    CinemaPath(path, sizeof path, name);
    const TFlicStreamSetting& st = GameConfig.FlicSettings[4];
    return OpenFlic(path, st.LoadMode, st.BufferBytes, preload);
}

// The sound's local handle; left clear when the file is missing or sound is
// off, and then no frame event is bound (its sample index would be 255).
TSampleHandle* LoadLocal(TActScene& s, const char* name)
{
    // Past the thirteenth sound this gives nullptr, which BindSample, StopAndClear and WaitLocal
    // all accept without acting.
    if (s.Used >= ACT_SAMPLES)
        return nullptr;
    // The slot is taken before the load, so a file that fails to load still uses one of the
    // thirteen slots.
    TSampleHandle* h = &s.Samples[s.Used++];
    char path[200];
    CinemaPath(path, sizeof path, name);
    LoadSample(h, 1, path, 0, 0, SF_FREESAMPLE | SF_FREEDATA);
    return h;
}

void BindSample(TFlic* flic, const TSampleHandle* h, int frame, const char* marker)
{
    if (!h || !IsSampleHandleSet(h))
        return;
    // The event starts the sample when the film reaches that frame; if the event cannot be added,
    // OopsExit ends the program with the caller's marker.
    if (!AddFrameEvent(flic, frame, FLCEV_STARTSAMPLE, nullptr, 255, h->Index))
        OopsExit(marker);
}

TSampleHandle* Sound(TActScene& s, TFlic* flic, const char* name, int frame, const char* marker)
{
    TSampleHandle* h = LoadLocal(s, name);
    BindSample(flic, h, frame, marker);
    return h;
}

void StopAndClear(TSampleHandle* h)
{
    if (h)
        StopLocal(h);
}

// True only when a set handle's WaitSample reports nonzero; the scenes store that as a skip. A
// null or clear handle answers false at once, with no wait.
bool WaitLocal(const TSampleHandle* h)
{
    return h && IsSampleHandleSet(h) && WaitSample(h, 1) != 0;
}

} // namespace

// When the film runs to its end it is closed at once and the sound plays on for five seconds
// before being stopped; on a skip Closing closes the film and stops the sound.
void HumanRights(uint8_t returnToGame)
{
    TActScene s;
    Opening(s, returnToGame);
    TFlic* flic = OpenStreamed("cinhr.flc", 1.0f);
    if (flic) {
        TSampleHandle* sound = Sound(s, flic, "cinhr.cmp", 0, "CINEMA:HUMANRIGHTS(0)");
        s.Skipped = PlayFlicToEnd(flic) != 0;
        if (!s.Skipped) {
            flic = CloseFlic(flic);
            WaitSeconds(5.0f);
            StopAndClear(sound);
            WaitSeconds(0.5f);
        }
    }
    Closing(s, flic);
}

void AssassinationCinematic(uint8_t returnToGame)
{
    TActScene s;
    Opening(s, returnToGame);
    // Scenes 1 and 2 are streamed films; scene 3 is a preloaded film of which only one frame is
    // shown.
    int scene = RandomRange(1, 3);
    TFlic* flic = nullptr;
    if (scene == 3) {
        char path[200];
        CinemaPath(path, sizeof path, "cinaspoi.flc");
        flic = OpenFlic(path, FLC_PRELOAD, 0, 0.0f);
    } else {
        flic = OpenStreamed(scene == 1 ? "cinasdag.flc" : "cinasgun.flc", 1.0f);
    }
    if (flic) {
        SetFlicLoops(flic, 1);
        TSampleHandle* sound = Sound(s, flic, "cinasldr.cmp", 0, "CINEMA:HUMANRIGHTS(0)");
        if (scene == 3) {
            // One frame is shown and held for 4.5 seconds; this path never sets Skipped.
            StepFlic(flic);
            WaitSeconds(4.5f);
        } else {
            s.Skipped = PlayFlicToEnd(flic) != 0;
        }
        if (!s.Skipped) {
            flic = CloseFlic(flic);
            StopAndClear(sound);
            WaitSeconds(0.5f);
        }
    }
    Closing(s, flic);
}

void CoupCinematic(uint8_t returnToGame)
{
    TActScene s;
    Opening(s, returnToGame);
    TFlic* flic = OpenStreamed("cincoup.flc", 3.0f);
    if (flic) {
        flic->IsPlaying = 1;
        TSampleHandle* sound = Sound(s, flic, "cincoup.cmp", 0, "CINEMA:HUMANRIGHTS(0)");
        s.Skipped = PlayFlicToEnd(flic) != 0;
        // After the film ends normally, the scene waits on the sound, and a nonzero wait counts as
        // a skip.
        if (!s.Skipped)
            s.Skipped = WaitLocal(sound);
        if (!s.Skipped) {
            flic = CloseFlic(flic);
            StopAndClear(sound);
            WaitSeconds(0.5f);
        }
    }
    Closing(s, flic);
}

void Espionage(uint8_t returnToGame)
{
    TActScene s;
    Opening(s, returnToGame);
    // The first film plays the second film's sound and the other way round:
    // that is how the scene was cut.
    const char* films[2] = {"cinesp1.flc", "cinesp2.flc"};
    const char* sounds[2] = {"cinesp2.cmp", "cinesp1.cmp"};
    TFlic* flic = nullptr;
    bool played = true;
    // The loop stops on a missing film or a skip. Only the first film is closed inside the loop,
    // so after an unskipped run the second is still open for the close below. If the second film
    // fails to open, flic is left null and the two-second hold is left out.
    for (int i = 0; i < 2 && played && !s.Skipped; i++) {
        flic = OpenStreamed(films[i], 2.0f);
        if (!flic) {
            played = false;
            break;
        }
        CentreFlic(flic, 640, 480);
        // The handle is not kept; Closing stops every sound at the end.
        Sound(s, flic, sounds[i], 0, "CINEMA:ESPIONAGE(0)");
        s.Skipped = PlayFlicToEnd(flic) != 0;
        if (!s.Skipped && i == 0)
            flic = CloseFlic(flic);
    }
    if (played && !s.Skipped) {
        flic = CloseFlic(flic);
        WaitSeconds(2.0f);
    }
    Closing(s, flic);
}

void Sabotage(uint8_t returnToGame)
{
    TActScene s;
    Opening(s, returnToGame);
    TFlic* flic = OpenStreamed("cinsab.flc", 2.5f);
    if (flic) {
        // Three sounds bound at frames 10, 64 and 92 use three of the thirteen slots.
        Sound(s, flic, "cinsab1.cmp", 10, "CINEMA:SABOTAGE(0)");
        Sound(s, flic, "cinsab2.cmp", 64, "CINEMA:SABOTAGE(1)");
        Sound(s, flic, "cinsab3.cmp", 92, "CINEMA:SABOTAGE(2)");
        PlayFlic(flic, 102, 1); // a skip only shortens the film
        flic = CloseFlic(flic);
    }
    Closing(s, flic);
}

void SurgStrike(uint8_t returnToGame)
{
    TActScene s;
    Opening(s, returnToGame);
    // This scene reads stream setting slot 0 and passes its Option as the preload amount.
    const TFlicStreamSetting& st = GameConfig.FlicSettings[0];
    char path[200];
    CinemaPath(path, sizeof path, "cinsurgs.flc");
    TFlic* flic = OpenFlic(path, st.LoadMode, st.BufferBytes, float(st.Option));
    uint8_t blasts = 255;
    if (flic) {
        CentreFlic(flic, 640, 480);
        if (flic->Mode == FLC_STREAM)
            RewindFlic(flic);
        Sound(s, flic, "cinsurg2.cmp", 0, "CINEMA:SURGSTRIKE(0)");
        // One decoded blast heard four times.
        TSampleHandle* frame64 = nullptr;
        CinemaPath(path, sizeof path, "cinsurgs.cmp");
        // 255 means no data: with sound off or a failed load the loop below binds nothing.
        if (DBASE_SoundOn)
            blasts = LoadSoundData(255, 1, path, 0);
        // All four handles play the one block of decoded data. They are made without SF_FREEDATA,
        // and the data is released by FreeSoundData only after Closing has stopped them.
        const int frames[4] = {59, 64, 68, 70};
        for (int frame : frames) {
            if (blasts == 255 || s.Used >= ACT_SAMPLES)
                break;
            TSampleHandle* h = &s.Samples[s.Used++];
            LoadSample(h, 2, nullptr, blasts, 0, SF_FREESAMPLE);
            BindSample(flic, h, frame, "CINEMA:SURGSTRIKE(1)");
            // The handle for frame 64 is kept for the wait after the film.
            if (frame == 64)
                frame64 = h;
        }
        ShowFrameFadeIn(flic, FadeSteps);
        s.Skipped = PlayFlic(flic, -1, 0) != 0;
        if (!s.Skipped) {
            flic = CloseFlic(flic);
            WaitSeconds(2.0f);
            s.Skipped = WaitLocal(frame64);
        }
    }
    Closing(s, flic);
    if (blasts != 255)
        FreeSoundData(blasts, 1);
}

namespace {

// Blanks the line with spaces in colour 255, then draws "<number> Dead" and keeps that text in
// ACT_LastCounterText. Example: 2500000 deaths scale to 2500 with suffix K, giving "2,500K Dead".
void DrawCounter(double value, int16_t colour)
{
    char number[40];
    FormatScaledNumber(value, number);
    DrawText(300, 400, "                      ", 255);
    std::snprintf(ACT_LastCounterText, sizeof ACT_LastCounterText, "%s Dead", number);
    DrawText(300, 400, ACT_LastCounterText, colour);
}

// The death toll counts up under the last film while it runs to its end.
void DeathCounter(TFlic*& flic, bool skipped, double deaths, int16_t colour)
{
    // On a skip no further frames are stepped; only the counter runs.
    if (skipped)
        flic->IsPlaying = 0;
    else
        flic->IsPlaying = 1; // the film goes on past frame 33 under the counter
    // Button and key presses still pending are discarded before the count starts; the event mask
    // is reset to all events at the end.
    FlushEvents(MW_EVENT_BUTTON_DOWN | MW_EVENT_KEY_DOWN);
    MW_TextAlign(MW_ALIGN_CENTER, MW_ALIGN_TOP);
    bool counting = deaths > 0;
    // The count climbs in about 200 steps, one every 5 clock ticks. Example: 1e6 deaths give a
    // step of 5000. Rounding can push the last step past the total, so the exact figure is drawn
    // once more after the loop. With zero deaths no counting happens and only the film runs.
    double step = deaths / 200;
    double counter = 0;
    uint32_t next = SOSClock + 5;
    while (flic->IsPlaying || counting) {
        // A frame is stepped only when its time has passed, and the stream buffer is refilled
        // after each step.
        if (flic->IsPlaying && SOSClockPassed(flic->NextStepTime)) {
            StepStreamedFlic(flic);
            FillBuffer(flic);
        }
        if (counting && SOSClockPassed(next)) {
            counter += step;
            if (counter >= deaths)
                counting = false;
            DrawCounter(counter, colour);
            next = SOSClock + 5;
        }
        Plat_Yield();
    }
    // The film is closed here, so Closing gets it already closed.
    flic = CloseFlic(flic);
    DrawCounter(deaths, colour);
    MW_SetEventMask(MW_EVENT_ALL);
}

} // namespace

void NuclearStrikeCinematic(uint8_t returnToGame, int16_t victim, double deaths)
{
    // A negative toll is shown as its size.
    if (deaths < 0)
        deaths = -deaths;
    TActScene s;
    Opening(s, returnToGame);
    // The counter is drawn in this font; the usual one is reloaded after Closing.
    LoadGameFont("system32.fnt");
    const TFlicStreamSetting& st = GameConfig.FlicSettings[4];
    auto open = [&](const char* name) -> TFlic* {
        char path[200];
        CinemaPath(path, sizeof path, name);
        TFlic* f = OpenFlic(path, st.LoadMode, st.BufferBytes, float(st.Option));
        if (f)
            CentreFlic(f, 640, 480);
        return f;
    };
    const char* marker = "CINEMA:HUMANRIGHTS(0)";
    TFlic* flic = nullptr;
    // A U.S. victim sees two films with the counter over the second (colour 164). Any other victim
    // sees three, with the counter over cinpnuk3 (colour 245).
    if (victim == US_COUNTRY) {
        if ((flic = open("cinpnuk3.flc"))) {
            Sound(s, flic, "nukeus1.cmp", 0, marker);
            s.Skipped = PlayFlicToEnd(flic) != 0;
            flic = CloseFlic(flic);
            if (!s.Skipped && (flic = open("us_nuke.flc"))) {
                Sound(s, flic, "nukeus2.cmp", 0, marker);
                // This sound starts at frame 33, the frame where the counter takes over, and it is
                // waited on after an unskipped run.
                TSampleHandle* last = Sound(s, flic, "nukeus3.cmp", 33, marker);
                // The film plays to frame 33 and then continues inside DeathCounter; a skip here
                // stops the film there, but the counter still runs.
                bool cut = PlayFlic(flic, 33, 1) != 0;
                DeathCounter(flic, cut, deaths, 164);
                if (!cut)
                    WaitLocal(last);
            }
        }
    } else {
        if ((flic = open("cinpnuk1.flc"))) {
            Sound(s, flic, "cinpren.cmp", 3, marker);
            Sound(s, flic, "cinpren2.cmp", 19, marker);
            s.Skipped = PlayFlicToEnd(flic) != 0;
            flic = CloseFlic(flic);
            if (!s.Skipped && (flic = open("cinpnuk2.flc"))) {
                s.Skipped = PlayFlicToEnd(flic) != 0;
                flic = CloseFlic(flic);
                if (!s.Skipped && (flic = open("cinpnuk3.flc"))) {
                    TSampleHandle* last = Sound(s, flic, "nukeus1.cmp", 0, marker);
                    bool cut = PlayFlic(flic, 33, 1) != 0;
                    DeathCounter(flic, cut, deaths, 245);
                    if (!cut)
                        WaitLocal(last);
                }
            }
        }
    }
    Closing(s, flic);
    LoadGameFont("vv08.fnt");
}
