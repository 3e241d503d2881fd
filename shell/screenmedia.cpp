// Screen music and background animations.
#include "shell/screenmedia.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/READFLC.h"
#include "engine/cdrom.h"
#include "engine/mediapath.h"
#include "engine/stream.h"
#include "engine/timers.h"
#include "platform/fatal.h"
#include "shell/gamestate.h"
#include "platform/dos.h"

// The pending cache copy of a music file, set only on the fallback path when the file was not
// found where its type says to read it.
TCDRequest* MUSIC_Request = nullptr;
uint8_t MUSIC_FromMemory = 0;
uint8_t* MUSIC_Image = nullptr;
int32_t MUSIC_ImageBytes = 0;
// The level each piece fades up to in BeginMusic.
int32_t MUSIC_Volume = 0x3FFF;
uint8_t MUSIC_LastType = 0;
char MUSIC_LastDir[160] = "";
char MUSIC_LastFile[80] = "";
float MUSIC_LastFadeSeconds = 0;
// -999 marks that StartSoundStream has never run, so RestartSoundStream has nothing to repeat.
int32_t MUSIC_LastFadeSteps = -999;

// At most one of the two is held: StartSoundStream drops both before it takes either, so clearing
// whichever is set frees all pending music.
static void DropPendingMusic()
{
    if (MUSIC_Request) {
        FreeCDRequest(MUSIC_Request, MUSIC_FromMemory, MUSIC_FromMemory ? 0 : 1);
        MUSIC_Request = nullptr;
    } else if (MUSIC_Image) {
        std::free(MUSIC_Image);
        MUSIC_Image = nullptr;
        MUSIC_ImageBytes = 0;
    }
}

// The stream starts silent and fades up to MUSIC_Volume over one second in 20 steps, then is left
// looping.
static void BeginMusic()
{
    ToggleStreamFlags(0x80);
    ToggleStreamFlags(0x100);
    StartStream();
    SetStreamVolume(0);
    BeginStreamFadeIn(1.0f, 20, MUSIC_Volume);
    SOSUI_StreamLoop = 1;
}

void StartSoundStream(uint8_t type, const char* directory, const char* file, float fadeSeconds, int32_t fadeSteps)
{
    // The arguments may be the remembered ones themselves (RestartSoundStream).
    char dir[160], name[80];
    // Copying into locals first keeps the snprintf calls below from writing MUSIC_LastDir or
    // MUSIC_LastFile from themselves when a restart passes them back in.
    std::snprintf(dir, sizeof dir, "%s", directory ? directory : "");
    std::snprintf(name, sizeof name, "%s", file ? file : "");
    MUSIC_LastType = type;
    std::snprintf(MUSIC_LastDir, sizeof MUSIC_LastDir, "%s", dir);
    std::snprintf(MUSIC_LastFile, sizeof MUSIC_LastFile, "%s", name);
    MUSIC_LastFadeSeconds = fadeSeconds;
    // The arguments are remembered even with music off, so a later restart can play them.
    MUSIC_LastFadeSteps = fadeSteps;

    if (SOSUI_Stream.Playing) {
        FadeStreamOut(fadeSeconds, fadeSteps);
        StopStream();
        CloseStream();
    }
    DropPendingMusic();
    if (!GameState.MusicOn)
        return;

    MUSIC_FromMemory = (type == 1 || type == 3);
    // Types 0 and 1 ignore the directory and look in the cache: type 0 with "a.wav" opens
    // CD_CacheDir + "a.wav"; types 2 and 3 open directory + name.
    std::string path = (type <= 1) ? CD_CacheDir + name : std::string(dir) + name;
    if (FILE* f = OpenMediaFile(path.c_str(), "rb")) {
        if (MUSIC_FromMemory) {
            std::fseek(f, 0, SEEK_END);
            long n = std::ftell(f);
            std::fseek(f, 0, SEEK_SET);
            // At least one byte is asked for, so an empty file does not get a null block and end
            // the game.
            MUSIC_Image = static_cast<uint8_t*>(std::malloc(n > 0 ? size_t(n) : 1));
            if (!MUSIC_Image) {
                std::fclose(f);
                OopsExit("ENTRANC1:STARTSOUNDSTREAM(4)");
            }
            // The image size is the count of bytes actually read, not the length ftell reported.
            MUSIC_ImageBytes = int32_t(std::fread(MUSIC_Image, 1, size_t(n > 0 ? n : 0), f));
            std::fclose(f);
            OpenStreamMemory(MUSIC_Image, MUSIC_ImageBytes, 16, 2);
        } else {
            std::fclose(f);
            OpenStreamFile(path.c_str(), 16);
        }
        BeginMusic();
        return;
    }
    // Only type 2 requires the file; types 0, 1 and 3 fall through to fetching it from the
    // directory.
    if (type == 2)
        OopsExit("ENTRANC1:STARTSOUNDSTREAM(0)");

    std::string source = std::string(dir) + name;
    FILE* f = OpenMediaFile(source.c_str(), "rb");
    if (!f)
        OopsExit("ENTRANC1:STARTSOUNDSTREAM(1)");
    std::fseek(f, 0, SEEK_END);
    long length = std::ftell(f);
    std::fclose(f);
    // The copy needs the file's length plus 1024000 bytes free: a 3000000-byte file needs 4024000,
    // and if purging the cache cannot supply that the game ends.
    uint32_t need = uint32_t(length) + 1024000u;
    if (FreeDiskBytes() < need && PurgeCache(need) == 0)
        OopsExit("ENTRANC1:STARTSOUNDSTREAM(2)");
    // No stream is begun here; the request's completion routine receives the file, in memory or in
    // the cache.
    if (MUSIC_FromMemory)
        MUSIC_Request = QueueCDRequest(dir, name, 0, -1, CDF_TOMEMORY | CDF_ALLOCBUFFER, -128, nullptr, CDMemoryDone);
    else
        MUSIC_Request = QueueCDRequest(dir, name, 0, -1, CDF_TOCACHE, -128, nullptr, CDCacheDone);
    if (!MUSIC_Request)
        OopsExit("ENTRANC1:STARTSOUNDSTREAM(3)");
}

void RestartSoundStream()
{
    if (MUSIC_LastFadeSteps == -999)
        return;
    StartSoundStream(MUSIC_LastType, MUSIC_LastDir, MUSIC_LastFile, MUSIC_LastFadeSeconds, MUSIC_LastFadeSteps);
}

// With fadeSteps of zero or less the stream is cut at once.
void StopSoundStream(float fadeSeconds, int32_t fadeSteps)
{
    if (SOSUI_Stream.Playing) {
        if (fadeSteps > 0)
            FadeStreamOut(fadeSeconds, fadeSteps);
        StopStream();
        CloseStream();
    }
    DropPendingMusic();
}

// An install that carries music uses the relative "music\" folder; otherwise it is the data
// directory's "music\".
std::string MusicDir() { return std::string(GameConfig.InstallSize > 0 ? "" : GameConfig.DataDir) + "music\\"; }

void StartMusicWithFade(const char* file, float fadeSeconds, int32_t fadeSteps)
{
    // Type 2 streams the installed file, which must exist; type 0 tries the cache first and
    // fetches into it from the data directory.
    StartSoundStream(GameConfig.InstallSize > 0 ? 2 : 0, MusicDir().c_str(), file, fadeSeconds, fadeSteps);
}

void StartScreenMusic(const char* file) { StartMusicWithFade(file, 1.0f, 20); }

void StartFlic(int x, int y, const char* name, uint8_t fromFlicsDir, int mode, int32_t bufferBytes,
               float preloadSeconds, const char* eventFile)
{
    // Only one background animation exists at a time, so the old one is closed before the new one
    // is opened.
    CloseBackgroundFlic();
    char path[200];
    // With fromFlicsDir zero the name is used as a path of its own.
    std::snprintf(path, sizeof path, "%s%s", fromFlicsDir ? GameConfig.FlicsDir : "", name);
    CurFlic = OpenFlic(path, mode, bufferBytes, preloadSeconds);
    if (!CurFlic) {
        // Whatever kept it shut is told beside the marker with the file; the
        // marker blames memory only when memory ran out.
        const std::string cause = std::string(path) + ": " + FlicOpenError();
        OopsExitBecause(FlicOpenErrorCode() == FLC_ERR_NOMEM ? "OOPS ==> ENTRANC1(StartFlic): No RAM for FLIC\n"
                                                             : "OOPS ==> ENTRANC1(StartFlic): Cannot open FLIC\n",
                        cause.c_str());
    }
    CurFlic->IsPlaying = 1;
    SetFlicPosition(CurFlic, x, y);
    SetFlicLoops(CurFlic, -1);
    if (eventFile)
        LoadFrameEvents(CurFlic, eventFile);
    CurFlic->StartTick = SOSClock;
    // A preloaded animation steps to its first frame directly; a streamed one is rewound first and
    // stepped through the streamed reader.
    if (CurFlic->Mode == FLC_PRELOAD) {
        StepFlic(CurFlic);
    } else {
        RewindFlic(CurFlic);
        StepStreamedFlic(CurFlic);
    }
}

void CloseBackgroundFlic()
{
    if (!CurFlic)
        return;
    // A looping animation never reaches its end: its after list (the
    // sounds it took for its frames) is given back as it closes.
    RunAfterEvents(CurFlic);
    CurFlic = CloseFlic(CurFlic);
}

void FinishBackgroundFlic()
{
    if (!CurFlic)
        return;
    // The loop count is set to 0 and the animation played before closing, so it finishes instead
    // of being cut off.
    SetFlicLoops(CurFlic, 0);
    PlayFlic(CurFlic, -1, 0);
    CloseBackgroundFlic();
}

static bool OnMapView() { return GameState.ScreenCode >= 201 && GameState.ScreenCode <= 203; }

void StartExitIcon(const char* name, int x, int y)
{
    CloseBackgroundFlic();
    char path[200];
    std::snprintf(path, sizeof path, "%s%s", GameConfig.FlicsDir, name);
    CurFlic = OpenFlic(path, FLC_PRELOAD, 0, 0.0f);
    if (!CurFlic)
        OopsExit("MAPVIEW1:STARTEXITICON(0)");
    CurFlic->IsPlaying = 1;
    SetFlicPosition(CurFlic, x, y);
    SetFlicLoops(CurFlic, -1);
    if (OnMapView()) {
        // A stopped map clock freezes the icon: speed 0 and not playing. Speed 1 gives 1000/2 =
        // 500, any other running speed 1000/6 = 166; off the map views it is always 100.
        if (GameState.ClockSpeed == 0) {
            SetFlicSpeed(CurFlic, 0);
            CurFlic->IsPlaying = 0;
        } else {
            SetFlicSpeed(CurFlic, int32_t(1000.0 / (GameState.ClockSpeed == 1 ? 2.0 : 6.0)));
        }
    } else {
        SetFlicSpeed(CurFlic, 100);
    }
    CurFlic->StartTick = SOSClock;
    StepFlic(CurFlic);
}

void PauseExitIcon()
{
    if (CurFlic)
        CurFlic->IsPlaying = 0;
}

void ResumeExitIcon()
{
    // The icon stays frozen on a map view while the clock is stopped, as StartExitIcon left it.
    if (CurFlic && !(OnMapView() && GameState.ClockSpeed == 0))
        CurFlic->IsPlaying = 1;
}
